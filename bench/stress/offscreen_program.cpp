#include "bench/stress/offscreen_program.h"

#include "platform/framework/app.h"
#include "platform/framework/frame_wnd.h"
#include "shell/program_resources.h"
#include "shell/quillo_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>

CQuilloApp theApp;

namespace {

int64_t g_capturedPages = 0;
double g_filterSeconds = 0;
CaptureTap g_tap;

void UseScratchHome() {
    // Lives as long as the process; removed at its normal end.
    static QTemporaryDir home;
    const QString root = home.path();
    for (const char* sub : {"config", "data", "runtime"})
        QDir(root).mkpath(sub);
    QFile::setPermissions(root + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + "/data").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

CFrameWnd* MainFrame() {
    return static_cast<CFrameWnd*>(theApp.m_pMainWnd);
}

// Maximizes the document's child frame and grows the main window until the
// view's client area has the size asked for.
void SizeView(QSize clientSize) {
    QMainWindow* window = MainFrame()->GetMainWindow();
    QWidget* view = ActiveView()->m_hWnd;
    for (QWidget* w = view; w; w = w->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(w))
            child->showMaximized();
    for (int attempt = 0; attempt < 3 && view->size() != clientSize; ++attempt) {
        window->resize(window->size() + clientSize - view->size());
        QCoreApplication::processEvents();
    }
}

} // namespace

bool StartProgram(char* program, QSize clientSize) {
    UseScratchHome();
    AfxSetResources(ProgramResources());
    char* argv[] = {program, nullptr};
    // The program gets no arguments: it starts with one new document.
    if (!AfxWinInit(1, argv) || !theApp.InitInstance() || !ActiveView())
        return false;
    SizeView(clientSize);
    return ActiveView()->m_hWnd->size() == clientSize;
}

CQuilloView* ActiveView() {
    CFrameWnd* frame = MainFrame()->GetActiveFrame();
    return frame ? dynamic_cast<CQuilloView*>(frame->GetActiveView()) : nullptr;
}

CQuilloDoc* ActiveDoc() {
    return ActiveView()->GetDocument();
}

void Guarded(const std::function<void()>& body) {
    SehGuard(body, [](EXCEPTION_POINTERS* info) {
        const auto start = std::chrono::steady_clock::now();
        const int answer = TxnFaultFilter(info);
        if (answer == EXCEPTION_CONTINUE_EXECUTION) {
            ++g_capturedPages;
            g_filterSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (g_tap) {
                const uintptr_t address = info->ExceptionRecord->ExceptionInformation[1];
                g_tap(TxnOpenNumber(ActiveDoc()->m_store), address & ~uintptr_t(4095));
            }
        }
        return answer;
    });
}

int64_t CapturedPages() {
    return g_capturedPages;
}

double SecondsInFaultFilter() {
    return g_filterSeconds;
}

void SetCaptureTap(CaptureTap tap) {
    g_tap = std::move(tap);
}

void SendCommand(UINT nID) {
    Guarded([nID] { MainFrame()->SendMessage(WM_COMMAND, nID); });
}

void NewDrawing() {
    Guarded([] { ActiveDoc()->OnNewDocument(); });
}
