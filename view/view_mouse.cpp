// Shapes drawn with the left mouse button, one transaction per gesture.
#include "drawing/change_journal.h"
#include "drawing/quillo_doc.h"
#include "drawing/shape_driver.h"
#include "view/quillo_view.h"

// A document without a drawing takes no gestures: there is no store to
// open a transaction on.
void CQuilloView::OnLButtonDown(UINT nFlags, CPoint point) {
    CQuilloDoc* doc = GetDocument();
    if (doc->m_root) {
        if (TxnOpenNumber(doc->m_store) == 0) {
            TxnBegin(doc->m_store);
            m_mouseTxn = TxnOpenNumber(doc->m_store);
        }
        m_inputShape = InsertShape(doc->m_root, m_kind);
        FeedShape(doc->m_root, m_inputShape, point);
        Invalidate(TRUE);
    }
    CView::OnLButtonDown(nFlags, point);
}

// Moves feed the shape only while a transaction is open: after Esc or
// Shift+X with the button held the gesture has nothing left to change.
void CQuilloView::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_inputShape != 0 && (nFlags & MK_LBUTTON) && TxnOpenNumber(GetDocument()->m_store) != 0) {
        FeedShape(GetDocument()->m_root, m_inputShape, point);
        Invalidate(TRUE);
    }
    CView::OnMouseMove(nFlags, point);
}

// Only a gesture whose own transaction is still the open one commits; one
// that joined a long transaction leaves it open.
void CQuilloView::OnLButtonUp(UINT nFlags, CPoint point) {
    CQuilloDoc* doc = GetDocument();
    const StoreId store = doc->m_store;
    if (m_inputShape != 0 && TxnOpenNumber(store) != 0)
        FinishShape(doc->m_root, m_inputShape);
    m_inputShape = 0;
    if (m_mouseTxn != 0 && TxnOpenNumber(store) == m_mouseTxn)
        JournaledCommit(store);
    m_mouseTxn = 0;
    Invalidate(TRUE);
    CView::OnLButtonUp(nFlags, point);
}
