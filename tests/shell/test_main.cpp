// Test entry for one program: its real application object, its resources,
// a scratch home and an offscreen display.
#include "driver/program_home.h"
#include "tests/shell/started_app.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    UseScratchHome();
    ::testing::InitGoogleTest(&argc, argv);
    // Exit tests run the real message loop to its end in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program sees no arguments of the test runner.
    InitProgram(argv[0], theApp.Resources());
    return RUN_ALL_TESTS();
}
