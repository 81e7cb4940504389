// The program itself (QuilloMDI or Quillo, by what it is linked with) with
// commands that only its crash tests have. QUILLO_DRILL names what the
// started program does: each drill fails the way a bug in a command would.
//   stray-write          a command writes the drawing outside a transaction
//   engine-failure       a command makes the engine throw
//   start-up-stray-write the same write during start-up
//   captured-write       a command writes inside a transaction, then Exit
//   wait                 writes READY and waits in the message loop
// ExitInstance says on standard output that it ran.
#include "drawing/quillo_doc.h"
#include "engine/txn.h"
#include "platform/framework/app.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/standard_ids.h"
#include "shell/program_resources.h"
#include "shell/quillo_app.h"

#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT ID_DRILL_STRAY_WRITE = 0xE900;
constexpr UINT ID_DRILL_ENGINE_FAILURE = 0xE901;
constexpr UINT ID_DRILL_CAPTURED_WRITE = 0xE902;

bool Drill(const char* name) {
    const char* drill = std::getenv("QUILLO_DRILL");
    return drill && std::strcmp(drill, name) == 0;
}

CQuilloDoc* ActiveDrawing() {
    auto* frame = static_cast<CFrameWnd*>(AfxGetMainWnd());
    return static_cast<CQuilloDoc*>(frame->GetActiveFrame()->GetActiveDocument());
}

void PostCommand(UINT nID) {
    AfxGetMainWnd()->PostMessage(WM_COMMAND, nID);
}

} // namespace

// Kept out of line so that a debugger names it as the faulting function.
__attribute__((noinline)) void StrayWriteIntoDrawing(CQuilloDoc* doc) {
    *reinterpret_cast<volatile char*>(doc->m_root) = 1;
}

class CDrillApp : public CQuilloApp {
public:
    BOOL DoInitInstance() override {
        if (!CQuilloApp::DoInitInstance())
            return FALSE;
        if (Drill("start-up-stray-write"))
            StrayWriteIntoDrawing(ActiveDrawing());
        if (Drill("stray-write"))
            PostCommand(ID_DRILL_STRAY_WRITE);
        if (Drill("engine-failure"))
            PostCommand(ID_DRILL_ENGINE_FAILURE);
        if (Drill("captured-write")) {
            PostCommand(ID_DRILL_CAPTURED_WRITE);
            PostCommand(ID_APP_EXIT);
        }
        if (Drill("wait"))
            QTimer::singleShot(0, [] {
                QFile ready("READY");
                ready.open(QIODevice::WriteOnly);
            });
        return TRUE;
    }

    int ExitInstance() override {
        std::printf("ExitInstance ran\n");
        std::fflush(stdout);
        return CQuilloApp::ExitInstance();
    }

    afx_msg void OnStrayWrite() { StrayWriteIntoDrawing(ActiveDrawing()); }

    afx_msg void OnEngineFailure() {
        int notInAnyStore = 0;
        TxnFree(&notInAnyStore);
    }

    afx_msg void OnCapturedWrite() {
        CQuilloDoc* doc = ActiveDrawing();
        TxnBegin(doc->m_store);
        StrayWriteIntoDrawing(doc);
        TxnCancel(doc->m_store);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDrillApp, CQuilloApp)
ON_COMMAND(ID_DRILL_STRAY_WRITE, &CDrillApp::OnStrayWrite)
ON_COMMAND(ID_DRILL_ENGINE_FAILURE, &CDrillApp::OnEngineFailure)
ON_COMMAND(ID_DRILL_CAPTURED_WRITE, &CDrillApp::OnCapturedWrite)
END_MESSAGE_MAP()

CDrillApp theApp;

int main(int argc, char** argv) {
    AfxSetResources(ProgramResources());
    return AfxWinMain(argc, argv);
}
