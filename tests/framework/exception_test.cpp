// An exception thrown by a handler inside the event loop reaches an open
// guard's filter while the handler's callers are still on the stack, and
// never crosses Qt's frames.
#include "tests/framework/framework_fixture.h"

#include "platform/os/seh.h"

#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

class ExceptionTest : public FrameworkTest {};

// The guard sits outside the event loop, where the programs put theirs.
void RunLoopUnderGuard(void (*trigger)()) {
    const bool returned = SehGuard(
        [trigger] {
            QTimer::singleShot(0, trigger);
            FrameworkTest::RunIdle(500);
        },
        [](EXCEPTION_POINTERS* info) {
            const EXCEPTION_RECORD* record = info->ExceptionRecord;
            if (record->ExceptionCode == EXCEPTION_CPLUSPLUS)
                std::fprintf(stderr, "filter saw: %s\n",
                             reinterpret_cast<const char*>(record->ExceptionInformation[0]));
            return EXCEPTION_EXECUTE_HANDLER;
        });
    // Unwound to the guard: the frames in between are gone, so this process
    // ends here.
    _exit(returned ? 1 : 3);
}

TEST_F(ExceptionTest, ACommandHandlersExceptionReachesTheGuardsFilter) {
    StartMdi();
    NewMdiDocument();
    EXPECT_EXIT(RunLoopUnderGuard([] { AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_TEST_THROW); }),
                ::testing::ExitedWithCode(3), "filter saw: thrown by a handler");
}

TEST_F(ExceptionTest, AnExceptionFromAKeyReachesTheFilterToo) {
    StartMdi();
    NewMdiDocument();
    EXPECT_EXIT(RunLoopUnderGuard([] {
                    QTest::keyClick(AfxGetMainWnd()->m_hWnd, Qt::Key_T, Qt::ControlModifier);
                }),
                ::testing::ExitedWithCode(3), "filter saw: thrown by a handler");
}

TEST_F(ExceptionTest, WithoutAGuardTheProgramEndsWithTheExceptionsText) {
    StartMdi();
    NewMdiDocument();
    EXPECT_DEATH(
        {
            QTimer::singleShot(0, [] { AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_TEST_THROW); });
            FrameworkTest::RunIdle(500);
        },
        "thrown by a handler");
}

} // namespace
