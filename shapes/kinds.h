// The operations the library's shape kinds are made of. Each works only
// through the store and list it is handed and keeps nothing between calls.
#pragma once

#include <cstdint>

#include "shapes/contract.h"

int TwoPointInput(IPointStore* store, POINT* point, PointIdList* list);
int FreehandInput(IPointStore* store, POINT* point, PointIdList* list);

void NoFinish(IPointStore* store, PointIdList* list);
void FreehandFinish(IPointStore* store, PointIdList* list);

int DrawPolyline(IPointStore* store, HDC dc, PointIdList* list);
int DrawMarkedPolyline(IPointStore* store, HDC dc, PointIdList* list);
int DrawGradientRect(IPointStore* store, HDC dc, PointIdList* list);
int DrawCircle(IPointStore* store, HDC dc, PointIdList* list);
int DrawEllipse(IPointStore* store, HDC dc, PointIdList* list);

// Point k of the shape. Every id in a shape's list names a point its kind
// added, so the store's answer is not checked.
inline const POINT& PointAt(IPointStore* store, const PointIdList* list, uint32_t k) {
    return *store->GetPoint(list->ids[k]);
}
