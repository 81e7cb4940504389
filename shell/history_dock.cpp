#include "shell/history_dock.h"

#include <QMainWindow>

#include "platform/framework/app.h"
#include "platform/framework/cmd_ui.h"
#include "view/history_panel.h"

namespace {

constexpr LPCTSTR kSection = "Settings";
constexpr LPCTSTR kEntry = "History";

} // namespace

void CHistoryDock::Create(CFrameWnd* pFrame) {
    QMainWindow* window = pFrame->GetMainWindow();
    m_pPanel = new HistoryPanel(window);
    // Shown and hidden from the View menu only, as the bars are: a close
    // button of its own would leave the profile behind.
    m_pPanel->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    window->addDockWidget(Qt::RightDockWidgetArea, m_pPanel);
    m_pPanel->setVisible(AfxGetApp()->GetProfileInt(kSection, kEntry, 0) != 0);
}

void CHistoryDock::OnViewHistory() {
    Show(!m_pPanel->isVisible());
}

void CHistoryDock::OnUpdateViewHistory(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pPanel && m_pPanel->isVisible());
}

void CHistoryDock::Show(bool show) {
    m_pPanel->setVisible(show);
    AfxGetApp()->WriteProfileInt(kSection, kEntry, show ? 1 : 0);
}
