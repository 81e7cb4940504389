#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/module.h"

namespace {

std::string ProgramDirectory() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? static_cast<size_t>(n) : 0);
    return exe.substr(0, exe.rfind('/'));
}

// The place number of the copy that was loaded, 0 when none was.
int PlaceOf(const std::string& name) {
    HMODULE module = LoadLibraryA(name.c_str());
    if (!module)
        return 0;
    auto place = reinterpret_cast<int (*)()>(GetProcAddress(module, "ProbePlace"));
    return place ? place() : -1;
}

TEST(Module, NamesAndSearchOrder) {
    std::string here = ProgramDirectory();
    struct Case {
        std::string name;
        int place;
    } cases[] = {
        {"PlatformProbe.dll", 1}, // beside the program wins over the search path
        {"PlatformProbe.DLL", 1},
        {"PlatformProbeFar.dll", 3},                   // only the ordinary search finds it
        {here + "/probe_search/PlatformProbe.dll", 2}, // a path keeps its folder
        {here + "/PlatformProbe.dll", 1},
        {here + "/nowhere/PlatformProbe.dll", 0}, // and is not searched elsewhere
        {"libPlatformProbeFar.so", 3},            // a name that is no .dll passes unchanged
        {"PlatformProbeMissing.dll", 0},
        {"PlatformProbe", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOf(c.name), c.place) << c.name;
}

TEST(Module, MissingExportAndNullArguments) {
    HMODULE module = LoadLibraryA("PlatformProbe.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "ProbePlace"), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

} // namespace
