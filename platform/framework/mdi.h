// The multiple-document frames: CMDIFrameWnd holds the documents' child
// frames (CMDIChildWnd) in its client area and shows the active child's
// menu, or its own while no child is open.
#pragma once

#include "platform/framework/frame_wnd.h"

class QMdiArea;

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)

public:
    CMDIFrameWnd();

    // The title names the application first, then the active document.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    CMDIChildWnd* MDIGetActive() const;
    void MDIActivate(CWnd* pWndActivate);
    QMdiArea* GetMdiArea() const { return m_pMdiArea; }

    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnIdleUpdateCmdUI() override;
    // The menu of the active child, or the frame's own with none.
    virtual void OnUpdateFrameMenu();

protected:
    QMdiArea* m_pMdiArea = nullptr;

private:
    friend class CMDIChildWnd;
    void OnChildActivated();
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)

public:
    // pParentWnd defaults to the application's main window, the MDI frame.
    BOOL LoadFrame(UINT nIDResource,
                   DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW |
                                          FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void MDIActivate();
    // The menu the MDI frame shows while this child is active; 0 = its own.
    UINT GetSharedMenuId() const { return m_nIDSharedMenu; }

protected:
    HWND CreateFrameWidget(const CREATESTRUCT& cs, CWnd* pParentWnd) override;
    void SetPaneWidget(HWND hPane) override;
    void LoadFrameResources(UINT nIDResource) override;
    afx_msg void OnDestroy() override;

private:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
    UINT m_nIDSharedMenu = 0;
};
