/*
 * Adds the toolbar and status bar while the frame window is being created.
 */
#include "shell/mdi/main_frame.h"

#include "shell/main_frame_bars.h"

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    return CMDIFrameWnd::PreCreateWindow(cs) ? TRUE : FALSE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The base class goes first, since the bars become children of a working frame; -1 from either
    // step fails the creation.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    return CreateMainFrameBars(this, m_wndToolBar, m_wndStatusBar);
}
