/*
 * Supplies a miniature program, both MDI and SDI, whose handlers record that they ran so that
 * tests can check routing, updating and printing. The resource tables come first and are gathered
 * into one set for each kind of program; the two sets differ only in their strings. InitMdi or
 * InitSdi then registers a template that ties document, frame and view classes to a resource id. A
 * command travels from the view through document and frames to the application, and the level that
 * takes it appends its name and the id to the shared g_log. Counters and public fields on the
 * document and view let a test steer and inspect them.
 */
#include "tests/framework/test_app.h"

#include "platform/framework/standard_ids.h"
#include "platform/framework/virtual_keys.h"
#include "platform/framework/window_styles.h"

#include <stdexcept>

// Defined outside the unnamed namespace because the header declares it extern for the tests.
std::vector<std::string> g_log;

namespace {

// The text after a tab is only the shortcut shown; the keys themselves work through kAccelerators.
std::vector<MenuItem> FileItems(bool withDocument) {
    std::vector<MenuItem> items = {MENUITEM("&New\tCtrl+N", ID_FILE_NEW),
                                   MENUITEM("&Open...\tCtrl+O", ID_FILE_OPEN)};
    if (withDocument) {
        items.push_back(MENUITEM("&Save\tCtrl+S", ID_FILE_SAVE));
        items.push_back(MENUITEM("Save &As...", ID_FILE_SAVE_AS));
    }
    items.push_back(MENUITEM_SEPARATOR());
    // A greyed placeholder for the recent files; it stays disabled while there are none.
    items.push_back(MENUITEM("Recent File", ID_FILE_MRU_FILE1, MF_GRAYED));
    items.push_back(MENUITEM_SEPARATOR());
    items.push_back(MENUITEM("&Close", ID_FILE_CLOSE));
    items.push_back(MENUITEM("E&xit", ID_APP_EXIT));
    return items;
}

MenuItem ViewPopup() {
    return POPUP("&View", {MENUITEM("&Toolbar", ID_VIEW_TOOLBAR),
                           MENUITEM("&Status Bar", ID_VIEW_STATUS_BAR)});
}

// IDR_MAINFRAME is the menu without Save items, used by the MDI frame with no document open and by
// the SDI frame; IDR_DOCTYPE belongs to the MDI documents.
const std::vector<MenuResource> kMenus = {
    {IDR_MAINFRAME, {POPUP("&File", FileItems(false)), ViewPopup()}},
    {IDR_DOCTYPE,
     {POPUP("&File", FileItems(true)),
      POPUP("&Edit",
            {MENUITEM("&Undo\tCtrl+Z", ID_EDIT_UNDO), MENUITEM_SEPARATOR(),
             MENUITEM("Disabled", ID_TEST_DISABLED), MENUITEM("Unhandled", ID_TEST_UNHANDLED),
             MENUITEM("Checked", ID_TEST_CHECKED, MF_CHECKED),
             POPUP("More", {MENUITEM("Toggle", ID_TEST_TOGGLE)})}),
      ViewPopup()}},
};

// FVIRTKEY makes 'Z' a key code instead of a character. The WORD casts fit because the test ids,
// around 40000, stay below 65536.
const std::vector<AcceleratorResource> kAccelerators = {
    {IDR_MAINFRAME,
     {{FVIRTKEY | FCONTROL, 'Z', WORD(ID_EDIT_UNDO)},
      {FVIRTKEY | FSHIFT, 'D', WORD(ID_TEST_DISABLED)},
      {FVIRTKEY | FCONTROL, 'T', WORD(ID_TEST_THROW)}}},
};

// ID_TEST_TOGGLE has an entry in Strings and ID_TEST_UNHANDLED has none, so the buttons cover
// tooltips both present and absent.
const std::vector<ToolbarResource> kToolbars = {
    {IDR_MAINFRAME,
     16,
     15,
     {{ID_FILE_NEW, ":/test/new.png"},
      {ID_FILE_OPEN, ":/test/open.png"},
      {ID_SEPARATOR, nullptr},
      {ID_EDIT_UNDO, ":/test/undo.png"},
      {ID_TEST_DISABLED, ":/test/disabled.png"},
      {ID_TEST_UNHANDLED, ":/test/unhandled.png"},
      {ID_TEST_TOGGLE, ":/test/toggle.png"}}},
};

// Positions and sizes are dialog units, which scale with the font named in the resource, not
// pixels.
const std::vector<DialogResource> kDialogs = {
    {IDD_ABOUTBOX,
     "About Quillo",
     0,
     0,
     266,
     218,
     DS_MODALFRAME | WS_CAPTION | WS_SYSMENU,
     "MS Sans Serif",
     8,
     {CONTROL("<>", IDC_TEXT, "RICHEDIT", ES_MULTILINE | ES_READONLY | WS_VSCROLL, 2, 2, 262, 199),
      RTEXT("Copyright (C) Quillo", IDC_STATIC, 2, 206, 262, 9)}},
    {IDD_OKBOX,
     "About QuilloMDI",
     0,
     0,
     235,
     55,
     DS_MODALFRAME | WS_CAPTION | WS_SYSMENU,
     "MS Shell Dlg",
     8,
     {ICON(IDR_MAINFRAME, IDC_STATIC, 11, 17),
      LTEXT("QuilloMDI Version 1.0", IDC_STATIC, 40, 10, 119, 8),
      LTEXT("Copyright (C) QuilloMDI", IDC_STATIC, 40, 25, 119, 8),
      DEFPUSHBUTTON("OK", IDOK, 178, 7, 50, 16)}},
};

std::vector<StringResource> Strings(bool mdi) {
    // The part before the newline is the status bar prompt, the part after it the tooltip.
    std::vector<StringResource> strings = {
        {ID_TEST_TOGGLE, "Toggle the test flag\nToggle"},
    };
    if (mdi) {
        strings.push_back({AFX_IDS_APP_TITLE, "QuilloMDI"});
        strings.push_back({IDR_MAINFRAME, "QuilloMDI"});
        // Seven fields split by newlines: window title, document name, name for File New, filter
        // text, extension, registered type id and registered type name. The first is empty here.
        strings.push_back({IDR_DOCTYPE, "\nQuillo\nQuilloMDI\nQuilloMDI Files (*.qlo)\n.qlo\n"
                                        "QuilloMDI.Document\nQuillo Drawing"});
    } else {
        strings.push_back({AFX_IDS_APP_TITLE, "Quillo"});
        // The SDI frame and its template share IDR_MAINFRAME, so the document fields sit in this
        // string. Filter and extension are empty.
        strings.push_back(
            {IDR_MAINFRAME, "Quillo\n\nQuillo\n\n\nQuillo.Document\nQuillo Document"});
    }
    return strings;
}

const std::vector<IconResource> kIcons = {{IDR_MAINFRAME, ":/test/app.png"}};

void Log(const char* level, UINT nID) {
    g_log.push_back(std::string(level) + ":" + std::to_string(nID));
}

} // namespace

// Placed after the tables because globals in one source file are initialized in the order of their
// definition.
const AfxResources kMdiResources = {kMenus,        kAccelerators, kToolbars,
                                    Strings(true), kDialogs,      kIcons};
const AfxResources kSdiResources = {kMenus,         kAccelerators, kToolbars,
                                    Strings(false), kDialogs,      kIcons};

// The range covers 40001 and 40002, so "doc:40001" in the log would mean that the view had missed
// its turn. ID_TEST_CHECKED has an update handler but no command handler.
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
ON_COMMAND_RANGE(ID_ROUTE_VIEW, ID_ROUTE_DOC, &CTestDoc::OnRoute)
ON_COMMAND(ID_TEST_DISABLED, &CTestDoc::OnTestDisabled)
ON_UPDATE_COMMAND_UI(ID_TEST_DISABLED, &CTestDoc::OnUpdateTestDisabled)
ON_UPDATE_COMMAND_UI(ID_TEST_CHECKED, &CTestDoc::OnUpdateTestChecked)
ON_COMMAND(ID_TEST_TOGGLE, &CTestDoc::OnTestToggle)
ON_UPDATE_COMMAND_UI(ID_TEST_TOGGLE, &CTestDoc::OnUpdateTestToggle)
ON_COMMAND(ID_TEST_THROW, &CTestDoc::OnTestThrow)
ON_COMMAND(ID_EDIT_UNDO, &CTestDoc::OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CTestDoc::OnUpdateEditUndo)
END_MESSAGE_MAP()

void CTestDoc::Serialize(CArchive& ar) {
    // Storing writes the payload's bare bytes with no length before them. Loading only counts: the
    // archive is left unread and m_payload keeps its value.
    if (ar.IsStoring()) {
        ++m_nStores;
        ar.Write(m_payload.data(), UINT(m_payload.size()));
    } else {
        ++m_nLoads;
    }
}

BOOL CTestDoc::OnNewDocument() {
    // Counted before the base class runs, so a call that it refuses counts too.
    ++m_nNewDocuments;
    return CDocument::OnNewDocument();
}

void CTestDoc::OnRoute(UINT nID) {
    Log("doc", nID);
}
void CTestDoc::OnTestDisabled() {
    // An entry for this id shows that the command ran although its update handler disables it.
    Log("doc", ID_TEST_DISABLED);
}
void CTestDoc::OnUpdateTestDisabled(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
}

void CTestDoc::OnUpdateTestChecked(CCmdUI* pCmdUI) {
    // Both calls override the resource: the item starts as "Checked" with MF_CHECKED, and an
    // update with the default fields makes it an unchecked "Checked item".
    pCmdUI->SetCheck(m_nCheck);
    pCmdUI->SetText(m_strCheckedText);
}

void CTestDoc::OnTestToggle() {
    // Only logs; m_bToggle is left for the test to change, and while it is FALSE the update
    // handler keeps the command disabled.
    Log("doc", ID_TEST_TOGGLE);
}
void CTestDoc::OnUpdateTestToggle(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bToggle);
}
void CTestDoc::OnTestThrow() {
    throw std::runtime_error("thrown by a handler");
}
void CTestDoc::OnEditUndo() {
    Log("doc", ID_EDIT_UNDO);
}

void CTestDoc::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    // The new text replaces the whole label, so the tab and shortcut have to be repeated.
    pCmdUI->SetText("Undo Txn 7\tCtrl+Z");
}

// The range with equal ends holds just 40001. Both print commands go to the same CView handler.
IMPLEMENT_DYNCREATE(CTestView, CView)

BEGIN_MESSAGE_MAP(CTestView, CView)
ON_COMMAND_RANGE(ID_ROUTE_VIEW, ID_ROUTE_VIEW, &CTestView::OnRoute)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

void CTestView::OnRoute(UINT nID) {
    Log("view", nID);
}

// Serves the screen and the printer. Only printing is logged, because the number of screen
// repaints depends on the window system and would make the log unpredictable.
void CTestView::OnDraw(CDC* pDC) {
    ++m_nDraws;
    m_bLastDrawPrinting = pDC->IsPrinting();
    if (m_draw)
        m_draw(pDC);
    if (pDC->IsPrinting())
        g_log.push_back("OnDraw");
}

BOOL CTestView::OnPreparePrinting(CPrintInfo* pInfo) {
    g_log.push_back("OnPreparePrinting");
    // Has to come before DoPreparePrinting, which works from the page range in pInfo. Zero leaves
    // that range as it was.
    if (m_nMaxPage)
        pInfo->SetMaxPage(m_nMaxPage);
    return DoPreparePrinting(pInfo);
}

void CTestView::OnBeginPrinting(CDC*, CPrintInfo*) {
    g_log.push_back("OnBeginPrinting");
}

void CTestView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    // pInfo is null when painting the screen, so only printed pages are logged, the second as
    // "OnPrepareDC:2".
    if (pInfo)
        g_log.push_back("OnPrepareDC:" + std::to_string(pInfo->m_nCurPage));
}

void CTestView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    // Logged before the base call, which draws the page through OnDraw, so "OnPrint" precedes
    // "OnDraw".
    g_log.push_back("OnPrint");
    CView::OnPrint(pDC, pInfo);
}

void CTestView::OnEndPrinting(CDC*, CPrintInfo*) {
    g_log.push_back("OnEndPrinting");
}

void CTestView::OnLButtonDown(UINT nFlags, CPoint point) {
    // Recorded first, so the event is kept whatever the base class does with it.
    m_mouse.push_back({"down", nFlags, point});
    CView::OnLButtonDown(nFlags, point);
}

void CTestView::OnMouseMove(UINT nFlags, CPoint point) {
    m_mouse.push_back({"move", nFlags, point});
    CView::OnMouseMove(nFlags, point);
}

void CTestView::OnLButtonUp(UINT nFlags, CPoint point) {
    m_mouse.push_back({"up", nFlags, point});
    CView::OnLButtonUp(nFlags, point);
}

IMPLEMENT_DYNCREATE(CTestChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CTestChildFrame, CMDIChildWnd)
ON_COMMAND_RANGE(ID_ROUTE_VIEW, ID_ROUTE_CHILD, &CTestChildFrame::OnRoute)
END_MESSAGE_MAP()

void CTestChildFrame::OnRoute(UINT nID) {
    Log("child", nID);
}

BOOL CreateTestBars(CFrameWnd* pFrame, CToolBar& toolBar, CStatusBar& statusBar) {
    // The separator comes first to make pane 0 the message pane; the lock keys follow it. The
    // count given to SetIndicators must match this array.
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                      ID_INDICATOR_SCRL};
    if (!toolBar.CreateEx(pFrame, TBSTYLE_FLAT,
                          WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                              CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
        !toolBar.LoadToolBar(IDR_MAINFRAME))
        return FALSE;
    if (!statusBar.Create(pFrame) || !statusBar.SetIndicators(indicators, 4))
        return FALSE;
    // Both the bar and the frame must allow docking before the bar is docked.
    toolBar.EnableDocking(CBRS_ALIGN_ANY);
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(&toolBar);
    return TRUE;
}

// Not creatable by name, unlike the other frames: InitMdi makes this one with new.
IMPLEMENT_DYNAMIC(CTestMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CTestMainFrame, CMDIFrameWnd)
ON_COMMAND_RANGE(ID_ROUTE_VIEW, ID_ROUTE_FRAME, &CTestMainFrame::OnRoute)
END_MESSAGE_MAP()

int CTestMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The base class goes first, and -1 from either step makes the window's creation fail.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    return CreateTestBars(this, m_wndToolBar, m_wndStatusBar) ? 0 : -1;
}

void CTestMainFrame::OnRoute(UINT nID) {
    Log("frame", nID);
}

IMPLEMENT_DYNCREATE(CTestSdiFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CTestSdiFrame, CFrameWnd)
ON_COMMAND_RANGE(ID_ROUTE_VIEW, ID_ROUTE_FRAME, &CTestSdiFrame::OnRoute)
END_MESSAGE_MAP()

int CTestSdiFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    return CreateTestBars(this, m_wndToolBar, m_wndStatusBar) ? 0 : -1;
}

void CTestSdiFrame::OnRoute(UINT nID) {
    Log("frame", nID);
}

// The application is the last stop, so its range takes in all five routing ids.
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
ON_COMMAND_RANGE(ID_ROUTE_VIEW, ID_ROUTE_APP, &CTestApp::OnRoute)
END_MESSAGE_MAP()

void CTestApp::OnRoute(UINT nID) {
    Log("app", nID);
}

BOOL CTestApp::InitMdi() {
    AddDocTemplate(new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CTestDoc),
                                         RUNTIME_CLASS(CTestChildFrame), RUNTIME_CLASS(CTestView)));
    auto* pMainFrame = new CTestMainFrame;
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete pMainFrame;
        return FALSE;
    }
    // Set only once the frame has loaded, so a failure leaves it untouched. No document is opened
    // here.
    m_pMainWnd = pMainFrame;
    pMainFrame->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CTestApp::InitSdi() {
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTestDoc),
                                          RUNTIME_CLASS(CTestSdiFrame), RUNTIME_CLASS(CTestView)));
    // Creates the document and, through the template, its frame and view. It returns nothing, so
    // success is read from m_pMainWnd.
    OnFileNew();
    return m_pMainWnd != nullptr;
}
