/*
 * Builds a frame window from one resource ID and then serves as the hub between its menu, control
 * bars, active view and the application. LoadFrame attaches the window, loads its resources and
 * runs OnCreate, which makes the view; InitialUpdateFrame later picks the active view, updates the
 * document's views and shows the frame. Commands go to the preview or active view, then to the
 * frame, then to the application. Idle time refreshes the visible bars and the title from the same
 * state. OnClose settles whether the document goes along with the frame, and PostNcDestroy deletes
 * the object once its window is gone.
 */
#include "platform/framework/frame_wnd.h"

#include "platform/framework/accelerators.h"
#include "platform/framework/app.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/control_bar.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_placement.h"
#include "platform/framework/frame_widget.h"
#include "platform/framework/key_state.h"
#include "platform/framework/menu.h"
#include "platform/framework/preview_view.h"
#include "platform/framework/resources.h"
#include "platform/framework/status_bar.h"
#include "platform/framework/view.h"
#include "platform/framework/virtual_keys.h"

#include <QIcon>
#include <QMenuBar>
#include <QToolBar>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // The document's title goes first, as the shell shows it.
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    // The changed style reaches the frame because LoadFrame copies cs.style into m_dwStyle after
    // this call; the title code reads it from there.
    return TRUE;
}

HWND CFrameWnd::CreateFrameWidget(const CREATESTRUCT& cs, CWnd* pParentWnd) {
    auto* window = new FrameWindow(pParentWnd ? pParentWnd->m_hWnd : nullptr);
    if (window->isWindow())
        AfxPlaceFrameWindow(window, cs);
    return window;
}

void CFrameWnd::SetPaneWidget(HWND hPane) {
    if (QMainWindow* pMain = GetMainWindow())
        pMain->setCentralWidget(hPane);
}

QMainWindow* CFrameWnd::GetMainWindow() const {
    // Null both before a window is attached and for a frame whose widget is an MDI subwindow, so
    // callers must test the result.
    return qobject_cast<QMainWindow*>(m_hWnd);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    // Only the text before the first newline is the title: "Editor\nDoc" gives "Editor". Without a
    // newline, find returns npos and the whole string is taken.
    if (LPCTSTR text = AfxFindString(nIDResource))
        m_strTitle = CString(std::string(text).substr(0, std::string(text).find('\n')));
    CREATESTRUCT cs{pContext,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    CW_USEDEFAULT,
                    CW_USEDEFAULT,
                    CW_USEDEFAULT,
                    CW_USEDEFAULT,
                    dwDefaultStyle,
                    m_strTitle,
                    0};
    // A refusal here comes before any window exists, so there is nothing to destroy.
    if (!PreCreateWindow(cs))
        return FALSE;
    m_dwStyle = cs.style;
    // The window must be attached before the steps below: the menu, icon and title need m_hWnd,
    // and OnCreate makes the view as a child of this frame.
    Attach(CreateFrameWidget(cs, pParentWnd), nIDResource);
    m_hWnd->setWindowTitle(m_strTitle.ToQString());
    LoadFrameResources(nIDResource);
    // A failed creation takes the window down but leaves the object to
    // whoever made it.
    m_bInLoadFrame = TRUE;
    const int created = OnCreate(&cs);
    if (created == -1)
        DestroyWindow();
    m_bInLoadFrame = FALSE;
    if (created == -1)
        return FALSE;
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

void CFrameWnd::LoadFrameResources(UINT nIDResource) {
    if (AfxFindMenu(nIDResource))
        ShowMenu(nIDResource);
    LoadAccelTable(nIDResource);
    if (const IconResource* icon = AfxFindIcon(nIDResource))
        m_hWnd->setWindowIcon(QIcon(QString::fromUtf8(icon->image)));
}

void CFrameWnd::LoadAccelTable(UINT nIDResource) {
    if (const AcceleratorResource* table = AfxFindAccelerators(nIDResource))
        AfxInstallAccelerators(*table, this);
}

void CFrameWnd::ShowMenu(UINT nIDMenu) {
    QMainWindow* pMain = GetMainWindow();
    const MenuResource* menu = AfxFindMenu(nIDMenu);
    // The check for the menu already showing keeps repeated calls cheap, such as those an MDI
    // frame makes at idle time.
    if (!pMain || !menu || m_nIDMenuShown == nIDMenu)
        return;
    auto& popups = m_menus[nIDMenu];
    if (popups.empty())
        popups = AfxBuildMenu(*menu, this);
    QMenuBar* bar = pMain->menuBar();
    // Clearing the bar takes the popups off it without deleting them, since a QMenuBar does not
    // own the menus added to it. That is why m_menus can keep them for the next switch back.
    bar->clear();
    for (QMenu* popup : popups)
        bar->addMenu(popup);
    m_nIDMenuShown = nIDMenu;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    return OnCreateClient(lpcs, pContext) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // A frame without a context or view class still counts as created; it just has an empty client
    // area.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    // An object of another class is deleted here because nobody else holds it yet; deleting null
    // does nothing.
    if (!pObject || !pObject->IsKindOf(RUNTIME_CLASS(CView))) {
        delete pObject;
        return nullptr;
    }
    auto* pView = static_cast<CView*>(pObject);
    // A view that fails to create deletes itself.
    if (!pView->Create(this, nID, pContext))
        return nullptr;
    SetPaneWidget(pView->m_hWnd);
    return pView;
}

void CFrameWnd::PostNcDestroy() {
    // The application hears of the loss while the object still exists. This also runs when
    // LoadFrame takes down a window whose creation failed; then the object must survive, as
    // LoadFrame still uses it and its caller owns it.
    if (CWinApp* pApp = AfxGetApp())
        pApp->OnFrameDestroyed(this);
    if (!m_bInLoadFrame)
        delete this;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = m_pViewActive;
    if (pViewOld == pViewNew)
        return;
    // Stored before either view is told, so a handler that asks for the active view gets the new
    // one, and one that activates the same view again returns at once.
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    if (pViewOld)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* pView = nullptr;
    if (!GetActiveView()) {
        CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST);
        if (pPane && pPane->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pPane);
            // Set without notice: the view is told it is active only below, after its initial
            // update and once the frame is shown.
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        if (pDoc) {
            // GetNextView moves pos on. The document may have views in other frames, which are
            // left alone.
            for (POSITION pos = pDoc->GetFirstViewPosition(); pos;) {
                CView* pDocView = pDoc->GetNextView(pos);
                if (pDocView->GetParentFrame() == this)
                    pDocView->OnInitialUpdate();
            }
        }
        // The main window shows the way the program was started, once.
        CWinApp* pApp = AfxGetApp();
        ActivateFrame(pApp ? pApp->TakeShowState(this) : -1);
        if (pView)
            pView->OnActivateView(TRUE, pView, pView);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 means the caller has no preference: a visible frame gets SW_SHOW, a hidden one
    // SW_SHOWNORMAL.
    if (nCmdShow == -1)
        nCmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(nCmdShow);
    if (nCmdShow != SW_HIDE) {
        m_hWnd->raise();
        m_hWnd->activateWindow();
        if (m_pViewActive)
            m_pViewActive->SetFocus();
    }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(m_dwStyle & FWS_ADDTOTITLE))
        return;
    CDocument* pDocument = GetActiveDocument();
    UpdateFrameTitleForDocument(bAddToTitle && pDocument ? LPCTSTR(pDocument->GetTitle())
                                                         : nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
    CString title = m_strTitle;
    if (lpszDocName && *lpszDocName) {
        // With the name "a.qlo" and the frame title "Editor", this gives "a.qlo - Editor" with the
        // prefix style and "Editor - a.qlo" without it.
        title = (m_dwStyle & FWS_PREFIXTITLE) ? CString(lpszDocName) + " - " + m_strTitle
                                              : m_strTitle + " - " + lpszDocName;
    }
    // Set only on change: idle time asks every time.
    if (m_hWnd && !(title == m_strLastTitle)) {
        m_strLastTitle = title;
        m_hWnd->setWindowTitle(title.ToQString());
    }
}

CString CFrameWnd::GetMessageString(UINT nID) {
    LPCTSTR text = AfxFindString(nID);
    if (!text)
        return {};
    const std::string s(text);
    return CString(s.substr(0, s.find('\n')));
}

CWnd* CFrameWnd::GetMessageBar() {
    if (CControlBar* pBar = GetControlBar(AFX_IDW_STATUS_BAR))
        return pBar;
    CFrameWnd* pParent = GetParentFrame();
    return pParent ? pParent->GetMessageBar() : nullptr;
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
    // Text climbs to the outermost frame before any prompt is considered, so it is that frame's
    // m_bPromptShowing that holds text back.
    if (CFrameWnd* pParent = GetParentFrame()) {
        pParent->SetMessageText(lpszText);
        return;
    }
    if (m_bPromptShowing)
        return;
    // The cast relies on the bar with ID AFX_IDW_STATUS_BAR being a CStatusBar.
    if (auto* pBar = static_cast<CStatusBar*>(GetMessageBar()))
        pBar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) {
    SetMessageText(GetMessageString(nID));
}

void CFrameWnd::ShowPrompt(UINT nID) {
    // Lowered for a moment so that the prompt's own text gets past the check in SetMessageText; a
    // new prompt thus replaces one already showing.
    m_bPromptShowing = FALSE;
    SetMessageText(GetMessageString(nID));
    m_bPromptShowing = TRUE;
}

void CFrameWnd::EndPrompt() {
    if (!m_bPromptShowing)
        return;
    // Must be cleared first, or the idle message would be held back too. Text sent during the
    // prompt was not stored, so the pane returns to the idle message.
    m_bPromptShowing = FALSE;
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    for (CControlBar* pBar : m_listControlBars)
        pBar->OnDockingChanged();
}

namespace {

// The first matching bit wins, in the order left, right, bottom: a style with both left and bottom
// set docks left, and one with none of the three docks at the top.
Qt::ToolBarArea AreaOf(DWORD dwStyle) {
    if (dwStyle & CBRS_ALIGN_LEFT)
        return Qt::LeftToolBarArea;
    if (dwStyle & CBRS_ALIGN_RIGHT)
        return Qt::RightToolBarArea;
    if (dwStyle & CBRS_ALIGN_BOTTOM)
        return Qt::BottomToolBarArea;
    return Qt::TopToolBarArea;
}

} // namespace

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT) {
    QMainWindow* pMain = GetMainWindow();
    auto* toolBar = qobject_cast<QToolBar*>(pBar->m_hWnd);
    // A toolbar the window already has is moved to the area, not added twice. A bar whose widget
    // is not a QToolBar is ignored.
    if (pMain && toolBar)
        pMain->addToolBar(AreaOf(pBar->GetBarStyle()), toolBar);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL) {
    if (pBar->m_hWnd)
        pBar->m_hWnd->setVisible(bShow);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    for (CControlBar* pBar : m_listControlBars) {
        if (pBar->GetDlgCtrlID() == nID)
            return pBar;
    }
    return nullptr;
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    // The command's ID doubles as the bar's control ID. FALSE for a bar this frame lacks lets the
    // command travel on to other targets.
    CControlBar* pBar = GetControlBar(nID);
    if (!pBar)
        return FALSE;
    ShowControlBar(pBar, !pBar->IsWindowVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (!pBar) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(pBar->IsWindowVisible());
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
    const int vk = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? VK_CAPITAL
                   : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                       : VK_SCROLL;
    // Bit 0 is the toggled state, so the indicator is enabled while the lock is on, whether or not
    // the key is held down.
    pCmdUI->Enable(GetKeyState(vk) & 1);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // With a preview showing, the active view is passed over entirely, not just asked second.
    CCmdTarget* pFirst = m_pPreviewView;
    if (!pFirst)
        pFirst = m_pViewActive;
    if (pFirst && pFirst->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // A document frame inside another frame leaves the application to it.
    if (GetParentFrame())
        return FALSE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    // A copy, so that a bar joining or leaving the list during an update does not upset the loop.
    const std::vector<CControlBar*> bars = m_listControlBars;
    for (CControlBar* pBar : bars) {
        if (pBar->IsWindowVisible())
            pBar->OnUpdateCmdUI(this, TRUE);
    }
    OnUpdateFrameTitle(TRUE);
}

namespace {

// Whether a frame other than pFrame shows the document too.
BOOL ShownElsewhere(CDocument* pDocument, const CFrameWnd* pFrame) {
    for (POSITION pos = pDocument->GetFirstViewPosition(); pos;) {
        if (pDocument->GetNextView(pos)->GetParentFrame() != pFrame)
            return TRUE;
    }
    return FALSE;
}

} // namespace

void CFrameWnd::OnClose() {
    CDocument* pDocument = GetActiveDocument();
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
        // With an active document, that document decides; without one, as in an MDI main frame
        // with no view of its own, every document is asked to save. A refusal leaves everything
        // open.
        if (pDocument ? !pDocument->CanCloseFrame(this) : !pApp->SaveAllModified())
            return;
        // Closing the documents may delete this frame, so what follows goes through the local pApp
        // and touches no member.
        pApp->CloseAllDocuments(FALSE);
        // A single-document program's document took its frame, this one, along.
        if (pApp->m_pMainWnd)
            pApp->m_pMainWnd->DestroyWindow();
        return;
    }
    if (pDocument && !pDocument->CanCloseFrame(this))
        return;
    // Only an auto-delete document with no view in another frame is closed here. With a second
    // frame on it, just this window goes and the document stays open.
    if (pDocument && pDocument->m_bAutoDelete && !ShownElsewhere(pDocument, this))
        pDocument->OnCloseDocument();
    else
        DestroyWindow();
}

void CFrameWnd::OnDropFiles(const std::vector<CString>& files) {
    // -1 leaves the show command to ActivateFrame; the frame comes to the front before the files
    // open, in the order given.
    ActivateFrame(-1);
    for (const CString& file : files)
        AfxGetApp()->OpenDocumentFile(file);
}
