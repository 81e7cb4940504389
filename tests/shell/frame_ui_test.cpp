// The main frame as its user meets it: menus, keys, toolbar and prompts.
#include "platform/framework/cmd_ui.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/status_bar.h"
#include "platform/framework/toolbar.h"
#include "tests/shell/expected_ui.h"
#include "tests/shell/program_facts.h"
#include "tests/shell/started_app.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FrameUi : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartApp()); }
};

QString MessagePane() {
    return MainStatusBar()->GetPaneText(0).ToQString();
}

TEST_F(FrameUi, DocumentMenuShowsEveryItemWithItsTextAndId) {
    ASSERT_EQ(OpenDocuments().size(), 1u);
    // Files saved or opened earlier in the process replace the placeholder, hence the call to
    // WithRecentFiles.
    EXPECT_EQ(ReadMenuBar(), WithRecentFiles(ExpectedDocumentMenu()));
}

TEST_F(FrameUi, EveryAcceleratorKeyIsInstalled) {
    std::vector<QString> installed;
    for (const QKeySequence& key : FrameKeys())
        installed.push_back(key.toString());
    std::vector<QString> expected;
    // Passing the expected names through QKeySequence gives both sides the same spelling. Both
    // lists are then sorted because the order of installation does not matter, while a missing,
    // extra or doubled key still makes them differ.
    for (const KeyCommand& entry : ExpectedKeys())
        expected.push_back(QKeySequence(entry.key).toString());
    std::sort(installed.begin(), installed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(installed, expected);
}

TEST_F(FrameUi, CtrlNMakesANewDocumentAndCtrlXDoesNothing) {
    const bool multi = kProgram.multiDocument;
    const size_t before = OpenDocuments().size();
    CDocument* first = OpenDocuments().front();
    QWidget* window = MainWindow();
    // Qt delivers a shortcut only to the active window, so the key clicks below would do nothing
    // without this.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // Cut has no handler and is disabled, so its key must leave the documents as they are.
    RunOrDie([&] { QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier); });
    EXPECT_EQ(OpenDocuments().size(), before);

    RunOrDie([&] { QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier); });
    // One document per New in QuilloMDI; Quillo renews its one document.
    EXPECT_EQ(OpenDocuments().size(), multi ? before + 1 : before);
    // Closing the added document restores the count that other tests start from. In Quillo the
    // same document object must still be in use.
    if (multi)
        SendCommand(ID_FILE_CLOSE);
    else
        EXPECT_EQ(OpenDocuments().front(), first);
}

TEST_F(FrameUi, ToolbarHoldsEveryButtonInOrderWithItsPicture) {
    const auto expected = ExpectedToolbar();
    CToolBar* bar = MainToolBar();
    ASSERT_EQ(bar->GetCount(), int(expected.size()));
    for (int i = 0; i < bar->GetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar->GetItemID(i), expected[size_t(i)].first);
        if (!expected[size_t(i)].second)
            continue;
        const QImage picture(expected[size_t(i)].second);
        // A picture that fails to load has size 0 by 0, so this also stops the test before two
        // empty images could compare as equal.
        ASSERT_EQ(picture.size(), QSize(16, 15));
        // QImage comparison takes the pixel format into account, so both images are brought to
        // ARGB32 before their pixels are compared.
        const QImage shown = bar->GetButtonAction(i)
                                 ->icon()
                                 .pixmap(QSize(16, 15))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, picture.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST_F(FrameUi, CommandsWithoutHandlersAreDisabledInMenuAndToolbar) {
    // The toolbar buttons get their state during idle time and the popup when it opens, so both
    // steps come before the states are read.
    WaitIdle();
    QMenu* edit = MenuBarPopup("&Edit");
    ASSERT_NE(edit, nullptr);
    OpenPopup(edit);
    for (UINT id : {57635u, 57634u, 57637u}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(MenuAction(edit, id)->isEnabled());
        EXPECT_FALSE(ToolbarAction(id)->isEnabled());
    }
    // New has a handler: enabled in both places.
    EXPECT_TRUE(ToolbarAction(57600)->isEnabled());
    EXPECT_TRUE(MenuAction(MenuBarPopup("&File"), 57600)->isEnabled());
}

// F6 and Shift+F6 belong to the framework's view, which disables them
// because no view is split.
TEST_F(FrameUi, PaneKeysAreDisabledByTheView) {
    // Without an active view the checks below would say nothing about the view's own answer.
    ASSERT_NE(MainFrame()->GetActiveFrame()->GetActiveView(), nullptr);
    for (UINT id : {57680u, 57681u}) {
        SCOPED_TRACE(id);
        CCmdUI state;
        state.m_nID = id;
        EXPECT_FALSE(state.DoUpdate(MainFrame(), TRUE));
    }
}

struct PromptCase {
    UINT id;
    QString prompt;
    QString tooltip;
};

TEST_F(FrameUi, HoveringAButtonShowsItsPromptThenReadyThenTheStatusText) {
    // In QuilloMDI the Line prompt and tooltip are empty, so hovering there must blank the pane
    // and not leave the previous text. The second case has a prompt in both programs.
    const std::vector<PromptCase> cases = {
        {32773, kProgram.linePrompt, kProgram.lineTooltip},
        {57600, "Create a new document", "New"},
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWindow()));
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ToolbarAction(c.id)->toolTip(), c.tooltip);
        HoverToolbarButton(c.id);
        EXPECT_EQ(MessagePane(), c.prompt);
        // The order matters: "Ready" is visible only between leaving the button and the next idle
        // update, so it is checked before WaitIdle.
        LeaveToolbar();
        EXPECT_EQ(MessagePane(), "Ready");
        // The next idle update of the Insert buttons puts the drawing's
        // state back.
        WaitIdle();
        EXPECT_TRUE(MessagePane().endsWith(" chunks")) << MessagePane().toStdString();
    }
}

TEST_F(FrameUi, StatusBarHasMessagePaneAndKeyIndicators) {
    CStatusBar* bar = MainStatusBar();
    const UINT expected[] = {0, 59137, 59138, 59139};
    // Only the first four panes are compared; further ones would not fail the test.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar->GetItemID(i), expected[i]);
}

TEST_F(FrameUi, ViewMenuHidesAndShowsTheBarsWithCheckMarksFollowing) {
    // The same number is the menu command, the menu item and the control bar it switches.
    for (UINT id : {59392u, 59393u}) {
        SCOPED_TRACE(id);
        QWidget* bar = MainFrame()->GetControlBar(id)->m_hWnd;
        SendCommand(id);
        EXPECT_FALSE(bar->isVisible());
        // The popup is opened again before each reading so that its check mark is brought up to
        // date.
        OpenPopup(MenuBarPopup("&View"));
        EXPECT_FALSE(MenuAction(MenuBarPopup("&View"), id)->isChecked());
        // The second command undoes the first, which leaves the bar visible for later tests.
        SendCommand(id);
        EXPECT_TRUE(bar->isVisible());
        OpenPopup(MenuBarPopup("&View"));
        EXPECT_TRUE(MenuAction(MenuBarPopup("&View"), id)->isChecked());
    }
}

} // namespace
