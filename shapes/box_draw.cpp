/*
 * Draws the two-point shapes: a gradient rectangle, a circle and an ellipse. Each function draws
 * nothing unless the list holds exactly two ids, and returns 0 either way.
 */
#include <cmath>
#include <cstdint>

#include "shapes/kinds.h"

namespace {

constexpr COLOR16 kFull = 0xFFFF;
constexpr COLOR16 kHalf = 0x8080;

} // namespace

// A light red at point 0 blending into a light yellow at point 1.
int DrawGradientRect(IPointStore* store, HDC dc, PointIdList* list) {
    if (list->count != 2)
        return 0;
    const POINT& p = PointAt(store, list, 0);
    const POINT& q = PointAt(store, list, 1);
    TRIVERTEX vertices[2] = {{p.x, p.y, kFull, kHalf, kHalf, kFull},
                             {q.x, q.y, kFull, kFull, kHalf, kFull}};
    // Indices into vertices, naming two opposite corners; the colour changes only from top to
    // bottom.
    GRADIENT_RECT mesh{0, 1};
    GradientFill(dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
    return 0;
}

// The two points are the ends of a diameter.
int DrawCircle(IPointStore* store, HDC dc, PointIdList* list) {
    if (list->count != 2)
        return 0;
    const POINT& p = PointAt(store, list, 0);
    const POINT& q = PointAt(store, list, 1);
    // Widened before subtracting, as the sums below are before adding, so far-apart coordinates
    // cannot overflow.
    double dx = double(p.x) - q.x;
    double dy = double(p.y) - q.y;
    // Truncates: ends (0,0) and (3,4) give r = 2 and centre (1,2).
    int r = int(0.5 * std::sqrt(dx * dx + dy * dy));
    int cx = int((int64_t(p.x) + q.x) / 2);
    int cy = int((int64_t(p.y) + q.y) / 2);
    Ellipse(dc, cx - r, cy - r, cx + r, cy + r);
    return 0;
}

// The points are opposite corners of the bounding box.
int DrawEllipse(IPointStore* store, HDC dc, PointIdList* list) {
    if (list->count != 2)
        return 0;
    const POINT& p = PointAt(store, list, 0);
    const POINT& q = PointAt(store, list, 1);
    Ellipse(dc, p.x, p.y, q.x, q.y);
    return 0;
}
