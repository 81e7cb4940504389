// Windows module names on the dynamic loader: "Name.dll" is "libName.so".
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <strings.h>

#include "platform/os/module.h"

namespace {

// The extension matches in any letter case and other names come back unchanged: "Foo.DLL" gives
// "libFoo.so", "libm.so.6" stays.
std::string SharedObjectName(const std::string& base) {
    constexpr size_t kExtension = 4; // ".dll"
    if (base.size() > kExtension &&
        strcasecmp(base.c_str() + base.size() - kExtension, ".dll") == 0)
        return "lib" + base.substr(0, base.size() - kExtension) + ".so";
    return base;
}

std::string ExecutableDirectory() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    // readlink writes no terminating null, so the length has to come from its result.
    std::string exe(path, static_cast<size_t>(n));
    // Keeps the trailing slash, so a file name can be appended directly: "/opt/app/run" gives
    // "/opt/app/".
    return exe.substr(0, exe.rfind('/') + 1);
}

void* Open(const std::string& file) {
    // RTLD_NOW makes a missing function fail the load here instead of at its first call.
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

HMODULE Load(const std::string& fileName) {
    size_t slash = fileName.rfind('/');
    // A name with a path is tried only there: "mods/Foo.dll" opens "mods/libFoo.so".
    if (slash != std::string::npos)
        return Open(fileName.substr(0, slash + 1) + SharedObjectName(fileName.substr(slash + 1)));
    std::string name = SharedObjectName(fileName);
    // Beside the program first, as Windows looks in the program's folder.
    std::string beside = ExecutableDirectory();
    if (!beside.empty())
        if (HMODULE module = Open(beside + name))
            return module;
    // Without a slash in the name, dlopen runs its own search.
    return Open(name);
}

} // namespace

HMODULE LoadLibraryA(const char* fileName) {
    if (!fileName || !*fileName)
        return nullptr;
    try {
        return Load(fileName);
    } catch (...) {
        return nullptr; // out of memory for the names
    }
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
    if (!module || !procName)
        return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(module, procName));
}
