// The History panel in the main frame: View > History shows and hides it,
// the check mark follows, and the profile keeps the choice for the next
// start.
#include "platform/framework/app.h"
#include "shell/resource_ids.h"
#include "tests/shell/started_app.h"
#include "view/history_panel.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

class HistoryPanelShell : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartApp()); }
    static HistoryPanel* Panel() {
        return static_cast<HistoryPanel*>(
            MainWindow()->findChild<QDockWidget*>(QStringLiteral("HistoryPanel")));
    }
    static bool Checked() {
        QMenu* view = MenuBarPopup("&View");
        OpenPopup(view);
        return MenuAction(view, ID_VIEW_HISTORY)->isChecked();
    }
};

TEST_F(HistoryPanelShell, ViewHistoryShowsAndHidesThePanelAndTheProfileKeepsIt) {
    ASSERT_NE(Panel(), nullptr);
    // A profile that says nothing leaves the frame as it always was.
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_FALSE(Checked());
    for (bool shown : {true, false}) {
        SendCommand(ID_VIEW_HISTORY);
        EXPECT_EQ(Panel()->isVisible(), shown);
        EXPECT_EQ(Checked(), shown);
        EXPECT_EQ(theApp.GetProfileInt("Settings", "History", -1), shown ? 1u : 0u);
        // Rows only while shown: hidden, the panel costs the drawing nothing.
        EXPECT_EQ(Panel()->Model() != nullptr, shown);
    }
    EXPECT_EQ(MainWindow()->dockWidgetArea(Panel()), Qt::RightDockWidgetArea);
}

} // namespace
