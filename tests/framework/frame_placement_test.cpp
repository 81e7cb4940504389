// Where new frames open: main frames at a workable share of the screen,
// child frames at a large share of the MDI client area, each new one
// cascaded down and right, with the view filling the child.
#include "tests/framework/framework_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace {

class FramePlacementTest : public FrameworkTest {
protected:
    QMdiArea* Area() const { return static_cast<CMDIFrameWnd*>(MainFrame())->GetMdiArea(); }
    QSize AreaSize() const { return Area()->viewport()->size(); }
    QMdiSubWindow* ActiveChild() const {
        return static_cast<QMdiSubWindow*>(
            static_cast<CMDIFrameWnd*>(MainFrame())->MDIGetActive()->m_hWnd);
    }
    // A new document's child frame, once it is on screen.
    QMdiSubWindow* NewChild() {
        EXPECT_NE(NewMdiDocument(), nullptr);
        RunIdle();
        return ActiveChild();
    }
};

// At least half of the screen each way, and all of it on the screen.
void ExpectWorkableMainSize(QWidget* window) {
    const QSize screen = window->screen()->availableGeometry().size();
    const QSize size = window->size();
    EXPECT_GE(size.width(), screen.width() / 2);
    EXPECT_GE(size.height(), screen.height() / 2);
    EXPECT_LE(size.width(), screen.width());
    EXPECT_LE(size.height(), screen.height());
}

TEST_F(FramePlacementTest, MdiMainFrameOpensAtAWorkableSize) {
    StartMdi();
    ExpectWorkableMainSize(MainFrame()->m_hWnd);
}

TEST_F(FramePlacementTest, SdiMainFrameOpensAtAWorkableSize) {
    StartSdi();
    ExpectWorkableMainSize(MainFrame()->m_hWnd);
}

// A large share of the client area, and all of the child inside it.
void ExpectChildSize(const QMdiSubWindow* child, QSize area) {
    EXPECT_GE(child->width(), area.width() / 2);
    EXPECT_GE(child->height(), area.height() / 2);
    EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(child->geometry()))
        << child->geometry().x() << "," << child->geometry().y();
}

TEST_F(FramePlacementTest, ChildFramesCascadeDownAndRightAtTheSameSize) {
    StartMdi();
    const QMdiSubWindow* first = NewChild();
    const QMdiSubWindow* second = NewChild();
    const QMdiSubWindow* third = NewChild();
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    const QPoint step = second->pos() - first->pos();
    EXPECT_GT(step.x(), 0);
    EXPECT_GT(step.y(), 0);
    EXPECT_EQ(third->pos() - second->pos(), step);
    for (const QMdiSubWindow* child : {first, second, third}) {
        ExpectChildSize(child, AreaSize());
        EXPECT_EQ(child->size(), first->size());
    }
}

TEST_F(FramePlacementTest, TheViewFillsItsChildFramesClientArea) {
    StartMdi();
    QMdiSubWindow* child = NewChild();
    const QWidget* view = ActiveView()->m_hWnd;
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->geometry(), child->contentsRect());
    EXPECT_GE(view->height(), child->height() / 2);
}

TEST_F(FramePlacementTest, TheCascadeStartsOverWhereTheNextChildWouldLeaveTheArea) {
    StartMdi();
    std::vector<QPoint> places;
    for (int i = 0; i < 12; ++i) {
        const QMdiSubWindow* child = NewChild();
        ExpectChildSize(child, AreaSize());
        places.push_back(child->pos());
    }
    EXPECT_GE(std::count(places.begin(), places.end(), QPoint(0, 0)), 2);
}

TEST_F(FramePlacementTest, ANewChildCascadesFromTheLastOneStillOpen) {
    StartMdi();
    const QPoint first = NewChild()->pos();
    const QPoint second = NewChild()->pos();
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    RunIdle();
    EXPECT_EQ(NewChild()->pos(), second);
    EXPECT_NE(second, first);
}

// A new child opens maximized when the active one is; restored, it still
// has a place of its own, not the place of the child it replaced.
TEST_F(FramePlacementTest, AChildOpenedOverAMaximizedOneCascadesWhenRestored) {
    StartMdi();
    const QMdiSubWindow* first = NewChild();
    QMdiSubWindow* second = NewChild();
    second->showMaximized();
    RunIdle();
    QMdiSubWindow* third = NewChild();
    EXPECT_TRUE(third->isMaximized());
    third->showNormal();
    RunIdle();
    EXPECT_EQ(third->pos() - second->pos(), second->pos() - first->pos());
    ExpectChildSize(third, AreaSize());
}

// QuilloMDI makes its first document before it shows its main frame.
TEST_F(FramePlacementTest, AChildMadeBeforeTheMainFrameShowsOpensLarge) {
    AfxSetResources(&kMdiResources);
    char arg0[] = "QuilloMDI";
    char* argv[] = {arg0};
    ASSERT_TRUE(AfxWinInit(1, argv));
    m_app->AddDocTemplate(new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CTestDoc),
                                                RUNTIME_CLASS(CTestChildFrame),
                                                RUNTIME_CLASS(CTestView)));
    auto* pFrame = new CTestMainFrame;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME));
    m_app->m_pMainWnd = pFrame;
    ASSERT_NE(NewMdiDocument(), nullptr);
    Activate();
    RunIdle();
    ExpectChildSize(ActiveChild(), AreaSize());
}

// A frame that asks for its own place in PreCreateWindow.
class CPlacedChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CPlacedChildFrame)

public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        cs.x = 30;
        cs.y = 20;
        cs.cx = 300;
        cs.cy = 200;
        return CMDIChildWnd::PreCreateWindow(cs);
    }
};
IMPLEMENT_DYNCREATE(CPlacedChildFrame, CMDIChildWnd)

class CPlacedMainFrame : public CFrameWnd {
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        cs.cx = 420;
        cs.cy = 310;
        return CFrameWnd::PreCreateWindow(cs);
    }
};

TEST_F(FramePlacementTest, APlaceAskedForInPreCreateWindowIsKept) {
    StartMdi();
    m_app->AddDocTemplate(new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CTestDoc),
                                                RUNTIME_CLASS(CPlacedChildFrame),
                                                RUNTIME_CLASS(CTestView)));
    POSITION pos = m_app->GetFirstDocTemplatePosition();
    m_app->GetNextDocTemplate(pos);
    m_app->GetNextDocTemplate(pos)->OpenDocumentFile(nullptr);
    RunIdle();
    EXPECT_EQ(ActiveChild()->geometry(), QRect(30, 20, 300, 200));

    auto* pFrame = new CPlacedMainFrame;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME));
    EXPECT_EQ(pFrame->m_hWnd->size(), QSize(420, 310));
    pFrame->DestroyWindow();
}

} // namespace
