/*
 * Ties the main frame's life to its toolbar, status bar and History panel: creation builds them,
 * idle time refreshes them, and View > History goes to the panel, which both acts on the command
 * and sets its menu state.
 */
#include "shell/mdi/main_frame.h"

#include "shell/main_frame_bars.h"
#include "shell/resource_ids.h"

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_VIEW_HISTORY, &CMainFrame::OnViewHistory)
    ON_UPDATE_COMMAND_UI(ID_VIEW_HISTORY, &CMainFrame::OnUpdateViewHistory)
END_MESSAGE_MAP()

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    return CMDIFrameWnd::PreCreateWindow(cs) ? TRUE : FALSE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The bars need the window that the base call has just made; their result becomes the frame's,
    // and -1 would make creation fail.
    return CreateMainFrameBars(this, m_wndToolBar, m_wndStatusBar, m_wndHistory);
}

void CMainFrame::OnIdleUpdateCmdUI() {
    CMDIFrameWnd::OnIdleUpdateCmdUI();
    m_wndHistory.OnIdle();
}

void CMainFrame::OnViewHistory() {
    m_wndHistory.OnViewHistory();
}

void CMainFrame::OnUpdateViewHistory(CCmdUI* pCmdUI) {
    m_wndHistory.OnUpdateViewHistory(pCmdUI);
}
