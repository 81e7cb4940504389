#include "shell/history_dock.h"

#include <QMainWindow>

#include "drawing/quillo_doc.h"
#include "platform/framework/app.h"
#include "platform/framework/cmd_ui.h"
#include "view/history_model.h"
#include "view/history_panel.h"
#include "view/quillo_view.h"

namespace {

constexpr LPCTSTR kSection = "Settings";
constexpr LPCTSTR kEntry = "History";

// The drawing view of the active document frame, if there is one.
CQuilloView* ActiveDrawingView(CFrameWnd* pFrame) {
    CFrameWnd* pActive = pFrame->GetActiveFrame();
    CView* pView = pActive ? pActive->GetActiveView() : nullptr;
    return pView && pView->IsKindOf(RUNTIME_CLASS(CQuilloView)) ? static_cast<CQuilloView*>(pView)
                                                                : nullptr;
}

} // namespace

void CHistoryDock::Create(CFrameWnd* pFrame) {
    m_pFrame = pFrame;
    QMainWindow* window = pFrame->GetMainWindow();
    m_pPanel = new HistoryPanel(window);
    // Shown and hidden from the View menu only, as the bars are: a close
    // button of its own would leave the profile behind.
    m_pPanel->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_pPanel->SetJumpHandler([this](int steps) { Walk(steps); });
    window->addDockWidget(Qt::RightDockWidgetArea, m_pPanel);
    m_pPanel->setVisible(AfxGetApp()->GetProfileInt(kSection, kEntry, 0) != 0);
}

void CHistoryDock::OnViewHistory() {
    Show(!m_pPanel->isVisible());
}

void CHistoryDock::OnUpdateViewHistory(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pPanel && m_pPanel->isVisible());
}

void CHistoryDock::OnIdle() {
    if (m_pPanel && m_pPanel->isVisible())
        ShowRowsOf(ActiveDrawingView(m_pFrame));
}

// Only the view shown keeps rows, so a hidden panel costs the drawings
// nothing and a view shown again lists its history afresh.
void CHistoryDock::ShowRowsOf(CQuilloView* pView) {
    CQuilloView* pShown = m_shownWindow ? m_pShownView : nullptr;
    if (pShown && pShown != pView)
        pShown->ReleaseHistory();
    m_pShownView = pView;
    m_shownWindow = pView ? pView->m_hWnd : nullptr;
    HistoryModel* model = pView ? pView->History() : nullptr;
    m_pPanel->SetModel(model);
    if (model)
        model->RefreshOpenRow();
}

void CHistoryDock::Show(bool show) {
    m_pPanel->setVisible(show);
    AfxGetApp()->WriteProfileInt(kSection, kEntry, show ? 1 : 0);
    ShowRowsOf(show ? ActiveDrawingView(m_pFrame) : nullptr);
}

// The rows shown are the active view's, whose document walks.
void CHistoryDock::Walk(int steps) {
    CQuilloView* pView = ActiveDrawingView(m_pFrame);
    if (pView && pView->History() == m_pPanel->Model())
        pView->GetDocument()->WalkHistory(steps);
}
