// The main frame of Quillo, which is also the frame of its one document.
#pragma once

#include "platform/framework/frame_wnd.h"
#include "platform/framework/status_bar.h"
#include "platform/framework/toolbar.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

    // WM_CREATE, the one message the frame handles itself; it reaches this
    // override directly, so the frame needs no command table.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
};
