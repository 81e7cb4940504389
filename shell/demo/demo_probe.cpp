#include "shell/demo/demo_probe.h"

#include "drawing/doc_command_ids.h"
#include "drawing/quillo_doc.h"
#include "platform/framework/app.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/menu.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/status_bar.h"
#include "view/quillo_view.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

QMenu* EditMenu() {
    for (QAction* top : MainFrame()->GetMainWindow()->menuBar()->actions())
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

// Idle time comes only when the loop really waits.
void WaitIdle() {
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

CFrameWnd* MainFrame() {
    return static_cast<CFrameWnd*>(AfxGetMainWnd());
}

CQuilloView* ActiveView() {
    return static_cast<CQuilloView*>(MainFrame()->GetActiveFrame()->GetActiveView());
}

CQuilloDoc* ActiveDoc() {
    return ActiveView()->GetDocument();
}

QString StateLine() {
    WaitIdle();
    auto* status = static_cast<CStatusBar*>(MainFrame()->GetControlBar(AFX_IDW_STATUS_BAR));
    const QString pane = status->GetPaneText(0).ToQString();
    QMenu* edit = EditMenu();
    edit->popup(MainFrame()->GetMainWindow()->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    edit->hide();
    return QString("status \"%1\"; Edit: \"%2\", \"%3\"")
        .arg(pane, ItemText(edit, ID_EDIT_UNDO), ItemText(edit, ID_EDIT_REDO));
}

void AnswerModal(const std::function<void()>& open,
                 const std::function<bool(QWidget*)>& answer) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && answer(modal))
            poll.stop();
    });
    poll.start(20);
    open();
}
