// MDI: a document and a child frame per New and per Open, menu 129 while
// one is open and 128 without; titles numbered per new document.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/standard_ids.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

namespace {

class MdiTest : public FrameworkTest {
protected:
    QStringList MenuTitles() {
        QStringList titles;
        for (QAction* action : MainFrame()->GetMainWindow()->menuBar()->actions())
            titles << action->text();
        return titles;
    }
    CMDIFrameWnd* Mdi() { return static_cast<CMDIFrameWnd*>(MainFrame()); }
};

TEST_F(MdiTest, MenuFollowsWhetherADocumentIsOpen) {
    StartMdi();
    const QStringList noDocument{"&File", "&View"};
    const QStringList withDocument{"&File", "&Edit", "&View"};
    EXPECT_EQ(MenuTitles(), noDocument);
    EXPECT_EQ(MainFrame()->GetMenuId(), IDR_MAINFRAME);
    NewMdiDocument();
    EXPECT_EQ(MenuTitles(), withDocument);
    EXPECT_EQ(MainFrame()->GetMenuId(), IDR_DOCTYPE);
    NewMdiDocument();
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(MenuTitles(), withDocument);
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(MenuTitles(), noDocument);
    // Close has nothing to close now.
    CCmdUI state;
    state.m_nID = ID_FILE_CLOSE;
    EXPECT_FALSE(state.DoUpdate(MainFrame(), TRUE));
}

TEST_F(MdiTest, NewDocumentsAreNumberedAndFramesShowTheirTitles) {
    StartMdi();
    CTestDoc* first = NewMdiDocument();
    CTestDoc* second = NewMdiDocument();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->GetTitle(), "Quillo1");
    EXPECT_EQ(second->GetTitle(), "Quillo2");
    EXPECT_EQ(Mdi()->MDIGetActive()->m_hWnd->windowTitle(), "Quillo2");
    RunIdle();
    EXPECT_EQ(MainFrame()->m_hWnd->windowTitle(), "QuilloMDI - Quillo2");
    // Numbers are not reused after a close.
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(NewMdiDocument()->GetTitle(), "Quillo3");
    EXPECT_EQ(first->m_nNewDocuments, 1);
}

TEST_F(MdiTest, MainTitleNamesTheApplicationThenTheActiveDocument) {
    StartMdi();
    auto title = [this] {
        RunIdle();
        return MainFrame()->m_hWnd->windowTitle();
    };
    EXPECT_EQ(title(), "QuilloMDI");
    NewMdiDocument();
    EXPECT_EQ(title(), "QuilloMDI - Quillo1");
    NewMdiDocument();
    EXPECT_EQ(title(), "QuilloMDI - Quillo2");
    // The area shows a maximized child's title itself; the name stays once.
    QWidget* child = Mdi()->MDIGetActive()->m_hWnd;
    child->showMaximized();
    EXPECT_EQ(title(), "QuilloMDI - [Quillo2]");
    child->showNormal();
    EXPECT_EQ(title(), "QuilloMDI - Quillo2");
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(title(), "QuilloMDI");
}

TEST_F(MdiTest, ClosingTheLastFrameOfADocumentDeletesIt) {
    StartMdi();
    NewMdiDocument();
    CMDIChildWnd* pChild = Mdi()->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    // A never-modified document closes without asking (a box would hang here).
    pChild->SendMessage(WM_CLOSE);
    EXPECT_EQ(Mdi()->MDIGetActive(), nullptr);
    POSITION pos = m_app->GetFirstDocTemplatePosition();
    CDocTemplate* pTemplate = m_app->GetNextDocTemplate(pos);
    EXPECT_EQ(pTemplate->GetFirstDocPosition(), nullptr);
}

// The child beneath the closed one comes forward, whatever order the
// children were made in.
TEST_F(MdiTest, ClosingTheActiveChildActivatesTheOneBeneathIt) {
    StartMdi();
    auto closeActive = [this] {
        MainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
        RunIdle();
        return Mdi()->MDIGetActive()->GetActiveDocument()->GetTitle();
    };
    CTestDoc* first = NewMdiDocument();
    NewMdiDocument();
    NewMdiDocument();
    RunIdle();
    EXPECT_EQ(closeActive(), "Quillo2");
    NewMdiDocument();
    POSITION pos = first->GetFirstViewPosition();
    Mdi()->MDIActivate(first->GetNextView(pos)->GetParentFrame());
    RunIdle();
    EXPECT_EQ(closeActive(), "Quillo4");
}

// A closed document window leaves the client area at once, not whenever
// its widget is deleted, and the one beneath it becomes the active one,
// also after a save prompt has left no window active.
TEST_F(MdiTest, AClosedChildLeavesTheClientAreaAtOnce) {
    StartMdi();
    NewMdiDocument();
    NewMdiDocument()->SetModifiedFlag();
    QMdiArea* area = Mdi()->GetMdiArea();
    ASSERT_EQ(area->subWindowList().size(), 2);
    AnswerModal(
        [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->currentSubWindow(), area->subWindowList().front());
    EXPECT_EQ(Mdi()->MDIGetActive()->GetActiveDocument()->GetTitle(), "Quillo1");
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(Mdi()->MDIGetActive(), nullptr);
}

TEST_F(MdiTest, CommandsGoToTheActiveChildsDocument) {
    StartMdi();
    CTestDoc* first = NewMdiDocument();
    CTestDoc* second = NewMdiDocument();
    POSITION pos = first->GetFirstViewPosition();
    Mdi()->MDIActivate(first->GetNextView(pos)->GetParentFrame());
    first->m_bToggle = TRUE;
    second->m_bToggle = FALSE;
    MainFrame()->SendMessage(WM_COMMAND, ID_TEST_TOGGLE);
    EXPECT_EQ(g_log, std::vector<std::string>{"doc:40014"});
    RunIdle();
    EXPECT_EQ(MainFrame()->m_hWnd->windowTitle(), "QuilloMDI - Quillo1");
}

// Ctrl+F4 closes the active document window through its frame, which asks
// about unsaved changes first; Ctrl+Tab and Ctrl+Shift+Tab go on switching.
TEST_F(MdiTest, CtrlF4ClosesTheActiveDocumentWindowAndCtrlTabSwitches) {
    StartMdi();
    NewMdiDocument();
    CTestDoc* second = NewMdiDocument();
    RunIdle();
    QWindow* window = MainFrame()->m_hWnd->windowHandle();
    auto activeTitle = [this] {
        RunIdle();
        CMDIChildWnd* pChild = Mdi()->MDIGetActive();
        return pChild ? pChild->GetActiveDocument()->GetTitle().ToQString() : QString();
    };
    QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(activeTitle(), "Quillo1");
    QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(activeTitle(), "Quillo2");
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(activeTitle(), "Quillo1");
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(activeTitle(), "Quillo2");

    second->SetModifiedFlag();
    bool asked = false;
    AnswerModal([&asked](QWidget* box) {
        asked = true;
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::keyClick(window, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(asked);
    EXPECT_EQ(activeTitle(), "Quillo2");
    second->SetModifiedFlag(FALSE);
    // Without a window manager nobody hands activation back after the box.
    Activate();
    QTest::keyClick(window, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(activeTitle(), "Quillo1");
    QTest::keyClick(window, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(Mdi()->MDIGetActive(), nullptr);
    EXPECT_EQ(MainFrame()->GetMenuId(), IDR_MAINFRAME);
}

// A document window dragged past the client area's edge can be scrolled to.
TEST_F(MdiTest, TheClientAreaScrollsToAChildMovedBeyondItsEdge) {
    StartMdi();
    NewMdiDocument();
    RunIdle();
    QMdiArea* area = Mdi()->GetMdiArea();
    QWidget* child = Mdi()->MDIGetActive()->m_hWnd;
    QWidget* main = MainFrame()->m_hWnd;
    QWindow* window = main->windowHandle();
    // By its title bar, half the area's width to the right.
    const QPoint grip = child->mapTo(main, QPoint(child->width() / 2, 8));
    const QPoint beyond = grip + QPoint(area->width() / 2, 0);
    QTest::mousePress(window, Qt::LeftButton, {}, grip);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window, grip + (beyond - grip) * step / 4);
    QTest::mouseRelease(window, Qt::LeftButton, {}, beyond);
    RunIdle();
    ASSERT_GT(child->x() + child->width(), area->viewport()->width());
    QScrollBar* bar = area->horizontalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    bar->setValue(bar->maximum());
    RunIdle();
    EXPECT_LE(child->geometry().right(), area->viewport()->width());
}

} // namespace
