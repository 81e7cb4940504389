// Test entry for one program: its real application object, its resources,
// a scratch home and an offscreen display.
#include "platform/framework/app.h"
#include "shell/program_resources.h"
#include "tests/shell/scratch_home.h"
#include "tests/shell/started_app.h"

#include <gtest/gtest.h>

CQuilloApp theApp;

int main(int argc, char** argv) {
    UseScratchHome();
    ::testing::InitGoogleTest(&argc, argv);
    // Exit tests run the real message loop to its end in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AfxSetResources(ProgramResources());
    // The program sees no arguments of the test runner.
    AfxWinInit(1, argv);
    return RUN_ALL_TESTS();
}
