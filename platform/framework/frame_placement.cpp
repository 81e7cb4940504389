#include "platform/framework/frame_placement.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>

namespace {

QSize ShareOf(QSize whole) {
    return {whole.width() * 3 / 4, whole.height() * 3 / 4};
}

QSize RequestedSize(const CREATESTRUCT& cs, QSize fallback) {
    return cs.cx == CW_USEDEFAULT ? fallback : QSize(cs.cx, cs.cy);
}

// A frame that has never been shown has not laid out its client area yet.
QSize ClientAreaSize(QMdiArea* area) {
    if (QWidget* frame = area->parentWidget(); frame && frame->layout())
        frame->layout()->activate();
    return area->contentsRect().size();
}

// The child opened just before this one among those still open: a closed
// child has left the area.
const QMdiSubWindow* PreviousChild(const QMdiArea* area, const QMdiSubWindow* child) {
    const QList<QMdiSubWindow*> children = area->subWindowList(QMdiArea::CreationOrder);
    const qsizetype at = children.indexOf(child);
    return at > 0 ? children[at - 1] : nullptr;
}

// Far enough that the title of the child underneath stays readable.
int CascadeStep(const QMdiSubWindow* child) {
    const QStyle* style = child->style();
    return style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child) +
           style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, child);
}

// Where a child opened; a maximized or minimized one is somewhere else now.
const char* const kOpenedAt = "afx_opened_at";

// Down and right from where the last child opened; back at the corner when
// that would run out of the area.
QPoint CascadePosition(const QMdiArea* area, QSize areaSize, const QMdiSubWindow* child,
                       QSize size) {
    const QMdiSubWindow* last = PreviousChild(area, child);
    if (!last)
        return {0, 0};
    const int step = CascadeStep(child);
    const QPoint next = last->property(kOpenedAt).toPoint() + QPoint(step, step);
    const bool fits = next.x() + size.width() <= areaSize.width() &&
                      next.y() + size.height() <= areaSize.height();
    return fits ? next : QPoint(0, 0);
}

} // namespace

void AfxPlaceFrameWindow(QWidget* window, const CREATESTRUCT& cs) {
    window->resize(RequestedSize(cs, ShareOf(window->screen()->availableGeometry().size())));
    if (cs.x != CW_USEDEFAULT)
        window->move(cs.x, cs.y);
}

void AfxPlaceChildFrame(QMdiSubWindow* child, QMdiArea* area, const CREATESTRUCT& cs) {
    const QSize areaSize = ClientAreaSize(area);
    const QSize size = RequestedSize(cs, ShareOf(areaSize)).expandedTo(child->minimumSizeHint());
    const QPoint pos =
        cs.x == CW_USEDEFAULT ? CascadePosition(area, areaSize, child, size) : QPoint(cs.x, cs.y);
    child->setGeometry(QRect(pos, size));
    child->setProperty(kOpenedAt, pos);
}
