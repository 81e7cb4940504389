// Shapes drawn with the left mouse button, one transaction per gesture.
#include "drawing/fresh_id.h"
#include "drawing/quillo_doc.h"
#include "drawing/shape_kind_registry.h"
#include "drawing/shape_point_store.h"
#include "view/quillo_view.h"

void CQuilloView::FeedInput(uint32_t id, CPoint point) {
    ShapeRecord& shape = GetDocument()->m_root->shapes[id];
    ShapePointStore store(GetDocument()->m_root, &shape);
    if (const ShapeKind* kind = FindShapeKind(shape.kind))
        kind->Input(&store, &point, store.View());
}

// A document without a drawing takes no gestures: there is no store to
// open a transaction on.
void CQuilloView::OnLButtonDown(UINT nFlags, CPoint point) {
    CQuilloDoc* doc = GetDocument();
    if (doc->m_root) {
        if (TxnOpenNumber(doc->m_store) == 0) {
            TxnBegin(doc->m_store);
            m_mouseTxn = TxnOpenNumber(doc->m_store);
        }
        ShapeMap& shapes = doc->m_root->shapes;
        const uint32_t id = FreshId(shapes);
        shapes[id].kind = m_kind;
        FeedInput(id, point);
        m_inputShape = id;
        Invalidate(TRUE);
    }
    CView::OnLButtonDown(nFlags, point);
}

// Moves feed the shape only while a transaction is open: after Esc or
// Shift+X with the button held the gesture has nothing left to change.
void CQuilloView::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_inputShape != 0 && (nFlags & MK_LBUTTON) &&
        TxnOpenNumber(GetDocument()->m_store) != 0) {
        FeedInput(m_inputShape, point);
        Invalidate(TRUE);
    }
    CView::OnMouseMove(nFlags, point);
}

// Only a gesture whose own transaction is still the open one commits; one
// that joined a long transaction leaves it open.
void CQuilloView::OnLButtonUp(UINT nFlags, CPoint point) {
    CQuilloDoc* doc = GetDocument();
    const StoreId store = doc->m_store;
    if (m_inputShape != 0 && TxnOpenNumber(store) != 0) {
        ShapeRecord& shape = doc->m_root->shapes[m_inputShape];
        ShapePointStore points(doc->m_root, &shape);
        if (const ShapeKind* kind = FindShapeKind(shape.kind))
            kind->Finish(&points, points.View());
    }
    m_inputShape = 0;
    if (m_mouseTxn != 0 && TxnOpenNumber(store) == m_mouseTxn)
        TxnCommit(store);
    m_mouseTxn = 0;
    Invalidate(TRUE);
    CView::OnLButtonUp(nFlags, point);
}
