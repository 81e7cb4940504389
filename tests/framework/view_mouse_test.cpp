// Mouse messages reach the view as Windows sends them without capture: only
// over the client area, with MK_LBUTTON while the button is down; and paint
// erases first unless asked not to.
#include "tests/framework/framework_fixture.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <functional>

namespace {

class ViewMouseTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        StartSdi();
        m_view = ActiveView();
        m_view->m_hWnd->resize(200, 100);
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), m_view->m_hWnd->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(m_view->m_hWnd, &event);
    }

    CTestView* m_view = nullptr;
};

TEST_F(ViewMouseTest, MessagesInsideTheClientAreaCarryTheButtonState) {
    Send(QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, {30, 40}, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, {50, 60}, Qt::LeftButton, Qt::NoButton);
    Send(QEvent::MouseMove, {70, 80}, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(m_view->m_mouse.size(), 4u);
    const struct {
        const char* kind;
        UINT flags;
        CPoint point;
    } expected[] = {{"down", MK_LBUTTON, {10, 20}},
                    {"move", MK_LBUTTON, {30, 40}},
                    {"up", 0, {50, 60}},
                    {"move", 0, {70, 80}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m_view->m_mouse[i].kind, expected[i].kind) << i;
        EXPECT_EQ(m_view->m_mouse[i].nFlags, expected[i].flags) << i;
        EXPECT_EQ(m_view->m_mouse[i].point, expected[i].point) << i;
    }
}

TEST_F(ViewMouseTest, MovesAndReleaseOutsideTheClientAreaAreNotDelivered) {
    Send(QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton);
    // Qt keeps sending these to the pressed widget; Windows would not.
    for (QPoint outside : {QPoint(-1, 20), QPoint(200, 20), QPoint(10, 100), QPoint(10, -5)})
        Send(QEvent::MouseMove, outside, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, {250, 20}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(m_view->m_mouse.size(), 1u);
    EXPECT_EQ(m_view->m_mouse[0].kind, "down");
    // Coming back over the view with the button still down.
    Send(QEvent::MouseMove, {199, 99}, Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(m_view->m_mouse.size(), 2u);
    EXPECT_EQ(m_view->m_mouse[1].nFlags, UINT(MK_LBUTTON));
}

TEST_F(ViewMouseTest, OtherButtonsAreNotLeftButtonMessages) {
    Send(QEvent::MouseButtonPress, {10, 20}, Qt::RightButton, Qt::RightButton);
    Send(QEvent::MouseButtonRelease, {10, 20}, Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(m_view->m_mouse.empty());
}

TEST_F(ViewMouseTest, InvalidateErasesBeforeTheViewDraws) {
    m_view->m_draw = [](CDC* pDC) {
        MoveToEx(pDC->m_hDC, 0, 5, nullptr);
        LineTo(pDC->m_hDC, 100, 5);
    };
    QImage first = m_view->m_hWnd->grab().toImage();
    EXPECT_EQ(first.pixelColor(50, 5), QColor(Qt::black));
    EXPECT_EQ(first.pixelColor(50, 50), QColor(Qt::white));
    m_view->m_draw = nullptr;
    m_view->Invalidate(TRUE);
    QImage second = m_view->m_hWnd->grab().toImage();
    EXPECT_EQ(second.pixelColor(50, 5), QColor(Qt::white));
    // UpdateAllViews repaints every view of the document.
    const int draws = m_view->m_nDraws;
    m_view->GetDocument()->UpdateAllViews(nullptr);
    m_view->m_hWnd->repaint();
    EXPECT_GT(m_view->m_nDraws, draws);
}

// A paint the window system asks for (the window shown again, its backing
// store renewed) finds nothing of the old picture, so it erases as one after
// Invalidate(TRUE) does; only Invalidate(FALSE) paints over what is there.
TEST_F(ViewMouseTest, OnlyInvalidateWithoutEraseKeepsWhatWasThere) {
    const struct {
        const char* request;
        std::function<void(CTestView*)> ask;
        QColor background;
    } cases[] = {{"none", [](CTestView*) {}, Qt::white},
                 {"Invalidate(TRUE)", [](CTestView* v) { v->Invalidate(TRUE); }, Qt::white},
                 {"Invalidate(FALSE)", [](CTestView* v) { v->Invalidate(FALSE); }, Qt::red}};
    RunIdle();
    for (const auto& c : cases) {
        c.ask(m_view);
        QImage image(m_view->m_hWnd->size(), QImage::Format_RGB32);
        image.fill(Qt::red);
        m_view->m_hWnd->render(&image);
        EXPECT_EQ(image.pixelColor(50, 50).name(), c.background.name()) << c.request;
        RunIdle();
    }
}

TEST_F(ViewMouseTest, ClientRectIsTheViewsArea) {
    CRect rect;
    m_view->GetClientRect(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.Width(), 200);
    EXPECT_EQ(rect.Height(), 100);
}

} // namespace
