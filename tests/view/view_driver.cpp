/*
 * Turns a test's gestures into Qt events and triggered actions on the running program, and reads
 * back what the program then shows. The mouse helpers share one sender aimed at the active view's
 * widget; events and triggers run inside RunOrDie. The active view, document and menus are looked
 * up anew at each call, so the helpers follow a switch of document. The program must have been
 * started first, which ViewTest::SetUp does.
 */
#include "tests/view/view_driver.h"

#include "platform/framework/frame_wnd.h"
#include "platform/framework/status_bar.h"
#include "tests/drawing/doc_drawing.h"
#include "tests/shell/started_app.h"
#include "tests/shell/ui_probe.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <ostream>

void ViewTest::SetUp() {
    ASSERT_TRUE(StartApp());
    ASSERT_NE(ActiveView(), nullptr);
}

namespace {

// button is the one that caused the event and held is the state after it: a press passes left and
// left, a release left and none, a move none and whatever is down. sendEvent delivers before it
// returns, so the effect can be checked right after the call.
void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* widget = ActiveView()->m_hWnd;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    RunOrDie([&] { QApplication::sendEvent(widget, &event); });
}

} // namespace

void Press(QPoint at) {
    SendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

void MoveHeld(QPoint to) {
    SendMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

void MoveFree(QPoint to) {
    SendMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::NoButton);
}

void Release(QPoint at) {
    SendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void Click(QPoint at) {
    Press(at);
    Release(at);
}

// The view sees two moves before the release: a drag from (10, 20) to (130, 100) passes through
// (70, 60) and then reaches its end.
void Drag(QPoint from, QPoint to) {
    Press(from);
    MoveHeld((from + to) / 2);
    MoveHeld(to);
    Release(to);
}

void PressKey(int key, Qt::KeyboardModifiers modifiers) {
    QMainWindow* window = MainWindow();
    // Qt matches a window's shortcuts only while that window is active, so the key would otherwise
    // miss the accelerators.
    QApplication::setActiveWindow(window);
    RunOrDie([&] { QTest::keyClick(window, Qt::Key(key), modifiers); });
}

void ChooseMenuItem(const QString& popup, UINT nID) {
    QMenu* menu = MenuBarPopup(popup);
    OpenPopup(menu);
    // The menu posts its command, to run once the menu has closed.
    RunOrDie([&] {
        MenuAction(menu, nID)->trigger();
        QApplication::processEvents();
    });
}

void ClickButton(UINT nID) {
    RunOrDie([nID] { ToolbarAction(nID)->trigger(); });
}

std::ostream& operator<<(std::ostream& out, const ItemState& item) {
    return out << '"' << item.text.toStdString() << '"' << (item.enabled ? " enabled" : " disabled")
               << (item.checked ? " checked" : "");
}

ItemState MenuItem(const QString& popup, UINT nID) {
    QMenu* menu = MenuBarPopup(popup);
    OpenPopup(menu);
    QAction* item = MenuAction(menu, nID);
    return {item->text(), item->isEnabled(), item->isChecked()};
}

ItemState EditItem(UINT nID) {
    return MenuItem("&Edit", nID);
}

QString MessagePane() {
    return MainStatusBar()->GetPaneText(0).ToQString();
}

// The pane is brought up to date in the idle pass, so waiting has to come before reading.
QString StatusTextAfterIdle() {
    WaitIdle();
    return MessagePane();
}

// In RGB32 each pixel reads as fully opaque, which lets callers compare it directly with a qRgb
// value.
QImage ViewPicture() {
    return ActiveView()->m_hWnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// An image without pixels counts as white too, so a caller who needs a real picture must check for
// that separately.
bool AllWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

size_t ShapeCount() {
    return RootOf(ActiveDoc())->shapes.size();
}

size_t PointCount() {
    return RootOf(ActiveDoc())->points.size();
}

// A shape holds only point ids, so each one is looked up in the root's points. The result is a
// copy that later edits do not change.
std::vector<QPoint> ShapePoints(uint32_t id) {
    DrawingRoot* root = RootOf(ActiveDoc());
    std::vector<QPoint> points;
    for (uint32_t pointId : root->shapes.at(id).pointIds) {
        const POINT p = root->points.at(pointId);
        points.emplace_back(p.x, p.y);
    }
    return points;
}

// Has to stay in the global namespace beside QPoint, where googletest finds it by
// argument-dependent lookup.
void PrintTo(const QPoint& point, std::ostream* out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}
