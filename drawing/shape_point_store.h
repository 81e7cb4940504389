// The point store handed to the shape kinds: one drawing and one shape, with a
// view of the shape's point-id list that follows the changes made through it.
//
// Drawing is DrawingRoot in the programs. Any drawing of the same shape will
// do (`points`: id -> POINT, `shapes`: id -> a record with `kind` and
// `pointIds`), such as PlainDrawing (drawing/heap_drawing.h), which keeps it
// on the ordinary heap and changes it through the very code the programs run.
//
// The journal, when one is given (a session's), hears of each point id
// before it changes; a drawing without a history, and a store that only
// reads, is given none.
#pragma once

#include <cassert>
#include <cstdint>

#include "drawing/change_journal.h"
#include "drawing/drawing_root.h"
#include "drawing/fresh_id.h"
#include "shapes/contract.h"

template <class Drawing> class BasicShapePointStore : public IPointStore {
public:
    using Shape = typename decltype(Drawing::shapes)::mapped_type;

    // The view starts refreshed; shape may be null (painting binds it later).
    BasicShapePointStore(Drawing* drawing, ChangeJournal* journal, Shape* shape)
        : m_drawing(drawing), m_journal(journal), m_shape(shape) {
        Refresh();
    }
    virtual ~BasicShapePointStore() = default;

    uint32_t AddPoint(const POINT* point) override {
        const uint32_t id = FreshId(m_drawing->points);
        if (m_journal)
            m_journal->TouchNewPoint(id);
        m_drawing->points.emplace(id, *point);
        Refresh();
        return id;
    }
    void SetPoint(uint32_t id, const POINT* point) override {
        if (m_journal)
            m_journal->TouchPoint(id);
        m_drawing->points[id] = *point;
    }
    // Kinds only read through the pointer; a write through it would pass the
    // journal by.
    POINT* GetPoint(uint32_t id) override {
        auto found = m_drawing->points.find(id);
        return found == m_drawing->points.end() ? nullptr : &found->second;
    }
    void ErasePoint(uint32_t id) override {
        if (m_journal)
            m_journal->TouchPoint(id);
        m_drawing->points.erase(id);
    }
    // The shape's own list: the driver tells the journal of the shape before
    // its kind runs, and kinds change no other shape.
    int AppendPointId(uint32_t id) override {
        assert(m_shape);
        m_shape->pointIds.push_back(id);
        Refresh();
        return static_cast<int>(m_shape->pointIds.size()) - 1;
    }
    void SetPointId(int position, uint32_t id) override {
        assert(m_shape && position >= 0 && uint32_t(position) < m_shape->pointIds.size());
        m_shape->pointIds[static_cast<uint32_t>(position)] = id;
    }
    // Leaves the view as it was: a kind calls it as its last operation on the list.
    void ResizePointIds(uint32_t count) override {
        assert(m_shape);
        m_shape->pointIds.resize(count);
    }

    // Binds another shape of the same drawing and refreshes the view.
    void SetShape(Shape* shape) {
        m_shape = shape;
        Refresh();
    }
    // What input and finish operations receive; it follows AddPoint and
    // AppendPointId.
    PointIdList* View() { return &m_view; }
    // The copy a draw operation receives: ids null whenever count is 0.
    PointIdList DrawList() const { return {m_view.count ? m_view.ids : nullptr, m_view.count}; }

private:
    void Refresh() {
        if (m_shape)
            m_view = {m_shape->pointIds.data(), static_cast<uint32_t>(m_shape->pointIds.size())};
        else
            m_view = {nullptr, 0};
    }

    Drawing* m_drawing;
    ChangeJournal* m_journal;
    Shape* m_shape;
    PointIdList m_view{};
};

using ShapePointStore = BasicShapePointStore<DrawingRoot>;
extern template class BasicShapePointStore<DrawingRoot>;
