// Shapes drawn with the left mouse button, one transaction per gesture.
#include <cassert>

#include "drawing/drawing_session.h"
#include "drawing/quillo_doc.h"
#include "drawing/shape_driver.h"
#include "view/quillo_view.h"

// A document without a drawing takes no gestures: there is no store to
// open a transaction on.
void CQuilloView::OnLButtonDown(UINT nFlags, CPoint point) {
    DrawingSession* session = GetDocument()->Session();
    if (session && session->Root() && (session->InTransaction() || BeginGesture(*session))) {
        m_inputShape = InsertShape(session->Root(), &session->Journal(), m_kind);
        FeedShape(session->Root(), &session->Journal(), m_inputShape, point);
        Invalidate(TRUE);
    }
    CView::OnLButtonDown(nFlags, point);
}

bool CQuilloView::BeginGesture(DrawingSession& session) {
    if (!TxnSucceeded(session.Begin()))
        return false;
    m_mouseTxn = session.OpenNumber();
    return true;
}

// Moves feed the shape only while a transaction is open: after Esc or
// Shift+X with the button held the gesture has nothing left to change.
void CQuilloView::OnMouseMove(UINT nFlags, CPoint point) {
    DrawingSession* session = GetDocument()->Session();
    if (m_inputShape != 0 && (nFlags & MK_LBUTTON) && session && session->InTransaction()) {
        FeedShape(session->Root(), &session->Journal(), m_inputShape, point);
        Invalidate(TRUE);
    }
    CView::OnMouseMove(nFlags, point);
}

// Only a gesture whose own transaction is still the open one commits; one
// that joined a long transaction leaves it open.
void CQuilloView::OnLButtonUp(UINT nFlags, CPoint point) {
    DrawingSession* session = GetDocument()->Session();
    if (m_inputShape != 0 && session && session->InTransaction())
        FinishShape(session->Root(), &session->Journal(), m_inputShape);
    m_inputShape = 0;
    if (m_mouseTxn != 0 && session && session->OpenNumber() == m_mouseTxn) {
        // The open transaction is the gesture's own: the engine accepts.
        [[maybe_unused]] const TxnResult committed = session->Commit();
        assert(TxnSucceeded(committed));
    }
    m_mouseTxn = 0;
    Invalidate(TRUE);
    CView::OnLButtonUp(nFlags, point);
}
