// The records of a drawing. Everything here lives in the document's store, so
// each change made inside a transaction is undone, redone or cancelled with it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "drawing/point_id_array.h"
#include <quillo/store_allocator.h>
#include "platform/gdi/gdi.h"

using PointMap = std::map<uint32_t, POINT, std::less<uint32_t>,
                          StoreAllocator<std::pair<const uint32_t, POINT>>>;

struct ShapeRecord {
    // Index into the shape-kind registry; only its low byte is looked up.
    int32_t kind = 0;
    // Not checked against the point map: a list may name an erased point.
    PointIdArray pointIds;
};

// Ascending shape id is also the drawing order.
using ShapeMap = std::map<uint32_t, ShapeRecord, std::less<uint32_t>,
                          StoreAllocator<std::pair<const uint32_t, ShapeRecord>>>;

struct DrawingRoot {
    PointMap points;
    ShapeMap shapes;
};
