// The program itself (QuilloMDI or Quillo, by what it is linked with) with
// commands that only its crash tests have. QUILLO_DRILL names what the
// started program does: each drill fails the way a bug in a command would.
//   stray-write          a command writes the drawing outside a transaction
//   engine-failure       a command makes the engine throw
//   bad-jump             a command calls through a pointer to no code
//   start-up-stray-write the same write during start-up
//   captured-write       a command writes inside a transaction, then Exit
//   wait                 starts a worker thread, writes its thread id to
//                        READY and waits in the message loop
//   wait-holding-lock    writes READY and waits holding a lock that the
//                        program's exit takes too, as code inside malloc does
// ExitInstance says on standard output that it ran.
#include "drawing/quillo_doc.h"
#include "engine/txn.h"
#include "platform/framework/app.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/standard_ids.h"
#include DRILL_PROGRAM_HEADER
#include "tests/drawing/doc_drawing.h"

#include <QFile>
#include <QTimer>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr UINT ID_DRILL_STRAY_WRITE = 0xE900;
constexpr UINT ID_DRILL_ENGINE_FAILURE = 0xE901;
constexpr UINT ID_DRILL_CAPTURED_WRITE = 0xE902;
constexpr UINT ID_DRILL_BAD_JUMP = 0xE903;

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

void WriteReady(const QByteArray& text) {
    QFile ready("READY.part");
    ready.open(QIODevice::WriteOnly);
    ready.write(text);
    ready.close();
    ready.rename("READY");
}

// A thread of the program's own that never runs its code, as Qt's pool
// threads wait for work; its thread id goes to READY.
void StartWorker() {
    static std::atomic<pid_t> tid{0};
    std::thread([] {
        tid = pid_t(syscall(SYS_gettid));
        for (;;)
            pause();
    }).detach();
    while (!tid)
        std::this_thread::yield();
    WriteReady(QByteArray::number(tid.load()));
}

// Taken by the program's exit, after main returns.
std::mutex s_exitLock;
struct TakenAtExit {
    ~TakenAtExit() { std::lock_guard<std::mutex> hold(s_exitLock); }
} s_takenAtExit;

[[noreturn]] void WaitHoldingTheLock() {
    s_exitLock.lock();
    WriteReady("");
    for (;;)
        pause();
}

} // namespace

// Kept out of line so that a debugger names it as the faulting function.
__attribute__((noinline)) void StrayWriteIntoDrawing(CQuilloDoc* doc) {
    *reinterpret_cast<volatile char*>(RootOf(doc)) = 1;
}

// Below the lowest address the kernel maps: never code.
constexpr uintptr_t kNowhere = 0x1000;

// A call, not a jump: the barrier after it keeps the compiler from making
// it a tail call, so that this frame is on the stack when it faults.
__attribute__((noinline)) void CallNowhere() {
    auto* nowhere = reinterpret_cast<void (*)()>(kNowhere);
    asm volatile("" : "+r"(nowhere));
    nowhere();
    asm volatile("" ::: "memory");
}

class CDrillApp : public DRILL_PROGRAM {
public:
    BOOL DoInitInstance() override {
        if (!DRILL_PROGRAM::DoInitInstance())
            return FALSE;
        if (Drill("start-up-stray-write"))
            StrayWriteIntoDrawing(ActiveDrawing());
        if (Drill("stray-write"))
            PostCommand(ID_DRILL_STRAY_WRITE);
        if (Drill("engine-failure"))
            PostCommand(ID_DRILL_ENGINE_FAILURE);
        if (Drill("bad-jump"))
            PostCommand(ID_DRILL_BAD_JUMP);
        if (Drill("captured-write")) {
            PostCommand(ID_DRILL_CAPTURED_WRITE);
            PostCommand(ID_APP_EXIT);
        }
        if (Drill("wait"))
            QTimer::singleShot(0, StartWorker);
        if (Drill("wait-holding-lock"))
            QTimer::singleShot(0, WaitHoldingTheLock);
        return TRUE;
    }

    int ExitInstance() override {
        std::printf("ExitInstance ran\n");
        std::fflush(stdout);
        return DRILL_PROGRAM::ExitInstance();
    }

    afx_msg void OnStrayWrite() { StrayWriteIntoDrawing(ActiveDrawing()); }

    afx_msg void OnEngineFailure() {
        int notInAnyStore = 0;
        TxnFree(&notInAnyStore);
    }

    afx_msg void OnBadJump() { CallNowhere(); }

    afx_msg void OnCapturedWrite() {
        CQuilloDoc* doc = ActiveDrawing();
        (void)doc->Session()->Begin();
        StrayWriteIntoDrawing(doc);
        (void)doc->Session()->Cancel();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDrillApp, DRILL_PROGRAM)
ON_COMMAND(ID_DRILL_STRAY_WRITE, &CDrillApp::OnStrayWrite)
ON_COMMAND(ID_DRILL_ENGINE_FAILURE, &CDrillApp::OnEngineFailure)
ON_COMMAND(ID_DRILL_CAPTURED_WRITE, &CDrillApp::OnCapturedWrite)
ON_COMMAND(ID_DRILL_BAD_JUMP, &CDrillApp::OnBadJump)
END_MESSAGE_MAP()

CDrillApp theApp;

int main(int argc, char** argv) {
    return theApp.Main(argc, argv);
}
