// CFrameWnd: a main or document frame with its menu, accelerators, control
// bars and the active view; commands are routed from here.
#pragma once

#include "platform/framework/standard_ids.h"
#include "platform/framework/wnd.h"

#include <map>
#include <vector>

class CControlBar;
class CDocTemplate;
class CDocument;
class CPreviewView;
class CView;
class QMainWindow;
class QMenu;

// What a template hands a new frame: the document and the view class.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    class CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window from resource nIDResource: its menu, accelerator
    // table, icon and title (the string's first line). The frame object
    // stays the caller's when this fails.
    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // WM_CLOSE. The main window asks every document to save, closes them
    // all and goes, which ends the program. Another frame closes its
    // document when it is the document's last frame, which takes the frame
    // along, and is otherwise destroyed alone.
    afx_msg void OnClose() override;
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    // Views and documents.
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CFrameWnd* AsFrameWnd() override { return this; }
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

    // The status bar's message pane. While a prompt is showing (a menu item
    // or toolbar button under the pointer) other text waits for it to end.
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    virtual CWnd* GetMessageBar();
    void ShowPrompt(UINT nID);
    void EndPrompt();
    // The first line of string nID.
    static CString GetMessageString(UINT nID);

    // Control bars.
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID);

    // While a print preview shows over the client area (CPreviewView),
    // commands go to it first, then to this frame and the application: the
    // views and documents get none.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL IsInPreviewMode() const { return m_pPreviewView != nullptr; }

    // Idle processing: control bars, title and menu.
    virtual void OnIdleUpdateCmdUI();
    // Files dropped on the window (DragAcceptFiles) are opened.
    virtual void OnDropFiles(const std::vector<CString>& files);

    QMainWindow* GetMainWindow() const;
    UINT GetMenuId() const { return m_nIDMenuShown; }

    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    DWORD m_dwStyle = 0;

protected:
    BOOL m_bInLoadFrame = FALSE;

    void PostNcDestroy() override;
    // The frame's window, hidden, at the place and size cs asks for; a child
    // frame of an MDI frame is a subwindow.
    virtual HWND CreateFrameWidget(const CREATESTRUCT& cs, CWnd* pParentWnd);
    // Puts a view's window into the frame's client area.
    virtual void SetPaneWidget(HWND hPane);
    // Shows menu nIDMenu in the frame's menu bar.
    void ShowMenu(UINT nIDMenu);
    // Menu, accelerators and icon of resource nIDResource, for a top-level frame.
    virtual void LoadFrameResources(UINT nIDResource);
    void LoadAccelTable(UINT nIDResource);

    DECLARE_MESSAGE_MAP()

    UINT m_nIDHelp = 0; // the resource the frame was loaded from
    CString m_strTitle;
    CView* m_pViewActive = nullptr;

private:
    friend class CControlBar;
    friend class CPreviewView;
    CPreviewView* m_pPreviewView = nullptr;
    std::vector<CControlBar*> m_listControlBars;
    DWORD m_dwDockStyle = 0;
    BOOL m_bPromptShowing = FALSE;
    CString m_strLastTitle;
    UINT m_nIDMenuShown = 0;
    std::map<UINT, std::vector<QMenu*>> m_menus; // popups per menu resource, built once
};
