// Painting and printing the drawing through the shape kinds.
#include "drawing/quillo_doc.h"
#include "drawing/shape_driver.h"
#include "platform/framework/dc.h"
#include "view/quillo_view.h"

namespace {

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
    if (DrawingSession* session = GetDocument()->Session(); session && session->Root())
        DrawShapes(session->Root(), pDC->m_hDC);
}
