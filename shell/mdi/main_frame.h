// The main frame of QuilloMDI: document frames live inside it.
#pragma once

#include "platform/framework/mdi.h"
#include "platform/framework/status_bar.h"
#include "platform/framework/toolbar.h"
#include "shell/main_frame_bars.h"

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)

public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The framework's idle updates, then the History panel's.
    void OnIdleUpdateCmdUI() override;

protected:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CHistoryDock m_wndHistory;

    // WM_CREATE reaches this override directly; View > History comes
    // through the command table.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    afx_msg void OnViewHistory();
    afx_msg void OnUpdateViewHistory(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
