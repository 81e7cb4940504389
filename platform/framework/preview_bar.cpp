/*
 * Builds the preview's button row and keeps it current. Create stores each command id in its
 * action's data; a click sends that id to the frame as WM_COMMAND, and OnUpdateCmdUI reads it back
 * to have the command target set the button's state and text. Both directions depend on the id,
 * not on the button's label.
 */
#include "platform/framework/preview_bar.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/menu.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/toolbar.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>

IMPLEMENT_DYNAMIC(CPreviewBar, CControlBar)

namespace {

struct Button {
    UINT nID;
    const char* text;
};

// The buttons are added in this order. The texts are the initial ones; SetText can replace them
// later.
const Button kButtons[] = {
    {AFX_ID_PREVIEW_PRINT, "Print..."}, {AFX_ID_PREVIEW_NEXT, "Next Page"},
    {AFX_ID_PREVIEW_PREV, "Prev Page"}, {AFX_ID_PREVIEW_NUMPAGE, "Two Page"},
    {AFX_ID_PREVIEW_ZOOMIN, "Zoom In"}, {AFX_ID_PREVIEW_ZOOMOUT, "Zoom Out"},
    {AFX_ID_PREVIEW_CLOSE, "Close"},
};

// A button shows its state and takes the text its handler gives it.
class CPreviewCmdUI : public CActionCmdUI {
public:
    void SetText(LPCTSTR lpszText) override {
        const QString text = QString::fromUtf8(lpszText ? lpszText : "");
        if (m_pAction->text() != text)
            m_pAction->setText(text);
    }
};

} // namespace

BOOL CPreviewBar::Create(CFrameWnd* pFrame) {
    QMainWindow* pMain = pFrame ? pFrame->GetMainWindow() : nullptr;
    // A bar that already has a window is left as it is.
    if (!pMain || m_hWnd)
        return FALSE;
    auto* bar = new QToolBar(pMain);
    bar->setObjectName(QStringLiteral("previewBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AttachToFrame(bar, AFX_IDW_PREVIEW_BAR, pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP);
    // A guarded pointer: once the frame's window is gone it reads null, and a click does nothing.
    QPointer<QWidget> frame = pFrame->m_hWnd;
    for (const Button& button : kButtons) {
        QAction* pAction = bar->addAction(QString::fromUtf8(button.text));
        pAction->setData(button.nID);
        pAction->setToolTip(AfxCommandTooltip(button.nID));
        const UINT nID = button.nID;
        QObject::connect(pAction, &QAction::triggered, pAction, [frame, nID] {
            if (CWnd* f = frame ? CWnd::FromHandle(frame) : nullptr)
                f->SendMessage(WM_COMMAND, nID);
        });
    }
    pMain->addToolBar(Qt::TopToolBarArea, bar);
    bar->show();
    return TRUE;
}

// Call it after Create, as the actions come from the bar's window.
void CPreviewBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    const QList<QAction*> actions = m_hWnd->actions();
    for (int i = 0; i < actions.size(); ++i) {
        CPreviewCmdUI state;
        state.m_nID = AfxActionCommandId(actions[i]);
        // The place in the row, counted from 0: the Two Page button has 3.
        state.m_nIndex = UINT(i);
        state.m_pAction = actions[i];
        state.m_pOther = this;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
