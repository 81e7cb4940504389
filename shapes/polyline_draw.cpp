#include "shapes/kinds.h"

namespace {

constexpr int kCrossArm = 4;

void DrawCross(HDC dc, const POINT& q) {
    MoveToEx(dc, q.x + kCrossArm, q.y + kCrossArm, nullptr);
    LineTo(dc, q.x - kCrossArm, q.y - kCrossArm);
    MoveToEx(dc, q.x + kCrossArm, q.y - kCrossArm, nullptr);
    LineTo(dc, q.x - kCrossArm, q.y + kCrossArm);
}

// Lists of fewer than two points draw what they can; true when done.
bool DrawShortList(IPointStore* store, HDC dc, const PointIdList* list) {
    if (list->count == 1) {
        const POINT& p = PointAt(store, list, 0);
        SetPixel(dc, p.x, p.y, 0);
    }
    return list->count < 2;
}

} // namespace

int DrawPolyline(IPointStore* store, HDC dc, PointIdList* list) {
    if (DrawShortList(store, dc, list))
        return 0;
    const POINT& first = PointAt(store, list, 0);
    MoveToEx(dc, first.x, first.y, nullptr);
    for (uint32_t k = 1; k < list->count; ++k) {
        const POINT& q = PointAt(store, list, k);
        LineTo(dc, q.x, q.y);
    }
    return 0;
}

// Every vertex but the first carries a diagonal cross, so the user sees
// which positions the simplification kept.
int DrawMarkedPolyline(IPointStore* store, HDC dc, PointIdList* list) {
    if (DrawShortList(store, dc, list))
        return 0;
    const POINT& first = PointAt(store, list, 0);
    MoveToEx(dc, first.x, first.y, nullptr);
    for (uint32_t k = 1; k < list->count; ++k) {
        const POINT& q = PointAt(store, list, k);
        LineTo(dc, q.x, q.y);
        DrawCross(dc, q);
        MoveToEx(dc, q.x, q.y, nullptr);
    }
    return 0;
}
