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
#include <QToolBar>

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

TEST_F(StatusBarTest, LockKeyPanesShowTheirTextWhileTheKeyIsOn) {
    StartMdi();
    RunIdle();
    const int caps = StatusBar().CommandToIndex(ID_INDICATOR_CAPS);
    const bool wasOn = !StatusBar().GetPaneText(caps).IsEmpty();
    auto press = [this](Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(MainFrame()->m_hWnd, &down);
        QApplication::sendEvent(MainFrame()->m_hWnd, &up);
    };
    press(Qt::Key_CapsLock);
    RunIdle();
    EXPECT_EQ(StatusBar().GetPaneText(caps), wasOn ? "" : "CAP");
    press(Qt::Key_CapsLock);
    RunIdle();
    EXPECT_EQ(StatusBar().GetPaneText(caps), wasOn ? "CAP" : "");
    const int scrl = StatusBar().CommandToIndex(ID_INDICATOR_SCRL);
    const bool scrollWasOn = !StatusBar().GetPaneText(scrl).IsEmpty();
    press(Qt::Key_ScrollLock);
    RunIdle();
    EXPECT_EQ(StatusBar().GetPaneText(scrl), scrollWasOn ? "" : "SCRL");
}

} // namespace
