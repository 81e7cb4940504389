/*
 * Reads and drives the main frame's menus, accelerators, toolbar and status bar through the Qt
 * objects beneath the framework's classes. Each call looks its objects up afresh, so nothing goes
 * stale between calls. Toolbar buttons are found by command id, and hovering builds on that
 * lookup. Moving the pointer is followed by a round of event processing, so the queued events are
 * handled before the helper returns.
 */
#include "tests/shell/ui_probe.h"

#include "platform/framework/frame_wnd.h"
#include "platform/framework/menu.h"
#include "platform/framework/status_bar.h"
#include "platform/framework/toolbar.h"
#include "tests/shell/started_app.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>
#include <QToolBar>

// Makes a failed comparison readable: a popup Edit with one checked item prints as Edit { 5 "Copy"
// checked; }.
std::ostream& operator<<(std::ostream& out, const MenuPopup& popup) {
    out << popup.title.toStdString() << " {";
    for (const MenuEntry& e : popup.items)
        out << " " << e.id << " \"" << e.text.toStdString() << "\"" << (e.checked ? " checked" : "")
            << ";";
    return out << " }";
}

std::vector<MenuPopup> ReadMenuBar() {
    std::vector<MenuPopup> popups;
    for (QAction* top : MainWindow()->menuBar()->actions()) {
        if (!top->isVisible() || !top->menu())
            continue;
        // Opening runs the update handlers, as the user would see the items.
        OpenPopup(top->menu());
        MenuPopup popup{top->text(), {}};
        for (QAction* item : top->menu()->actions()) {
            if (item->isSeparator())
                popup.items.push_back(Separator());
            else
                popup.items.push_back({AfxActionCommandId(item), item->text(), item->isChecked()});
        }
        popups.push_back(popup);
    }
    return popups;
}

std::vector<QKeySequence> FrameKeys() {
    std::vector<QKeySequence> keys;
    // The accelerators are the frame window's own; the MDI client area has
    // its own key (Ctrl+F4).
    for (QShortcut* shortcut : MainWindow()->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
        keys.push_back(shortcut->key());
    return keys;
}

CToolBar* MainToolBar() {
    return static_cast<CToolBar*>(MainFrame()->GetControlBar(AFX_IDW_TOOLBAR));
}

CStatusBar* MainStatusBar() {
    return static_cast<CStatusBar*>(MainFrame()->GetControlBar(AFX_IDW_STATUS_BAR));
}

// Item positions and button positions are the same index here. An id that is not on the bar gives
// null, so callers that dereference the result must pass a button's id.
QAction* ToolbarAction(UINT nID) {
    CToolBar* bar = MainToolBar();
    for (int i = 0; i < bar->GetCount(); ++i)
        if (bar->GetItemID(i) == nID)
            return bar->GetButtonAction(i);
    return nullptr;
}

void HoverToolbarButton(UINT nID) {
    auto* bar = static_cast<QToolBar*>(MainToolBar()->m_hWnd);
    QWidget* button = bar->widgetForAction(ToolbarAction(nID));
    QTest::mouseMove(button, button->rect().center());
    QApplication::processEvents();
}

void LeaveToolbar() {
    // The status bar lies outside the toolbar, so its centre is a spot where no button is hovered.
    QWidget* elsewhere = MainStatusBar()->m_hWnd;
    QTest::mouseMove(elsewhere, elsewhere->rect().center());
    QApplication::processEvents();
}
