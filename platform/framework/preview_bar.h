// CPreviewBar: the print preview's toolbar, a row of buttons named by their
// text (Print..., Next Page, Prev Page, Two Page, Zoom In, Zoom Out, Close)
// at the top of the frame. It updates in idle time like any bar; the
// handler of the page button names it "Two Page" or "One Page".
#pragma once

#include "platform/framework/control_bar.h"

class CPreviewBar : public CControlBar {
    DECLARE_DYNAMIC(CPreviewBar)

public:
    // Adds the bar, shown, to pFrame's top edge; FALSE when pFrame has no
    // main window or the bar exists already.
    BOOL Create(CFrameWnd* pFrame);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
};
