/*
 * Starts a program inside this process and reaches its windows through the framework's global
 * application and main window. The lookups build on one another, from main frame to active frame,
 * view and document, and pass a null along. The menu helpers and SendCommand need a main window to
 * exist.
 */
#include "driver/program_driver.h"

#include "engine/txn_guard.h"
#include "platform/framework/app.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/menu.h"
#include "platform/framework/resources.h"
#include "view/quillo_view.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

BOOL InitProgram(char* program, const AfxResources* resources) {
    AfxSetResources(resources);
    char* argv[] = {program, nullptr};
    return AfxWinInit(1, argv);
}

BOOL StartProgram() {
    return AfxGetApp()->InitInstance();
}

CFrameWnd* MainFrame() {
    // The cast is unchecked: the main window has to be a frame window.
    return static_cast<CFrameWnd*>(AfxGetMainWnd());
}

QMainWindow* MainWindow() {
    CFrameWnd* frame = MainFrame();
    return frame ? frame->GetMainWindow() : nullptr;
}

CQuilloView* ActiveView() {
    CFrameWnd* main = MainFrame();
    CFrameWnd* frame = main ? main->GetActiveFrame() : nullptr;
    // A view of another class gives null here, and so does an absent one.
    return frame ? dynamic_cast<CQuilloView*>(frame->GetActiveView()) : nullptr;
}

CQuilloDoc* ActiveDoc() {
    CQuilloView* view = ActiveView();
    return view ? view->GetDocument() : nullptr;
}

void SendCommand(UINT nID) {
    RunOrDie([nID] { MainFrame()->SendMessage(WM_COMMAND, nID); });
}

QMenu* MenuBarPopup(const QString& title) {
    // The text is compared with its ampersand, so "Edit" does not match "&Edit".
    for (QAction* top : MainWindow()->menuBar()->actions())
        if (top->isVisible() && top->text() == title)
            return top->menu();
    return nullptr;
}

void OpenPopup(QMenu* popup) {
    // popup() returns at once, unlike exec(), so the menu can be hidden again right here.
    popup->popup(MainWindow()->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    popup->hide();
}

QAction* MenuAction(QMenu* popup, UINT nID) {
    for (QAction* item : popup->actions())
        if (!item->isSeparator() && AfxActionCommandId(item) == nID)
            return item;
    return nullptr;
}

void WaitIdle() {
    // Idle time comes only when the loop really waits, which processEvents
    // and qWait never do.
    QEventLoop loop;
    // Started before exec(), which blocks until the timer ends it, about 30 ms later.
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}
