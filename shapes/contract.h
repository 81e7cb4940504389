// What crosses between a program and the QuilloShapes plug-in: the program
// passes its registration function to DrawDllInit, the library registers its
// kinds, and the kinds reach the drawing only through IPointStore.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// A snapshot of the current shape's point-id list; ids is null while the list
// has never held an entry.
struct PointIdList {
    uint32_t* ids;
    uint32_t count;
};

// The slot order is part of the binary contract with the library.
class IPointStore {
public:
    virtual uint32_t AddPoint(const POINT* point) = 0;
    virtual void SetPoint(uint32_t id, const POINT* point) = 0;
    virtual POINT* GetPoint(uint32_t id) = 0;
    virtual void ErasePoint(uint32_t id) = 0;
    virtual int AppendPointId(uint32_t id) = 0;
    virtual void SetPointId(int position, uint32_t id) = 0;
    virtual void ResizePointIds(uint32_t count) = 0;
};

struct ShapeKind {
    int (*Input)(IPointStore* store, POINT* point, PointIdList* list);
    void (*Finish)(IPointStore* store, PointIdList* list);
    int (*Draw)(IPointStore* store, HDC dc, PointIdList* list);
};

// Registers every kind of the library, in index order, through the given
// function; always returns true.
extern "C" bool DrawDllInit(int (*registerShapeKind)(ShapeKind* kind));
