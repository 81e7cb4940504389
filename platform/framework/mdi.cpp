#include "platform/framework/mdi.h"

#include "platform/framework/app.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_placement.h"
#include "platform/framework/frame_widget.h"
#include "platform/framework/resources.h"
#include "platform/framework/view.h"

#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    const DWORD dwPrefix = cs.style & FWS_PREFIXTITLE;
    const BOOL bOk = CFrameWnd::PreCreateWindow(cs);
    cs.style = (cs.style & ~FWS_PREFIXTITLE) | dwPrefix;
    return bOk;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
    QMainWindow* pMain = GetMainWindow();
    m_pMdiArea = new QMdiArea(pMain);
    pMain->setCentralWidget(m_pMdiArea);
    // A closed child hands over to the one beneath it, not the next one made.
    m_pMdiArea->setActivationOrder(QMdiArea::StackingOrder);
    // A child moved past the edge stays within reach, as in Windows' MDI client.
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Windows' key for closing the active child (Ctrl+Tab and Ctrl+Shift+Tab
    // are the area's own). The child's frame decides, as for its close button.
    auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), m_pMdiArea);
    QObject::connect(closeKey, &QShortcut::activated, m_pMdiArea, &QMdiArea::closeActiveSubWindow);
    // The area outlives this object by a moment (its deletion is deferred).
    HWND hFrame = m_hWnd;
    QObject::connect(m_pMdiArea, &QMdiArea::subWindowActivated, m_pMdiArea,
                     [hFrame](QMdiSubWindow*) {
                         if (CWnd* pFrame = CWnd::FromHandle(hFrame))
                             static_cast<CMDIFrameWnd*>(pFrame)->OnChildActivated();
                     });
    return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    // The current child stays current while another top-level window (a
    // dialog) is active.
    QMdiSubWindow* sub = m_pMdiArea ? m_pMdiArea->currentSubWindow() : nullptr;
    return static_cast<CMDIChildWnd*>(CWnd::FromHandle(sub));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(pWndActivate->m_hWnd))
        m_pMdiArea->setActiveSubWindow(sub);
    OnChildActivated();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* pChild = MDIGetActive();
    return pChild ? static_cast<CFrameWnd*>(pChild) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CMDIChildWnd* pChild = IsInPreviewMode() ? nullptr : MDIGetActive();
        pChild && pChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(m_dwStyle & FWS_ADDTOTITLE))
        return;
    CMDIChildWnd* pChild = MDIGetActive();
    CDocument* pDocument = pChild ? pChild->GetActiveDocument() : nullptr;
    // A maximized child's title is added by the area itself, in brackets.
    if (pChild && pChild->m_hWnd->isMaximized())
        pDocument = nullptr;
    UpdateFrameTitleForDocument(bAddToTitle && pDocument ? LPCTSTR(pDocument->GetTitle())
                                                         : nullptr);
}

void CMDIFrameWnd::OnUpdateFrameMenu() {
    CMDIChildWnd* pChild = MDIGetActive();
    ShowMenu(pChild && pChild->GetSharedMenuId() ? pChild->GetSharedMenuId() : m_nIDHelp);
}

void CMDIFrameWnd::OnIdleUpdateCmdUI() {
    CFrameWnd::OnIdleUpdateCmdUI();
    OnUpdateFrameMenu();
    if (!m_pMdiArea)
        return;
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList()) {
        if (CWnd* pWnd = CWnd::FromHandle(sub))
            static_cast<CMDIChildWnd*>(pWnd)->OnUpdateFrameTitle(TRUE);
    }
}

void CMDIFrameWnd::OnChildActivated() {
    if (!m_hWnd)
        return;
    OnUpdateFrameMenu();
    OnUpdateFrameTitle(TRUE);
    // The last document's status text goes with it; nothing else writes the
    // message pane until a prompt, so it shows the idle message.
    if (!MDIGetActive())
        SetMessageText(AFX_IDS_IDLEMESSAGE);
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext) {
    CWnd* pParent = pParentWnd ? pParentWnd : AfxGetMainWnd();
    if (!pParent || !pParent->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        return FALSE;
    m_pMDIFrame = static_cast<CMDIFrameWnd*>(pParent);
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParent, pContext);
}

HWND CMDIChildWnd::CreateFrameWidget(const CREATESTRUCT& cs, CWnd*) {
    auto* sub = new MdiChildWindow;
    m_pMDIFrame->m_pMdiArea->addSubWindow(sub);
    sub->hide();
    // After adding: the area places what it adds its own way.
    AfxPlaceChildFrame(sub, m_pMDIFrame->m_pMdiArea, cs);
    return sub;
}

void CMDIChildWnd::SetPaneWidget(HWND hPane) {
    static_cast<QMdiSubWindow*>(m_hWnd)->setWidget(hPane);
}

// A child shares the frame's menu bar: its menu shows there while it is
// active. Its keys are the frame's.
void CMDIChildWnd::LoadFrameResources(UINT nIDResource) {
    if (AfxFindMenu(nIDResource))
        m_nIDSharedMenu = nIDResource;
    if (const IconResource* icon = AfxFindIcon(nIDResource))
        m_hWnd->setWindowIcon(QIcon(QString::fromUtf8(icon->image)));
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) {
        // A new child takes the maximized state of the one it replaces.
        CMDIChildWnd* pActive = m_pMDIFrame->MDIGetActive();
        const bool maximized = pActive && pActive != this && pActive->m_hWnd->isMaximized();
        nCmdShow = maximized ? SW_SHOWMAXIMIZED : SW_SHOW;
    }
    ShowWindow(nCmdShow);
    if (nCmdShow == SW_HIDE)
        return;
    MDIActivate();
    if (m_pViewActive)
        m_pViewActive->SetFocus();
}

void CMDIChildWnd::MDIActivate() {
    m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    m_pMDIFrame->OnUpdateFrameTitle(bAddToTitle);
    if (!(m_dwStyle & FWS_ADDTOTITLE))
        return;
    if (CDocument* pDocument = GetActiveDocument(); pDocument && bAddToTitle) {
        const QString title = pDocument->GetTitle().ToQString();
        if (m_hWnd->windowTitle() != title)
            m_hWnd->setWindowTitle(title);
    }
}

// The child leaves the client area with its window: the area hands on to
// the child beneath it at once (its menu and title follow), and never lists
// a closed child, whose widget is deleted a moment later.
void CMDIChildWnd::OnDestroy() {
    CFrameWnd::OnDestroy();
    auto* sub = static_cast<QMdiSubWindow*>(m_hWnd);
    sub->hide();
    m_pMDIFrame->m_pMdiArea->removeSubWindow(sub);
}
