/*
 * Draws generated shapes with plain QPainter calls, picking the primitive by the shape's kind
 * number. DrawStraight whitens the whole device and hands over to DrawShapesStraight, which sets
 * antialiasing, pen and brush once. The helpers rely on that state and leave it as they found it.
 */
#include "bench/stress/straight_drawing.h"

#include <QLinearGradient>
#include <QPaintDevice>

#include <cmath>
#include <cstdint>

namespace {

constexpr int kCrossArm = 4;

QPoint At(const POINT& p) {
    return {p.x, p.y};
}

// The kinds' boxes leave out their right and bottom edges, as GDI's do.
QRect Box(const POINT& a, const POINT& b) {
    // Corners may come in either order: (30,10) and (10,50) give left 10, top 10, size 20 x 40, so
    // the last column is 29.
    return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                 QSize(std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

void DrawCross(QPainter& painter, QPoint q) {
    painter.drawLine(q + QPoint(kCrossArm, kCrossArm), q - QPoint(kCrossArm, kCrossArm));
    painter.drawLine(q + QPoint(kCrossArm, -kCrossArm), q - QPoint(kCrossArm, -kCrossArm));
}

void DrawGradient(QPainter& painter, const POINT& a, const POINT& b) {
    // The blend runs from the first point's y to the second's, so a rectangle dragged upwards has
    // its first colour at the bottom.
    QLinearGradient blend(0, a.y, 0, b.y);
    blend.setColorAt(0, QColor(255, 128, 128));
    blend.setColorAt(1, QColor(255, 255, 128));
    painter.fillRect(Box(a, b), blend);
}

// The two points are the ends of a diameter.
void DrawCircle(QPainter& painter, const POINT& a, const POINT& b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    // Radius and centre are cut to whole pixels: (0,0) and (3,4) give distance 5, radius 2, centre
    // (1,2). The centre's sums are taken in 64 bits so that large coordinates cannot overflow.
    const int r = int(0.5 * std::sqrt(dx * dx + dy * dy));
    const int cx = int((int64_t(a.x) + b.x) / 2), cy = int((int64_t(a.y) + b.y) / 2);
    painter.drawEllipse(QRect(cx - r, cy - r, 2 * r, 2 * r));
}

} // namespace

void DrawShapesStraight(QPainter& painter, const std::vector<GeneratedShape>& shapes) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 makes a cosmetic pen, one pixel wide even under the preview's scaled painter.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    for (const GeneratedShape& s : shapes) {
        switch (s.kind) {
        case 0: // line
            painter.drawLine(At(s.first), At(s.second));
            break;
        case 1: // freehand stroke, its kept vertices marked
            painter.drawLine(At(s.first), At(s.second));
            DrawCross(painter, At(s.second));
            break;
        case 2: // gradient rectangle
            DrawGradient(painter, s.first, s.second);
            break;
        case 3:
            DrawCircle(painter, s.first, s.second);
            break;
        case 4:
            painter.drawEllipse(Box(s.first, s.second));
            break;
        }
    }
}

void DrawStraight(QPainter& painter, const std::vector<GeneratedShape>& shapes) {
    QPaintDevice* device = painter.device();
    painter.fillRect(0, 0, device->width(), device->height(), Qt::white);
    DrawShapesStraight(painter, shapes);
}
