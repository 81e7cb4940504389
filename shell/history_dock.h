// The History panel of either program's main frame: docked at the right,
// shown and hidden from View > History with the check mark following, the
// choice kept in the profile, listing the active document's history; a
// click on a row walks the document's history there.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/framework/frame_wnd.h"

class CCmdUI;
class CQuilloView;
class HistoryPanel;

class CHistoryDock {
public:
    // Creates the panel in the frame's window, shown when the profile says
    // it was last time.
    void Create(CFrameWnd* pFrame);

    void OnViewHistory();
    void OnUpdateViewHistory(CCmdUI* pCmdUI);
    // Idle time: while shown, the panel lists the active document's
    // history, the open transaction as it stands.
    void OnIdle();

    HistoryPanel* Panel() const { return m_pPanel; }

private:
    void Show(bool show);
    void ShowRowsOf(CQuilloView* pView);
    void Walk(int steps);

    CFrameWnd* m_pFrame = nullptr;
    HistoryPanel* m_pPanel = nullptr;
    // The view whose rows the panel shows, valid while its window lives.
    CQuilloView* m_pShownView = nullptr;
    QPointer<QWidget> m_shownWindow;
};
