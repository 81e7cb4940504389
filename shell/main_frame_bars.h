// The toolbar, status bar and History panel of either program's main frame.
#pragma once

#include "platform/framework/frame_wnd.h"
#include "platform/framework/status_bar.h"
#include "platform/framework/toolbar.h"
#include "shell/history_dock.h"

// Creates both bars in frame and docks the toolbar at the top, then the
// History panel; -1 when a bar cannot be made, which fails the frame's
// creation.
int CreateMainFrameBars(CFrameWnd* frame, CToolBar& toolBar, CStatusBar& statusBar,
                        CHistoryDock& history);
