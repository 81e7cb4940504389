// A drawing of the same shape as DrawingRoot on the ordinary heap: what a
// program without the engine would keep. The shape driver and the point
// store take it as they take DrawingRoot, so benchmarks and tests can hold
// the engine's drawing against it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/gdi/gdi.h"

struct PlainShape {
    int32_t kind = 0;
    std::vector<uint32_t> pointIds;
};

struct PlainDrawing {
    std::map<uint32_t, POINT> points;
    std::map<uint32_t, PlainShape> shapes;
};
