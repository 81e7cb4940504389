// The one way the programs drive shapes through their kinds: insert a shape,
// feed it points, finish it, draw the drawing. The view's gestures, the stress
// commands, the demo and the benchmarks all come through here.
//
// Drawing is DrawingRoot in the programs (see BasicShapePointStore for what
// else will do). A shape whose kind the registry does not hold is inserted
// like any other, but never fed, finished or drawn.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

#include "drawing/change_journal.h"
#include "drawing/fresh_id.h"
#include "drawing/shape_kind_registry.h"
#include "drawing/shape_point_store.h"

// ---------------------------------------------------------------------------
// Changing a drawing. For a drawing in a store, each call needs a transaction
// open on that store (its heap allocates only inside one) and a guard that
// offers faults to the engine (see engine/txn.h). Each call tells the
// journal, when one is given (the drawing's session's), of the shape first,
// and hands it to the point store for the points.
// ---------------------------------------------------------------------------

namespace shape_driver_detail {

template <class Drawing> using Shape = typename BasicShapePointStore<Drawing>::Shape;

inline void TouchShape(ChangeJournal* journal, uint32_t id) {
    if (journal)
        journal->TouchShape(id);
}

template <class Drawing, class Kind>
Shape<Drawing>& NewShape(Drawing* drawing, ChangeJournal* journal, Kind kind, uint32_t* id) {
    *id = FreshId(drawing->shapes);
    if (journal)
        journal->TouchNewShape(*id);
    Shape<Drawing>& shape = drawing->shapes[*id];
    if constexpr (std::is_invocable_v<Kind>)
        shape.kind = kind();
    else
        shape.kind = kind;
    return shape;
}

template <class Drawing>
void Feed(Drawing* drawing, ChangeJournal* journal, Shape<Drawing>& shape, POINT point) {
    BasicShapePointStore<Drawing> store(drawing, journal, &shape);
    if (const ShapeKind* kind = FindShapeKind(shape.kind))
        kind->Input(&store, &point, store.View());
}

template <class Drawing>
void Finish(Drawing* drawing, ChangeJournal* journal, Shape<Drawing>& shape) {
    BasicShapePointStore<Drawing> store(drawing, journal, &shape);
    if (const ShapeKind* kind = FindShapeKind(shape.kind))
        kind->Finish(&store, store.View());
}

} // namespace shape_driver_detail

// Inserts an empty shape under a fresh id and returns the id. kind is the
// shape's kind, or a function that returns it: the stress generator draws the
// kind after the id, whose choice may draw from the same generator.
template <class Drawing, class Kind>
uint32_t InsertShape(Drawing* drawing, ChangeJournal* journal, Kind kind) {
    uint32_t id = 0;
    shape_driver_detail::NewShape(drawing, journal, kind, &id);
    return id;
}

// Calls the kind's Input with the point, as a press or a move of the gesture
// does. A shape id the drawing does not hold is inserted first, empty and of
// kind 0, as the map's subscript does: a gesture may outlive its shape.
template <class Drawing>
void FeedShape(Drawing* drawing, ChangeJournal* journal, uint32_t id, POINT point) {
    shape_driver_detail::TouchShape(journal, id);
    shape_driver_detail::Feed(drawing, journal, drawing->shapes[id], point);
}

// Calls the kind's Finish, as the release of the button does; an absent id is
// inserted first, as in FeedShape.
template <class Drawing> void FinishShape(Drawing* drawing, ChangeJournal* journal, uint32_t id) {
    shape_driver_detail::TouchShape(journal, id);
    shape_driver_detail::Finish(drawing, journal, drawing->shapes[id]);
}

// A whole gesture at once: inserts the shape, feeds it each point in turn and
// finishes it, looking the shape up once (kinds change points and the
// shape's list, never the shape map). Returns the shape's id.
template <class Drawing, class Kind>
uint32_t InsertFinishedShape(Drawing* drawing, ChangeJournal* journal, Kind kind,
                             std::span<const POINT> points) {
    uint32_t id = 0;
    auto& shape = shape_driver_detail::NewShape(drawing, journal, kind, &id);
    for (POINT point : points)
        shape_driver_detail::Feed(drawing, journal, shape, point);
    shape_driver_detail::Finish(drawing, journal, shape);
    return id;
}

// ---------------------------------------------------------------------------
// Drawing only reads: it runs on read-only pages, with or without a
// transaction open, and selects nothing into the device.
// ---------------------------------------------------------------------------

// Draws shapes of one drawing onto one device, each through its kind.
template <class Drawing> class ShapePainter {
public:
    using Shape = shape_driver_detail::Shape<Drawing>;

    ShapePainter(Drawing* drawing, HDC dc) : m_points(drawing, nullptr, nullptr), m_dc(dc) {}

    void Draw(Shape& shape) {
        m_points.SetShape(&shape);
        PointIdList list = m_points.DrawList();
        if (const ShapeKind* kind = FindShapeKind(shape.kind))
            kind->Draw(&m_points, m_dc, &list);
    }

private:
    BasicShapePointStore<Drawing> m_points;
    HDC m_dc;
};

// Every shape in ascending id order, which is the drawing order.
template <class Drawing> void DrawShapes(Drawing* drawing, HDC dc) {
    ShapePainter<Drawing> painter(drawing, dc);
    for (auto& [id, shape] : drawing->shapes)
        painter.Draw(shape);
}
