#include "view/quillo_view.h"

IMPLEMENT_DYNCREATE(CQuilloView, CView)

void CQuilloView::OnDraw(CDC*) {}
