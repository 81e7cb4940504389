// Painting and printing the drawing through the shape kinds.
#include "drawing/quillo_doc.h"
#include "drawing/shape_kind_registry.h"
#include "drawing/shape_point_store.h"
#include "platform/framework/dc.h"
#include "view/quillo_view.h"

namespace {

// What a kind's Draw reads the drawing through: the point store of the shape
// being drawn, the device and the copy of its point-id list.
class DrawingPointStore : public ShapePointStore {
public:
    DrawingPointStore(DrawingRoot* root, HDC dc) : ShapePointStore(root, nullptr), m_dc(dc) {}

    void Draw(ShapeRecord& shape) {
        SetShape(&shape);
        m_drawList = DrawList();
        if (const ShapeKind* kind = FindShapeKind(shape.kind))
            kind->Draw(this, m_dc, &m_drawList);
    }

private:
    HDC m_dc;
    PointIdList m_drawList{};
};

// Paper has far more pixels per inch than the screen; five to one keeps a
// printout about the size the drawing has on screen.
void ScaleForPaper(HDC dc) {
    SetGraphicsMode(dc, GM_ADVANCED);
    const XFORM fiveTimes{5.0f, 0.0f, 0.0f, 5.0f, 0.0f, 0.0f};
    SetWorldTransform(dc, &fiveTimes);
}

} // namespace

void CQuilloView::OnDraw(CDC* pDC) {
    if (!m_drawObjects)
        return;
    if (pDC->IsPrinting())
        ScaleForPaper(pDC->m_hDC);
    DrawingRoot* root = GetDocument()->m_root;
    if (!root || root->shapes.empty())
        return;
    DrawingPointStore drawing(root, pDC->m_hDC);
    for (auto& [id, shape] : root->shapes)
        drawing.Draw(shape);
}
