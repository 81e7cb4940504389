#include "shapes/kinds.h"

namespace {

void AddVertex(IPointStore* store, const POINT* point) {
    store->AppendPointId(store->AddPoint(point));
}

} // namespace

// The list's count is the gesture's phase: empty on the press, two points
// while the second one follows the mouse.
int TwoPointInput(IPointStore* store, POINT* point, PointIdList* list) {
    if (list->count == 0) {
        AddVertex(store, point);
        AddVertex(store, point);
    } else if (list->count == 2) {
        store->SetPoint(list->ids[1], point);
    }
    return 0;
}

int FreehandInput(IPointStore* store, POINT* point, PointIdList*) {
    AddVertex(store, point);
    return 0;
}

void NoFinish(IPointStore*, PointIdList*) {}
