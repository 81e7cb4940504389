// Start-up with no QuilloShapes to be found: one box, then no main window
// and no document template.
// This executable lives in a folder of its own, away from the library.
#include "drawing/shape_kind_registry.h"
#include "driver/modal_answer.h"
#include "tests/shell/started_app.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

TEST(NoPlugin, StartUpShowsTheFailureBoxOnceAndNoMainWindow) {
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool owned = true;
    ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        owned = box->parentWidget() != nullptr;
        PressKey(box, Qt::Key_Return);
    });

    EXPECT_FALSE(StartApp());

    EXPECT_EQ(answer.seen(), 1);
    EXPECT_EQ(text, "Failed to load QuilloShapes.dll");
    EXPECT_EQ(caption, "Quillo.exe Cannot Start");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_FALSE(owned);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(theApp.GetFirstDocTemplatePosition(), nullptr) << "a document template was made";
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
    EXPECT_EQ(FindShapeKind(0), nullptr);
}

} // namespace
