// The History panel of either program's main frame: docked at the right,
// shown and hidden from View > History with the check mark following, the
// choice kept in the profile, listing the active document's history.
#pragma once

#include "platform/framework/frame_wnd.h"

class CCmdUI;
class HistoryPanel;

class CHistoryDock {
public:
    // Creates the panel in the frame's window, shown when the profile says
    // it was last time.
    void Create(CFrameWnd* pFrame);

    void OnViewHistory();
    void OnUpdateViewHistory(CCmdUI* pCmdUI);

    HistoryPanel* Panel() const { return m_pPanel; }

private:
    void Show(bool show);

    HistoryPanel* m_pPanel = nullptr;
};
