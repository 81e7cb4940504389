#include "platform/framework/view.h"

#include "platform/framework/document.h"

IMPLEMENT_DYNAMIC(CView, CCmdTarget)

CView::~CView() {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {}
