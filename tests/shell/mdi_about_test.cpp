/*
 * Checks QuilloMDI's About box, which is made of labels and one push button, while it is open
 * inside RunAboutBox.
 */
#include "tests/shell/about_test_support.h"
#include "tests/shell/started_app.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(AboutBox, ShowsVersionIconAndDefaultOkAndClosesWithEsc) {
    ASSERT_TRUE(StartApp());
    // A failed ASSERT leaves only the lambda, so this flag shows that the checks reached their
    // end.
    bool checked = false;
    const int shown = RunAboutBox(
        [&](QWidget* box) {
            EXPECT_EQ(box->windowTitle(), "About QuilloMDI");
            QStringList texts;
            bool icon = false;
            for (QLabel* label : box->findChildren<QLabel*>()) {
                texts << label->text();
                // One label with a picture is enough; the text labels have none.
                icon |= !label->pixmap().isNull();
            }
            EXPECT_TRUE(texts.contains("QuilloMDI Version 1.0")) << texts.join("|").toStdString();
            EXPECT_TRUE(icon);
            const auto buttons = box->findChildren<QPushButton*>();
            ASSERT_EQ(buttons.size(), 1);
            EXPECT_EQ(buttons.front()->text(), "OK");
            EXPECT_TRUE(buttons.front()->isDefault());
            checked = true;
        },
        Qt::Key_Escape);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(checked);
}

} // namespace
