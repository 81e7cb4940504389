/*
 * Reads the frame's message pane and the Undo and Redo texts into one line.
 */
#include "shell/demo/demo_probe.h"

#include "platform/framework/frame_wnd.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/status_bar.h"
#include "driver/program_driver.h"

#include <QAction>
#include <QMenu>

namespace {

// The item's text as the opened menu shows it, its tab spelled out.
QString ItemText(QMenu* menu, UINT nID) {
    // The tab is replaced in a copy, so the menu keeps its own text.
    QAction* item = MenuAction(menu, nID);
    return item ? item->text().replace('\t', "  ") : QString("(none)");
}

} // namespace

QString StateLine() {
    // Must come before the pane is read, because idle processing sends its text.
    WaitIdle();
    auto* status = static_cast<CStatusBar*>(MainFrame()->GetControlBar(AFX_IDW_STATUS_BAR));
    const QString pane = status->GetPaneText(0).ToQString();
    QMenu* edit = MenuBarPopup("&Edit");
    OpenPopup(edit);
    return QString("status \"%1\"; Edit: \"%2\", \"%3\"")
        .arg(pane, ItemText(edit, ID_EDIT_UNDO), ItemText(edit, ID_EDIT_REDO));
}
