/*
 * Turns Qt's paint, resize, mouse and focus events into calls of the view's message handlers. The
 * view is looked up in the window map for each event, not stored, so events that come before it is
 * attached or after it is released are dropped. Button events pass only for the left button, and
 * mouse events only inside the client area.
 */
#include "platform/framework/view_widget.h"

#include "platform/framework/view.h"

#include <QMouseEvent>

namespace {

// Qt reports the buttons as they are after the event: a left press includes MK_LBUTTON, while
// releasing it with Shift held gives MK_SHIFT alone.
UINT KeyFlags(const QMouseEvent* event) {
    UINT flags = 0;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

CPoint Position(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

} // namespace

ViewWidget::ViewWidget(CView*, QWidget* parent) : QWidget(parent) {
    // Windows sends moves without a button too.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The view decides when to erase; after Invalidate(FALSE) what it
    // painted before stays.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The cast is unchecked and relies on only a CView being attached to this widget.
CView* ViewWidget::View() const {
    return static_cast<CView*>(CWnd::FromHandle(const_cast<ViewWidget*>(this)));
}

bool ViewWidget::InClientArea(QMouseEvent* event) const {
    return rect().contains(event->position().toPoint());
}

void ViewWidget::paintEvent(QPaintEvent*) {
    if (CView* pView = View())
        pView->OnPaint();
}

void ViewWidget::resizeEvent(QResizeEvent*) {
    if (CView* pView = View()) {
        // This only schedules the paint, so OnSize has run by the time the view draws.
        pView->Invalidate(TRUE);
        pView->OnSize(0, width(), height());
    }
}

void ViewWidget::mousePressEvent(QMouseEvent* event) {
    CView* pView = View();
    if (pView && event->button() == Qt::LeftButton && InClientArea(event))
        pView->OnLButtonDown(KeyFlags(event), Position(event));
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    CView* pView = View();
    // A release outside the client area is dropped, so a view cannot count on an OnLButtonUp for
    // each OnLButtonDown.
    if (pView && event->button() == Qt::LeftButton && InClientArea(event))
        pView->OnLButtonUp(KeyFlags(event), Position(event));
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event) {
    CView* pView = View();
    if (pView && InClientArea(event))
        pView->OnMouseMove(KeyFlags(event), Position(event));
}

void ViewWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (CView* pView = View())
        pView->OnSetFocus();
}
