/*
 * Connects a window to a document: it draws, asks for repaints and passes commands on. Create
 * builds the widget, and OnCreate adds the view to the document named in the creation context; the
 * destructor removes it again. OnPaint prepares a device context and hands it to OnDraw, while
 * OnUpdate marks the window for repainting. OnSetFocus and OnDestroy keep the frame's active view
 * in step.
 */
#include "platform/framework/view.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/dc.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/view_widget.h"

#include <QPainter>

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_COMMAND_EX(ID_NEXT_PANE, &CView::OnNextPaneCmd)
ON_UPDATE_COMMAND_UI(ID_NEXT_PANE, &CView::OnUpdateNextPaneMenu)
ON_COMMAND_EX(ID_PREV_PANE, &CView::OnNextPaneCmd)
ON_UPDATE_COMMAND_UI(ID_PREV_PANE, &CView::OnUpdateNextPaneMenu)
END_MESSAGE_MAP()

CView::~CView() {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    CREATESTRUCT cs{pContext, pParentWnd->m_hWnd, 0, 0, 0, 0, WS_CHILD | WS_VISIBLE, nullptr, 0};
    if (!PreCreateWindow(cs))
        return FALSE;
    Attach(new ViewWidget(this, pParentWnd->m_hWnd), nID);
    if (OnCreate(&cs) == -1) {
        // Destroying the window ends in PostNcDestroy, which deletes the view, so no member may be
        // used after this call.
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::PostNcDestroy() {
    // Views must therefore be created with new.
    delete this;
}

void CView::OnPaint() {
    QPainter painter(m_hWnd);
    // The window background of Windows' default view class.
    if (TakeErase())
        painter.fillRect(m_hWnd->rect(), Qt::white);
    // The painter is declared first and so outlives the dc that draws with it.
    CDC dc(painter, FALSE);
    OnPrepareDC(&dc, nullptr);
    OnDraw(&dc);
}

void CView::OnSetFocus() {
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame && pFrame->GetActiveView() != this)
        pFrame->SetActiveView(this);
}

void CView::OnDestroy() {
    // Otherwise the frame would keep a pointer to a view about to be deleted.
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr, FALSE);
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

// The sender and hints are ignored here: the whole window is redrawn, background included.
void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL, CView*, CView*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The view gets the first try; the document sees just what the view left unhandled.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Views are never split here, so there is no other pane to go to.
BOOL CView::OnNextPaneCmd(UINT) {
    // FALSE tells the ON_COMMAND_EX routing that the command was not handled, so it goes on
    // looking.
    return FALSE;
}

void CView::OnUpdateNextPaneMenu(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
}
