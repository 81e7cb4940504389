// What crosses between a program and the QuilloShapes plug-in library. It is
// the whole contract: a new shape kind needs this header, platform/gdi/gdi.h
// and the standard library, and nothing else of the programs.
//
// Binding. At start-up, before any document exists, the program loads the
// library, looks up DrawDllInit by that plain name and calls it once with
// its registration function. The library stays loaded until the process
// ends.
//
// Who owns what. The library never sees the drawing's containers, its store
// or the transaction engine: a kind reads and changes a drawing only through
// the IPointStore it is handed. The program owns every IPointStore and
// PointIdList; the library never creates, copies or destroys one. Nothing is
// freed across the boundary: a kind frees its own temporaries before the
// call that made them returns.
//
// Threads. Every call, both ways, runs on the program's user-interface
// thread and returns only when done. Nothing is locked, and a kind shows no
// user interface.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// ---------------------------------------------------------------------------
// The current shape's point ids
// ---------------------------------------------------------------------------

// A snapshot of the start and length of the current shape's point-id list,
// in the shape's order. ids is null while the list has never held an entry.
// AddPoint and AppendPointId refresh the snapshot passed with the store;
// ResizePointIds does not. The ids point into store memory: only the
// IPointStore operations below may change them.
struct PointIdList {
    uint32_t* ids;
    uint32_t count;
};

// ---------------------------------------------------------------------------
// IPointStore: one drawing and its current shape
// ---------------------------------------------------------------------------

// The drawing's points are a map from id to POINT; the current shape is the
// one the call is about. The slot order is part of the binary contract, and
// the class declares no destructor of its own.
//
// Which calls need an open transaction: every operation that changes
// something (all but GetPoint) may be called only from Input and Finish,
// which the program calls only while a transaction is open on the drawing's
// store. Draw may run with no transaction open, while the store's pages are
// read-only: from Draw call GetPoint alone, and never write through the
// pointer it returns: with no transaction open the write faults and ends
// the program, and inside a long transaction it would join the user's step.
class IPointStore {
public:
    // Inserts a copy of *point under a fresh id and returns the id: the
    // number of points plus 1, or when that is taken the drawing's next
    // random values until one is free. Refreshes the list; the shape's list
    // itself is not changed.
    virtual uint32_t AddPoint(const POINT* point) = 0;

    // Stores *point under id, inserting the id when it is absent. The
    // shape's list is not changed.
    virtual void SetPoint(uint32_t id, const POINT* point) = 0;

    // The point stored under id, in store memory, or null when the drawing
    // holds no such id. The pointer stays valid until that point is erased
    // and never beyond the call the store was handed to.
    virtual POINT* GetPoint(uint32_t id) = 0;

    // Removes the point under id; nothing when it is absent. The shape's
    // list is not changed, so it may go on naming the erased id.
    virtual void ErasePoint(uint32_t id) = 0;

    // Appends id to the current shape's list, refreshes the list and returns
    // the new entry's position (the new count minus 1).
    virtual int AppendPointId(uint32_t id) = 0;

    // Overwrites the id at position. Precondition: 0 <= position < count;
    // it is not checked. No kind of the library uses it; it keeps its slot.
    virtual void SetPointId(int position, uint32_t id) = 0;

    // Cuts the current shape's list to its first count entries, or lengthens
    // it with ids of 0. The list passed with the store is not refreshed, so
    // a kind calls it as its last operation on the list.
    virtual void ResizePointIds(uint32_t count) = 0;
};

// ---------------------------------------------------------------------------
// A shape kind: how a shape is entered, finished and drawn
// ---------------------------------------------------------------------------

// Three operations, in this order. Each gets a store and a list built for
// that one call and bound to one drawing and one shape: a kind must not keep
// either, or any pointer GetPoint returned, beyond the call. A kind keeps no
// state between calls; all it knows of a shape is what the store and the
// list show (how many points it has is the list's count). The program ignores
// every int result.
struct ShapeKind {
    // The left button went down on a new, empty shape of this kind, or moved
    // while held; point is the position in the view's client coordinates.
    // The stress commands call it twice a shape with generated points.
    // A transaction is open.
    int (*Input)(IPointStore* store, POINT* point, PointIdList* list);

    // Once, when the button is released while the shape is current, and once
    // a shape after the stress commands' two Input calls. A transaction is
    // open.
    void (*Finish)(IPointStore* store, PointIdList* list);

    // Every time the view paints or prints, with the paint or print job's
    // device. Reads only (see IPointStore). Draws with the pen, brush and
    // transform the device already has and selects nothing into it.
    int (*Draw)(IPointStore* store, HDC dc, PointIdList* list);
};

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

// The library's only export. Calls registerShapeKind once a kind, in the
// order the programs rely on (index 0 line, 1 freehand, 2 rectangle,
// 3 circle, 4 ellipse), ignores what it returns, and returns true.
//
// registerShapeKind copies the record (which need not outlive the call)
// under the number of kinds registered before, taken as one byte, and
// returns that number: the kind's index. A shape stores its kind as 32 bits
// and only the low byte names the kind.
extern "C" bool DrawDllInit(int (*registerShapeKind)(ShapeKind* kind));
