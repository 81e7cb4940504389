// The shapes the stress commands generate, as plain values, so that the
// peers without the engine build and draw exactly what the view holds.
#pragma once

#include "drawing/drawing_root.h"

#include <cstdint>
#include <vector>

struct GeneratedShape {
    int32_t kind;
    POINT first;
    POINT second;

    friend bool operator==(const GeneratedShape& a, const GeneratedShape& b) {
        return a.kind == b.kind && a.first.x == b.first.x && a.first.y == b.first.y &&
               a.second.x == b.second.x && a.second.y == b.second.y;
    }
};

// Every shape of the drawing in ascending id order; each generated shape
// has exactly two points.
std::vector<GeneratedShape> ShapesOf(const DrawingRoot& root);
