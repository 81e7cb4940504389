#include "shell/demo/demo_drawing.h"

#include "drawing/fresh_id.h"
#include "drawing/shape_kind_registry.h"
#include "drawing/shape_point_store.h"

#include <cmath>
#include <vector>

namespace {

constexpr int32_t kFreehand = 1;
constexpr int32_t kCircle = 3; // its two points are the ends of a diameter
constexpr int32_t kKinds = 5;

// A wave for the freehand kind, a press and a release point for the others.
std::vector<POINT> GesturePoints(int32_t kind, int copy) {
    const LONG x = 15 + 85 * kind;
    const LONG y = 20 + 170 * copy;
    if (kind != kFreehand)
        return kind == kCircle ? std::vector<POINT>{{x, y + 60}, {x + 70, y + 60}}
                               : std::vector<POINT>{{x, y}, {x + 70, y + 120}};
    std::vector<POINT> wave;
    for (int i = 0; i <= 70; ++i)
        wave.push_back({x + i, y + 60 + LONG(std::lround(40 * std::sin(i / 11.0)))});
    return wave;
}

bool InsertShape(DrawingRoot* root, int32_t kind, const std::vector<POINT>& points) {
    const ShapeKind* shapeKind = FindShapeKind(kind);
    if (!shapeKind)
        return false;
    ShapeRecord& shape = root->shapes[FreshId(root->shapes)];
    shape.kind = kind;
    ShapePointStore store(root, &shape);
    for (POINT p : points)
        shapeKind->Input(&store, &p, store.View());
    shapeKind->Finish(&store, store.View());
    return true;
}

} // namespace

int InsertDemoShapes(DrawingRoot* root) {
    int inserted = 0;
    for (int copy = 0; copy < 2; ++copy)
        for (int32_t kind = 0; kind < kKinds; ++kind)
            inserted += InsertShape(root, kind, GesturePoints(kind, copy));
    return inserted;
}
