#include "shell/demo/demo_drawing.h"

#include "drawing/drawing_session.h"
#include "drawing/shape_driver.h"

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

} // namespace

int InsertDemoShapes(DrawingSession& session) {
    int inserted = 0;
    for (int copy = 0; copy < 2; ++copy)
        for (int32_t kind = 0; kind < kKinds; ++kind)
            if (IsShapeKindRegistered(kind)) {
                InsertFinishedShape(session.Root(), &session.Journal(), kind,
                                    GesturePoints(kind, copy));
                ++inserted;
            }
    return inserted;
}
