// The point store handed to the shape kinds: one drawing and one shape, with a
// view of the shape's point-id list that follows the changes made through it.
#pragma once

#include "drawing/drawing_root.h"
#include "shapes/contract.h"

class ShapePointStore : public IPointStore {
public:
    // The view starts refreshed; shape may be null (painting binds it later).
    ShapePointStore(DrawingRoot* root, ShapeRecord* shape);

    uint32_t AddPoint(const POINT* point) override;
    void SetPoint(uint32_t id, const POINT* point) override;
    POINT* GetPoint(uint32_t id) override;
    void ErasePoint(uint32_t id) override;
    int AppendPointId(uint32_t id) override;
    void SetPointId(int position, uint32_t id) override;
    void ResizePointIds(uint32_t count) override;
    virtual ~ShapePointStore() = default;

    // Binds another shape of the same drawing and refreshes the view.
    void SetShape(ShapeRecord* shape);
    // What input and finish operations receive; it follows AddPoint and
    // AppendPointId.
    PointIdList* View() { return &m_view; }
    // The copy a draw operation receives: ids null whenever count is 0.
    PointIdList DrawList() const;

protected:
    void Refresh();

    DrawingRoot* m_root;
    ShapeRecord* m_shape;
    PointIdList m_view{};
};
