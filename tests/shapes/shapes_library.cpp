/*
 * Loads the plug-in on the first call, passes its DrawDllInit a callback that collects shape
 * kinds, and returns the same filled object afterwards. The callback has no context parameter, so
 * it writes to a file-wide object.
 */
#include "tests/shapes/shapes_library.h"

#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace {

ShapesLibrary library;

int Register(ShapeKind* kind) {
    int index = int(library.kinds.size());
    library.kinds.push_back(*kind);
    library.registered.push_back(index);
    return index;
}

} // namespace

const ShapesLibrary& LoadShapesLibrary() {
    static bool loaded = false;
    if (loaded)
        return library;
    void* module = dlopen(QUILLO_SHAPES_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
    auto init = reinterpret_cast<bool (*)(int (*)(ShapeKind*))>(dlsym(module, "DrawDllInit"));
    if (!init)
        throw std::runtime_error("the plug-in has no DrawDllInit");
    library.initResult = init(Register);
    // Set last, so a call that threw above leaves the next one to try again.
    loaded = true;
    return library;
}
