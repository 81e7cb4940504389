// The stress commands: the same thousand generated shapes, as a thousand
// transactions or as one, to compare the two granularities.
#include "drawing/drawing_session.h"
#include "drawing/quillo_doc.h"
#include "view/quillo_view.h"
#include "view/random_shape.h"

namespace {

constexpr int kStressShapes = 1000;

// The document's drawing, or null for a document without one.
DrawingSession* Drawing(CQuilloDoc* doc) {
    DrawingSession* session = doc->Session();
    return session && session->Root() ? session : nullptr;
}

} // namespace

void CQuilloView::OnStressManyTransactions() {
    DrawingSession* session = Drawing(GetDocument());
    if (!session)
        return;
    for (int i = 0; i < kStressShapes; ++i) {
        DrawingSession::Scope scope(*session);
        InsertRandomShape(session->Root(), &session->Journal());
    }
    Invalidate(TRUE);
}

void CQuilloView::OnStressOneTransaction() {
    DrawingSession* session = Drawing(GetDocument());
    if (!session)
        return;
    DrawingSession::Scope scope(*session);
    for (int i = 0; i < kStressShapes; ++i)
        InsertRandomShape(session->Root(), &session->Journal());
    Invalidate(TRUE);
}
