/*
 * Builds the frame's bars in order, stopping with -1 at the first failure.
 */
#include "shell/main_frame_bars.h"

#include "platform/framework/standard_ids.h"
#include "shell/resource_ids.h"

namespace {

// Order here is pane order: index 0 is the message pane, which the demo reads.
const UINT kIndicators[] = {
    ID_SEPARATOR, // the message pane
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

} // namespace

int CreateMainFrameBars(CFrameWnd* frame, CToolBar& toolBar, CStatusBar& statusBar,
                        CHistoryDock& history) {
    // The toolbar's window must exist before its resource is loaded into it.
    if (!toolBar.CreateEx(frame, TBSTYLE_FLAT,
                          WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                              CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                          CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !toolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!statusBar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !statusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(UINT)))
        return -1;
    // Bar and frame must both allow docking before the bar is docked.
    toolBar.EnableDocking(CBRS_ALIGN_ANY);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&toolBar);
    history.Create(frame);
    return 0;
}
