/*
 * Loads the shape library at run time, finds its entry function by name and passes it the function
 * that registers shape kinds.
 */
#include "shell/shape_plugin.h"

#include "drawing/shape_kind_registry.h"
#include "platform/framework/message_box.h"
#include "platform/os/module.h"
#include "shapes/contract.h"

namespace {

using DrawDllInitFn = decltype(&DrawDllInit);

// The pointer type is taken from the declaration of DrawDllInit, so the cast follows that
// signature.
DrawDllInitFn FindDrawDllInit() {
    HMODULE library = LoadLibraryA("QuilloShapes.dll");
    if (!library)
        return nullptr;
    return reinterpret_cast<DrawDllInitFn>(GetProcAddress(library, "DrawDllInit"));
}

} // namespace

BOOL BindShapePlugin() {
    DrawDllInitFn drawDllInit = FindDrawDllInit();
    // A library without the entry cannot supply kinds; it gets the same box.
    if (!drawDllInit) {
        MessageBoxA(nullptr, "Failed to load QuilloShapes.dll", "Quillo.exe Cannot Start",
                    MB_ICONWARNING | MB_OK);
        return FALSE;
    }
    // The library is not freed afterwards, since registered kinds may rely on its code.
    drawDllInit(&RegisterShapeKind);
    return TRUE;
}
