/*
 * Turns a toolbar resource into a row of Qt actions that send commands to the frame. CreateEx
 * makes and places the bar, and LoadToolBar then adds the buttons, storing the command id in the
 * action's data. A click sends WM_COMMAND to the frame; with CBRS_FLYBY, hovering shows a prompt
 * there and PromptEnd clears it. OnUpdateCmdUI reads the ids back through GetItemID and lets the
 * target's handlers set the buttons' state.
 */
#include "platform/framework/toolbar.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/menu.h"
#include "platform/framework/resources.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>

#include <cstring>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// Ends a button's prompt when the pointer leaves the button.
class PromptEnd : public QObject {
public:
    PromptEnd(QWidget* frame, QObject* parent) : QObject(parent), m_frame(frame) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Leave && m_frame) {
            if (CWnd* f = CWnd::FromHandle(m_frame))
                static_cast<CFrameWnd*>(f)->EndPrompt();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Becomes null when the frame's widget is destroyed, so a late Leave event does nothing.
    QPointer<QWidget> m_frame;
};

} // namespace

QString AfxCommandTooltip(UINT nID) {
    LPCTSTR text = AfxFindString(nID);
    // "Insert Clipboard contents\nPaste" gives "Paste"; "CAP" has no line feed and gives an empty
    // string, as does an id without a string.
    const char* newline = text ? std::strchr(text, '\n') : nullptr;
    return newline ? QString::fromUtf8(newline + 1) : QString();
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID) {
    auto* pFrame = static_cast<CFrameWnd*>(pParentWnd);
    QMainWindow* pMain = pFrame ? pFrame->GetMainWindow() : nullptr;
    if (!pMain || m_hWnd)
        return FALSE;
    auto* bar = new QToolBar(pMain);
    // QMainWindow tells toolbars apart by object name when it saves their state; id 59392 gives
    // "toolbar59392".
    bar->setObjectName(QStringLiteral("toolbar%1").arg(nID));
    // Fixed in place until docking is enabled.
    bar->setMovable(false);
    bar->setFloatable(false);
    AttachToFrame(bar, nID, pFrame, dwStyle);
    pMain->addToolBar(Qt::TopToolBarArea, bar);
    pFrame->DockControlBar(this);
    bar->setVisible(dwStyle & WS_VISIBLE);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    auto* bar = qobject_cast<QToolBar*>(m_hWnd);
    const ToolbarResource* res = AfxFindToolbar(nIDResource);
    if (!bar || !res)
        return FALSE;
    bar->setIconSize(QSize(res->buttonWidth, res->buttonHeight));
    QPointer<QWidget> frame = m_pDockSite->m_hWnd;
    // One filter serves the whole bar and is deleted with it, its parent.
    auto* promptEnd = new PromptEnd(frame, bar);
    for (const ToolbarButton& button : res->buttons) {
        if (button.id == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        const UINT nID = button.id;
        QAction* pAction = bar->addAction(QIcon(QString::fromUtf8(button.image)), QString());
        pAction->setData(nID);
        // The style bits are read while the buttons are made, so they must be set before
        // LoadToolBar.
        if (m_dwStyle & CBRS_TOOLTIPS)
            pAction->setToolTip(AfxCommandTooltip(nID));
        // The lambda holds its own QPointer, so a click after the frame is gone sends nothing.
        QObject::connect(pAction, &QAction::triggered, pAction, [frame, nID] {
            if (CWnd* f = frame ? CWnd::FromHandle(frame) : nullptr)
                f->SendMessage(WM_COMMAND, nID);
        });
        if (m_dwStyle & CBRS_FLYBY) {
            QObject::connect(pAction, &QAction::hovered, pAction, [frame, nID] {
                if (CWnd* f = frame ? CWnd::FromHandle(frame) : nullptr)
                    static_cast<CFrameWnd*>(f)->ShowPrompt(nID);
            });
            // QAction reports hovering but not leaving, so the button widget itself is watched.
            bar->widgetForAction(pAction)->installEventFilter(promptEnd);
        }
    }
    return TRUE;
}

void CToolBar::OnDockingChanged() {
    auto* bar = qobject_cast<QToolBar*>(m_hWnd);
    if (!bar)
        return;
    // With no sides the bar is fixed in place. With CBRS_ALIGN_TOP and CBRS_ALIGN_BOTTOM it can be
    // dragged to those two areas or float.
    const DWORD sides = GetDockingSides();
    Qt::ToolBarAreas areas;
    if (sides & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (sides & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    if (sides & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (sides & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    bar->setAllowedAreas(areas);
    bar->setMovable(sides != 0);
    bar->setFloatable(sides != 0);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    for (int i = 0; i < GetCount(); ++i) {
        // A button ignores SetText.
        CActionCmdUI state;
        state.m_nID = GetItemID(i);
        // Separators got no data in LoadToolBar; this test relies on GetItemID giving 0 for them.
        if (state.m_nID == ID_SEPARATOR)
            continue;
        state.m_nIndex = UINT(i);
        state.m_pAction = GetButtonAction(i);
        state.m_pOther = this;
        // Disabled, a button is drawn flat: a check it kept from before
        // (its handler gone with the last document) would show it pressed.
        if (!state.DoUpdate(pTarget, bDisableIfNoHndler))
            state.m_pAction->setChecked(false);
    }
}

// Separators count too, as Qt keeps them as actions: two buttons with a gap between them give 3.
int CToolBar::GetCount() const {
    return m_hWnd ? int(m_hWnd->actions().size()) : 0;
}

UINT CToolBar::GetItemID(int nIndex) const {
    return AfxActionCommandId(GetButtonAction(nIndex));
}

// Needs a created bar and an index from 0 to GetCount() - 1.
QAction* CToolBar::GetButtonAction(int nIndex) const {
    return m_hWnd->actions().at(nIndex);
}
