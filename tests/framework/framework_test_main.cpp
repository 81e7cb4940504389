// One QApplication for the whole test program, made by the framework so
// that its event dispatch and idle processing are the real ones.
#include "platform/framework/app.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    AfxWinInit(argc, argv);
    return RUN_ALL_TESTS();
}
