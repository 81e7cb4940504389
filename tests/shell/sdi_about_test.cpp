#include "tests/shell/about_test_support.h"
#include "tests/shell/started_app.h"

#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// The box has no OK button; Esc and Enter both end it.
TEST(AboutBox, ShowsThePlaceholderTextAndClosesWithEscOrEnter) {
    ASSERT_TRUE(StartApp());
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        bool checked = false;
        const int shown = RunAboutBox(
            [&](QWidget* box) {
                EXPECT_EQ(box->windowTitle(), "About Quillo");
                const auto areas = box->findChildren<QTextEdit*>();
                ASSERT_EQ(areas.size(), 1);
                EXPECT_EQ(areas.front()->toPlainText(), "<>");
                EXPECT_TRUE(box->findChildren<QPushButton*>().isEmpty());
                checked = true;
            },
            key);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(checked);
    }
}

} // namespace
