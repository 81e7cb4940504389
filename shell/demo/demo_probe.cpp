#include "shell/demo/demo_probe.h"

#include "platform/framework/frame_wnd.h"
#include "platform/framework/menu.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/status_bar.h"
#include "tests/driver/program_driver.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenu* EditMenu() {
    for (QAction* top : MainWindow()->menuBar()->actions())
        if (top->isVisible() && top->text() == "&Edit")
            return top->menu();
    return nullptr;
}

// Opening a menu is what updates its items.
QString ItemText(QMenu* menu, UINT nID) {
    for (QAction* item : menu->actions())
        if (AfxActionCommandId(item) == nID)
            return item->text().replace('\t', "  ");
    return "(none)";
}

} // namespace

QString StateLine() {
    WaitIdle();
    auto* status = static_cast<CStatusBar*>(MainFrame()->GetControlBar(AFX_IDW_STATUS_BAR));
    const QString pane = status->GetPaneText(0).ToQString();
    QMenu* edit = EditMenu();
    edit->popup(MainWindow()->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    edit->hide();
    return QString("status \"%1\"; Edit: \"%2\", \"%3\"")
        .arg(pane, ItemText(edit, ID_EDIT_UNDO), ItemText(edit, ID_EDIT_REDO));
}
