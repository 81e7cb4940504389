/*
 * Numbers shape kinds in order of registration and finds them again by the low byte of that
 * number.
 */
#include "drawing/shape_kind_registry.h"

#include <map>

namespace {

std::map<uint8_t, ShapeKind>& Registry() {
    // Built on the first call, so registering during static initialization works.
    static std::map<uint8_t, ShapeKind> registry;
    return registry;
}

} // namespace

int RegisterShapeKind(ShapeKind* kind) {
    int index = static_cast<int>(Registry().size());
    Registry()[static_cast<uint8_t>(index)] = *kind;
    return index;
}

const ShapeKind* FindShapeKind(int32_t kind) {
    auto found = Registry().find(static_cast<uint8_t>(kind));
    return found == Registry().end() ? nullptr : &found->second;
}
