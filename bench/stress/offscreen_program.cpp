/*
 * Brings the application up in-process on a scratch home, then corrects the main window's size
 * until the view has exactly the client area asked for.
 */
#include "bench/stress/offscreen_program.h"

#include "platform/framework/frame_wnd.h"
#include "shell/mdi/quillo_mdi_app.h"
#include "driver/program_home.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QWidget>

CQuilloMdiApp theApp;

namespace {

// Maximizes the document's child frame and grows the main window until the
// view's client area has the size asked for.
void SizeView(QSize clientSize) {
    QMainWindow* window = MainWindow();
    QWidget* view = ActiveView()->m_hWnd;
    for (QWidget* w = view; w; w = w->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(w))
            child->showMaximized();
    // Each pass adds what is still missing: a view 1000 wide with 1100 asked for widens the window
    // by 100. Events run before the next comparison so that the layout can settle, and the count
    // ends the loop when the size can't be reached.
    for (int attempt = 0; attempt < 3 && view->size() != clientSize; ++attempt) {
        window->resize(window->size() + clientSize - view->size());
        QCoreApplication::processEvents();
    }
}

} // namespace

bool StartWithViewSize(char* program, QSize clientSize) {
    UseScratchHome();
    if (!InitProgram(program, theApp.Resources()) || !StartProgram() || !ActiveView())
        return false;
    SizeView(clientSize);
    return ActiveView()->m_hWnd->size() == clientSize;
}

void NewDrawing() {
    RunOrDie([] { ActiveDoc()->OnNewDocument(); });
}
