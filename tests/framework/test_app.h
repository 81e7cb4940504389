// A small application on the framework for the tests: documents, views and
// frames for both MDI and SDI, whose handlers write what they do to a log.
#pragma once

#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/dc.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/mdi.h"
#include "platform/framework/print_info.h"
#include "platform/framework/resources.h"
#include "platform/framework/status_bar.h"
#include "platform/framework/toolbar.h"
#include "platform/framework/view.h"

#include <functional>
#include <string>
#include <vector>

// Commands of the test program. Each routing id is handled by one level of
// the route and by every level after it, so the first level to run it is
// the one named.
inline constexpr UINT ID_ROUTE_VIEW = 40001;
inline constexpr UINT ID_ROUTE_DOC = 40002;
inline constexpr UINT ID_ROUTE_CHILD = 40003;
inline constexpr UINT ID_ROUTE_FRAME = 40004;
inline constexpr UINT ID_ROUTE_APP = 40005;
inline constexpr UINT ID_TEST_DISABLED = 40010;  // handled, but its update disables it
inline constexpr UINT ID_TEST_UNHANDLED = 40011; // nobody handles it
inline constexpr UINT ID_TEST_CHECKED = 40012;   // update sets check and text
inline constexpr UINT ID_TEST_THROW = 40013;     // the handler throws
inline constexpr UINT ID_TEST_TOGGLE = 40014;    // enabled while the document's flag is set

inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDR_DOCTYPE = 129;
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_OKBOX = 101;
inline constexpr UINT IDC_TEXT = 1001;

// What the handlers did, in order ("view:40001", "OnBeginPrinting", ...).
extern std::vector<std::string> g_log;

extern const AfxResources kMdiResources;
extern const AfxResources kSdiResources;

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)

public:
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;

    int m_nStores = 0;
    int m_nLoads = 0;
    int m_nNewDocuments = 0;
    BOOL m_bToggle = FALSE;
    int m_nCheck = 0;
    CString m_strCheckedText = "Checked item";
    std::string m_payload; // what Serialize writes

    afx_msg void OnRoute(UINT nID);
    afx_msg void OnTestDisabled();
    afx_msg void OnUpdateTestDisabled(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTestChecked(CCmdUI* pCmdUI);
    afx_msg void OnTestToggle();
    afx_msg void OnUpdateTestToggle(CCmdUI* pCmdUI);
    afx_msg void OnTestThrow();
    afx_msg void OnEditUndo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

struct MouseEvent {
    std::string kind;
    UINT nFlags;
    CPoint point;
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)

public:
    CTestDoc* GetDocument() const { return static_cast<CTestDoc*>(CView::GetDocument()); }
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    int m_nDraws = 0;
    UINT m_nMaxPage = 0; // the page count OnPreparePrinting sets; 0 = none
    BOOL m_bLastDrawPrinting = FALSE;
    // Set by a test to draw something on screen.
    std::function<void(CDC*)> m_draw;
    std::vector<MouseEvent> m_mouse;

    afx_msg void OnRoute(UINT nID);

    DECLARE_MESSAGE_MAP()
};

class CTestChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestChildFrame)

public:
    afx_msg void OnRoute(UINT nID);

    DECLARE_MESSAGE_MAP()
};

// Creates a frame's toolbar and status bar the way the programs do.
BOOL CreateTestBars(CFrameWnd* pFrame, CToolBar& toolBar, CStatusBar& statusBar);

class CTestMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CTestMainFrame)

public:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    afx_msg void OnRoute(UINT nID);

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

    DECLARE_MESSAGE_MAP()
};

class CTestSdiFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestSdiFrame)

public:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    afx_msg void OnRoute(UINT nID);

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

    DECLARE_MESSAGE_MAP()
};

class CTestApp : public CWinApp {
public:
    // Sets up as QuilloMDI does: the MDI template and main frame.
    BOOL InitMdi();
    // Sets up as Quillo does: the SDI template, whose first document makes
    // the main frame.
    BOOL InitSdi();

    CTestMainFrame* MainFrame() const { return static_cast<CTestMainFrame*>(m_pMainWnd); }

    afx_msg void OnRoute(UINT nID);

    DECLARE_MESSAGE_MAP()
};
