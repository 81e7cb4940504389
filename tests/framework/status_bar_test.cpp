// The message pane: prompts while a menu item or toolbar button is under
// the pointer, "Ready" when that ends, SetMessageText otherwise; and the
// key-state panes.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/standard_ids.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QWindow>

namespace {

class StatusBarTest : public FrameworkTest {
protected:
    CString Message() { return StatusBar().GetPaneText(0); }
};

TEST_F(StatusBarTest, MenuItemPromptShowsWhileHighlightedThenReady) {
    StartMdi();
    NewMdiDocument();
    QMenu* file = Popup("&File");
    file->popup(QPoint(0, 0));
    Item(file, ID_FILE_NEW)->hover();
    EXPECT_EQ(Message(), "Create a new document");
    // Idle text does not replace a prompt.
    MainFrame()->SetMessageText("12 points");
    EXPECT_EQ(Message(), "Create a new document");
    file->hide();
    EXPECT_EQ(Message(), "Ready");
    MainFrame()->SetMessageText("12 points");
    EXPECT_EQ(Message(), "12 points");
}

// As on Windows, the pointer highlights a disabled item too and its own
// prompt shows, not the one of the item it came from.
TEST_F(StatusBarTest, ADisabledMenuItemShowsItsOwnPrompt) {
    StartMdi();
    NewMdiDocument();
    QMenu* file = Popup("&File");
    file->popup(MainFrame()->m_hWnd->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    auto pointAt = [file](UINT nID) {
        QTest::mouseMove(file->windowHandle(), file->actionGeometry(Item(file, nID)).center());
    };
    pointAt(ID_FILE_NEW);
    EXPECT_EQ(Message(), "Create a new document");
    QAction* recent = Item(file, ID_FILE_MRU_FILE1);
    ASSERT_FALSE(recent->isEnabled());
    pointAt(ID_FILE_MRU_FILE1);
    EXPECT_EQ(file->activeAction(), recent);
    EXPECT_EQ(Message(), CFrameWnd::GetMessageString(ID_FILE_MRU_FILE1));
    // Highlighted is not enabled: a click leaves it alone.
    QTest::mouseClick(file->windowHandle(), Qt::LeftButton, {},
                      file->actionGeometry(recent).center());
    EXPECT_TRUE(file->isVisible());
    file->hide();
    EXPECT_EQ(Message(), "Ready");
}

TEST_F(StatusBarTest, ToolbarButtonShowsPromptAndTooltipFromTheStringTable) {
    StartMdi();
    NewMdiDocument();
    QAction* toggle = nullptr;
    for (int i = 0; i < ToolBar().GetCount(); ++i) {
        if (ToolBar().GetItemID(i) == ID_TEST_TOGGLE)
            toggle = ToolBar().GetButtonAction(i);
    }
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->toolTip(), "Toggle");
    QWidget* button = static_cast<QToolBar*>(ToolBar().m_hWnd)->widgetForAction(toggle);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(button, &enter);
    toggle->hover();
    EXPECT_EQ(Message(), "Toggle the test flag");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(Message(), "Ready");
}

TEST_F(StatusBarTest, AnIdWithoutStringShowsNoTooltipAndABlankPrompt) {
    StartMdi();
    QAction* unhandled = nullptr;
    for (int i = 0; i < ToolBar().GetCount(); ++i) {
        if (ToolBar().GetItemID(i) == ID_TEST_UNHANDLED)
            unhandled = ToolBar().GetButtonAction(i);
    }
    ASSERT_NE(unhandled, nullptr);
    EXPECT_TRUE(unhandled->toolTip().isEmpty());
    unhandled->hover();
    EXPECT_EQ(Message(), "");
}

TEST_F(StatusBarTest, AChildFramesMessageTextGoesToTheMainFrame) {
    StartMdi();
    NewMdiDocument();
    ActiveView()->GetParentFrame()->SetMessageText("3 points, 1 shapes");
    EXPECT_EQ(Message(), "3 points, 1 shapes");
}

// Keys come through the window system, as a user's do: the window gets each
// one first and passes it on to its focus widget.
TEST_F(StatusBarTest, LockKeyPanesFollowEachPressOfTheirKey) {
    StartMdi();
    NewMdiDocument();
    RunIdle();
    QWindow* window = MainFrame()->m_hWnd->windowHandle();
    ASSERT_NE(window, nullptr);
    const struct {
        Qt::Key key;
        UINT pane;
        const char* text;
    } locks[] = {{Qt::Key_CapsLock, ID_INDICATOR_CAPS, "CAP"},
                 {Qt::Key_NumLock, ID_INDICATOR_NUM, "NUM"},
                 {Qt::Key_ScrollLock, ID_INDICATOR_SCRL, "SCRL"}};
    for (const auto& lock : locks) {
        SCOPED_TRACE(lock.text);
        const int pane = StatusBar().CommandToIndex(lock.pane);
        const bool wasOn = !StatusBar().GetPaneText(pane).IsEmpty();
        for (bool on : {!wasOn, wasOn}) {
            QTest::keyClick(window, lock.key);
            RunIdle();
            EXPECT_EQ(StatusBar().GetPaneText(pane), on ? lock.text : "");
        }
    }
}

} // namespace
