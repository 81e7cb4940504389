/*
 * Adds the toolbar and status bar once the base class has created the frame.
 */
#include "shell/sdi/main_frame.h"

#include "shell/main_frame_bars.h"

// The document template creates this frame from its runtime class, which requires DYNCREATE.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    return CFrameWnd::PreCreateWindow(cs) ? TRUE : FALSE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    return CreateMainFrameBars(this, m_wndToolBar, m_wndStatusBar);
}
