// Update handlers reach menu items when their popup opens and toolbar
// buttons in every idle period, which comes when the loop is about to wait.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/standard_ids.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include <algorithm>

namespace {

class UpdateUiTest : public FrameworkTest {};

TEST_F(UpdateUiTest, OpeningAPopupRunsItsItemsUpdateHandlers) {
    StartMdi();
    CTestDoc* pDoc = NewMdiDocument();
    ASSERT_NE(pDoc, nullptr);
    pDoc->m_nCheck = 0;
    // The tab separates the label from the shortcut text, and both must arrive in the item
    // unchanged.
    pDoc->m_strCheckedText = "Checked now\tCtrl+K";
    QMenu* edit = Popup("&Edit");
    ASSERT_NE(edit, nullptr);
    // Stored checked; the handler decides once the popup opens.
    EXPECT_TRUE(Item(edit, ID_TEST_CHECKED)->isChecked());
    OpenPopup(edit);
    EXPECT_EQ(Item(edit, ID_EDIT_UNDO)->text(), "Undo Txn 7\tCtrl+Z");
    EXPECT_FALSE(Item(edit, ID_TEST_CHECKED)->isChecked());
    EXPECT_EQ(Item(edit, ID_TEST_CHECKED)->text(), "Checked now\tCtrl+K");
    EXPECT_FALSE(Item(edit, ID_TEST_DISABLED)->isEnabled());
    // No handler exists for this command, and that alone disables the item; the one above is
    // disabled by its update handler.
    EXPECT_FALSE(Item(edit, ID_TEST_UNHANDLED)->isEnabled());
    pDoc->m_nCheck = 1;
    // Opened again because the new value reaches the item only through another run of the update
    // handler.
    OpenPopup(edit);
    EXPECT_TRUE(Item(edit, ID_TEST_CHECKED)->isChecked());
}

// The darkest pixel of the square at the left end of the item, where a
// check mark goes, as the open popup shows it.
int DarkestInCheckColumn(QMenu* popup, QAction* item) {
    const QImage shown = popup->grab().toImage();
    const QRect row = popup->actionGeometry(item);
    // Starts at white, since a lower gray value is darker.
    int darkest = 255;
    // The outermost pixels are left out so that a frame around the row does not count. A row 20
    // high at the origin is read from x 1 to 19 and y 1 to 18.
    for (int y = row.top() + 1; y < row.bottom(); ++y) {
        for (int x = row.left() + 1; x < row.left() + row.height(); ++x)
            darkest = std::min(darkest, qGray(shown.pixel(x, y)));
    }
    return darkest;
}

// As on Windows: a mark beside the checked item, nothing beside the others
// (no empty box).
TEST_F(UpdateUiTest, OnlyACheckedItemShowsAnythingBesideItsText) {
    StartMdi();
    CTestDoc* pDoc = NewMdiDocument();
    QMenu* edit = Popup("&Edit");
    // Measured from the palette so that the check holds for other light themes: with a background
    // of 240 an unmarked column may go down to 232, while a mark has to be darker than 100.
    const int background = qGray(edit->palette().color(QPalette::Window).rgb());
    // The second 0 catches a mark that stays behind after the item is unchecked.
    for (int nCheck : {0, 1, 0}) {
        pDoc->m_nCheck = nCheck;
        edit->popup(QPoint(10, 10));
        RunIdle();
        // Both columns are read while the popup is still open; hiding comes after.
        const int darkest = DarkestInCheckColumn(edit, Item(edit, ID_TEST_CHECKED));
        const int undoDarkest = DarkestInCheckColumn(edit, Item(edit, ID_EDIT_UNDO));
        edit->hide();
        if (nCheck)
            EXPECT_LT(darkest, 100) << "no mark beside the checked item";
        else
            EXPECT_GE(darkest, background - 8) << "something drawn beside the unchecked item";
        EXPECT_GE(undoDarkest, background - 8) << "something drawn beside Undo";
    }
}

TEST_F(UpdateUiTest, MenuItemsKeepTheirStateUntilTheirPopupOpens) {
    StartMdi();
    CTestDoc* pDoc = NewMdiDocument();
    QMenu* more = nullptr;
    // "More" is the one entry of Edit that has a menu of its own.
    for (QAction* action : Popup("&Edit")->actions()) {
        if (action->menu())
            more = action->menu();
    }
    ASSERT_NE(more, nullptr);
    OpenPopup(more);
    EXPECT_FALSE(Item(more, ID_TEST_TOGGLE)->isEnabled());
    pDoc->m_bToggle = TRUE;
    // An idle period updates toolbar buttons but not menu items, so the item stays disabled
    // although the flag is now set.
    RunIdle();
    EXPECT_FALSE(Item(more, ID_TEST_TOGGLE)->isEnabled());
    OpenPopup(more);
    EXPECT_TRUE(Item(more, ID_TEST_TOGGLE)->isEnabled());
}

// Gives null for an id that is not on the bar. The tests below use the result unchecked, so their
// ids must be in the toolbar table of test_app.cpp.
QAction* Button(CToolBar& bar, UINT nID) {
    for (int i = 0; i < bar.GetCount(); ++i) {
        if (bar.GetItemID(i) == nID)
            return bar.GetButtonAction(i);
    }
    return nullptr;
}

TEST_F(UpdateUiTest, ToolbarButtonsFollowTheirHandlersAtIdle) {
    StartMdi();
    CTestDoc* pDoc = NewMdiDocument();
    RunIdle();
    EXPECT_FALSE(Button(ToolBar(), ID_TEST_TOGGLE)->isEnabled());
    EXPECT_FALSE(Button(ToolBar(), ID_TEST_UNHANDLED)->isEnabled());
    EXPECT_FALSE(Button(ToolBar(), ID_TEST_DISABLED)->isEnabled());
    // The application handles this command and no update handler is mapped for it, which leaves
    // the button enabled.
    EXPECT_TRUE(Button(ToolBar(), ID_FILE_NEW)->isEnabled());
    pDoc->m_bToggle = TRUE;
    RunIdle();
    EXPECT_TRUE(Button(ToolBar(), ID_TEST_TOGGLE)->isEnabled());
    // A button ignores SetText: it keeps showing no text.
    EXPECT_TRUE(Button(ToolBar(), ID_EDIT_UNDO)->text().isEmpty());
}

TEST_F(UpdateUiTest, AHiddenToolbarIsNotUpdated) {
    StartMdi();
    CTestDoc* pDoc = NewMdiDocument();
    RunIdle();
    // The View command hides the bar, which was visible until now.
    MainFrame()->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    ASSERT_FALSE(ToolBar().IsWindowVisible());
    // Changed only after the bar is hidden. The button was disabled by the idle period before
    // that, so staying disabled shows that this one passed it by.
    pDoc->m_bToggle = TRUE;
    RunIdle();
    EXPECT_FALSE(Button(ToolBar(), ID_TEST_TOGGLE)->isEnabled());
}

TEST_F(UpdateUiTest, ViewMenuTogglesTheBarsWithCheckMarksFollowing) {
    StartMdi();
    QMenu* view = Popup("&View");
    // The command id also finds the bar it toggles. Each round sends the command twice and so
    // leaves its bar visible again.
    for (UINT nID : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        CControlBar* pBar = MainFrame()->GetControlBar(nID);
        OpenPopup(view);
        EXPECT_TRUE(Item(view, nID)->isChecked()) << nID;
        MainFrame()->SendMessage(WM_COMMAND, nID);
        EXPECT_FALSE(pBar->IsWindowVisible()) << nID;
        // The mark is brought up to date on opening, so the popup is opened once more after the
        // command.
        OpenPopup(view);
        EXPECT_FALSE(Item(view, nID)->isChecked()) << nID;
        MainFrame()->SendMessage(WM_COMMAND, nID);
        EXPECT_TRUE(pBar->IsWindowVisible()) << nID;
    }
    // From a document's frame too: the child has no bars and passes them on.
    NewMdiDocument();
    MainFrame()->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(StatusBar().IsWindowVisible());
}

TEST_F(UpdateUiTest, TheToolbarDocksOnEverySideAndFloats) {
    StartMdi();
    auto* bar = static_cast<QToolBar*>(ToolBar().m_hWnd);
    EXPECT_TRUE(bar->isMovable());
    EXPECT_TRUE(bar->isFloatable());
    // CreateTestBars allowed every side for both the bar and the frame.
    EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ(MainFrame()->GetMainWindow()->toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_EQ(bar->iconSize(), QSize(16, 15));
    // A bar docks only where its frame lets it.
    MainFrame()->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT);
    EXPECT_EQ(bar->allowedAreas(), Qt::TopToolBarArea | Qt::LeftToolBarArea);
    // With no side left to dock on, the bar cannot be moved at all.
    MainFrame()->EnableDocking(0);
    EXPECT_FALSE(bar->isMovable());
}

class CountingApp : public CTestApp {
public:
    BOOL OnIdle(LONG lCount) override {
        // lCount is 0 on the first call of an idle period and higher on the calls that continue
        // it, so this counts periods and not calls.
        if (lCount == 0)
            ++m_nIdle;
        return CTestApp::OnIdle(lCount);
    }
    int m_nIdle = 0;
};

TEST_F(UpdateUiTest, IdleRunsOnceEachTimeTheLoopIsAboutToWait) {
    // Replaced before StartMdi so that the windows are set up on the counting application.
    m_app = std::make_unique<CountingApp>();
    StartMdi();
    NewMdiDocument();
    auto* app = static_cast<CountingApp*>(m_app.get());
    int blocks = 0;
    auto connection =
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, [&blocks] { ++blocks; });
    // Drops the idle periods of the start, so that both counters begin at zero for the same
    // stretch of the loop.
    app->m_nIdle = 0;
    RunIdle(200);
    // The lambda refers to the local counter and must not be called after the test returns.
    QObject::disconnect(connection);
    EXPECT_GE(app->m_nIdle, 1);
    // aboutToBlock is sent each time the event loop is about to wait, so equal counts mean one
    // idle period for each wait.
    EXPECT_EQ(app->m_nIdle, blocks);
    // Nothing happening: the loop waits instead of spinning through idle.
    EXPECT_LT(app->m_nIdle, 30);
}

} // namespace
