// Stands in for XCrashReport: writes the arguments it was started with, and
// the folder it was started in, to REPORTER_ARGS in that folder, each entry
// ended by a NUL byte.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string entries;
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return 1;
    entries.append(folder).push_back('\0');
    for (int i = 0; i < argc; ++i)
        entries.append(argv[i]).push_back('\0');
    // Whole or not at all: the test reads it as soon as it appears.
    FILE* out = std::fopen("REPORTER_ARGS.part", "wb");
    if (!out || std::fwrite(entries.data(), 1, entries.size(), out) != entries.size() ||
        std::fclose(out) != 0)
        return 1;
    return std::rename("REPORTER_ARGS.part", "REPORTER_ARGS") == 0 ? 0 : 1;
}
