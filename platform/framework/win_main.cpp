// The entry point and the application's Qt side: event dispatch that
// delivers exceptions, idle processing, and the quit message.
#include "platform/framework/app.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/key_state.h"
#include "platform/framework/wnd.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>

#include <string>
#include <vector>

namespace {

class AfxApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        // A key from the window system reaches its window first, which
        // passes the same event on to the focus widget: counted once, there.
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (key && receiver->isWindowType())
            AfxTrackKeyEvent(static_cast<QKeyEvent*>(event));
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            AfxDeliverCurrentException();
        }
    }
};

// Idle time is the moment the loop is about to wait. Like Windows' menu
// and dialog loops, a modal dialog or an open menu holds it off.
void RunIdle() {
    static bool running = false;
    CWinApp* pApp = AfxGetApp();
    if (running || !pApp || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    running = true;
    try {
        for (LONG lCount = 0; pApp->OnIdle(lCount); ++lCount) {
        }
    } catch (...) {
        AfxDeliverCurrentException();
    }
    running = false;
}

int g_argc = 0;
std::vector<char*> g_argv;
bool g_bNoDisplay = false;

// No platform asked for (by QT_QPA_PLATFORM or -platform) and none of the
// window systems' displays named: Qt's default platform would end the
// program before it could say anything.
bool NoDisplay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "-platform")
            return false;
    }
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
           qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

BOOL AfxHasDisplay() {
    return !g_bNoDisplay;
}

void AfxPostQuitMessage(int nExitCode) {
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    pApp->m_nExitCode = nExitCode;
    // Only the application's own loop ends; a quit that arrives outside it
    // must not leave Qt refusing every later loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [nExitCode] {
            if (CWinApp* pApp = AfxGetApp(); pApp && pApp->m_bRunning)
                QCoreApplication::exit(nExitCode);
        },
        Qt::QueuedConnection);
}

BOOL AfxWinInit(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (!QCoreApplication::instance()) {
        // QApplication keeps argc and argv for its whole life.
        g_argc = argc;
        g_argv.assign(argv, argv + argc);
        g_argv.push_back(nullptr);
        auto* app = new AfxApplication(g_argc, g_argv.data());
        app->setQuitOnLastWindowClosed(false);
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, app, RunIdle);
        // Qt has taken its own options (-style, -platform, ...) out of argv;
        // what it leaves is the program's command line, kept as bytes so
        // that file names that are not UTF-8 stay as the system gave them.
        args.assign(g_argv.begin(), g_argv.begin() + g_argc);
    }
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return FALSE;
    pApp->m_args = std::move(args);
    pApp->InitNames();
    return TRUE;
}

int AfxWinMain(int argc, char** argv) {
    // Without a display the program still does what needs none (help,
    // registration, printing) and says on standard error what it cannot show.
    g_bNoDisplay = NoDisplay(argc, argv);
    if (g_bNoDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!AfxWinInit(argc, argv))
        return -1;
    CWinApp* pApp = AfxGetApp();
    if (!pApp->InitInstance()) {
        // What start-up opened goes before the program ends.
        pApp->CloseAllDocuments(TRUE);
        if (pApp->m_pMainWnd)
            pApp->m_pMainWnd->DestroyWindow();
        const int nExitCode = pApp->ExitInstance();
        return pApp->m_bCommandLineDone || nExitCode != 0 ? nExitCode : kAfxStartUpFailed;
    }
    return pApp->Run();
}
