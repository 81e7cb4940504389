#include "platform/gdi/qpainter_dc.h"

#include "platform/gdi/ellipse_rows.h"

#include <QColor>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

QRgb FromColorRef(COLORREF color) {
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Rounds a / b to the nearest integer; b > 0. A half goes down, towards the
// smaller coordinate, which is the pixel GDI picks where a line passes
// exactly between two.
int64_t RoundDiv(int64_t a, int64_t b) {
    int64_t n = 2 * a - b; // the result is ceil(n / d)
    int64_t d = 2 * b;
    return n >= 0 ? (n + d - 1) / d : -(-n / d);
}

// One 16-bit channel's high byte line after line of a blend over the given
// number of lines. As in GDI, line k takes k / lines of the way, the product
// divided towards zero, so the first line has the first colour and the last
// stops one step short of the second. The quotient is stepped along rather
// than divided out for every line.
class ChannelBlend {
public:
    ChannelBlend(COLOR16 a, COLOR16 b, int64_t k, int64_t lines)
        : m_from(a), m_sign(b >= a ? 1 : -1), m_lines(lines) {
        const int64_t span = std::llabs(int64_t(b) - a);
        m_quotient = span * k / lines;
        m_remainder = span * k % lines;
        m_stepQuotient = span / lines;
        m_stepRemainder = span % lines;
    }

    int High() const { return int((m_from + m_sign * m_quotient) >> 8); }

    void Next() {
        m_quotient += m_stepQuotient;
        m_remainder += m_stepRemainder;
        if (m_remainder >= m_lines) {
            ++m_quotient;
            m_remainder -= m_lines;
        }
    }

private:
    int64_t m_from;
    int64_t m_sign;
    int64_t m_lines;
    int64_t m_quotient, m_remainder; // of |b - a| * k / lines
    int64_t m_stepQuotient, m_stepRemainder;
};

} // namespace

const GdiFunctions QPainterDc::kFunctions = {
    DoMoveToEx,     DoLineTo,          DoSetPixel,          DoEllipse,
    DoGradientFill, DoSetGraphicsMode, DoSetWorldTransform,
};

// Scaled by the painter, a one-pixel run would come out a fraction of a
// pixel and vanish; mapped here, every run is whole device pixels.
QPainterDc::QPainterDc(QPainter& painter)
    : GdiDevice{&kFunctions}, m_painter(painter), m_runs(painter) {
    assert(painter.isActive());
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    if (painter.worldTransform().type() <= QTransform::TxScale) {
        m_page = painter.worldTransform();
        m_mapping = m_page;
        m_painter.setWorldTransform(QTransform());
    }
    QPaintDevice* device = painter.device();
    m_clip = painter.transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
}

QPainterDc::~QPainterDc() {
    if (!m_page.isIdentity())
        m_painter.setWorldTransform(m_page);
}

QPoint QPainterDc::ToDevice(int x, int y) const {
    QPointF p = m_mapping.map(QPointF(x, y));
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

// Boxes stay boxes under a scale or shift, and are then drawn in device
// pixels like untransformed ones; any other transform goes to the painter.
template <class Draw> void QPainterDc::InWorld(Draw draw) {
    if (m_mapping.type() <= QTransform::TxScale) {
        draw([this](int x, int y) { return ToDevice(x, y); }, m_clip);
        return;
    }
    m_painter.save();
    m_painter.setTransform(m_mapping, true);
    draw([](int x, int y) { return QPoint(x, y); }, m_mapping.inverted().mapRect(m_clip));
    m_painter.restore();
}

BOOL QPainterDc::DoMoveToEx(HDC dc, int x, int y, POINT* previous) {
    QPainterDc& self = Self(dc);
    if (previous)
        *previous = self.m_position;
    self.m_position = {x, y};
    return TRUE;
}

BOOL QPainterDc::DoLineTo(HDC dc, int x, int y) {
    QPainterDc& self = Self(dc);
    self.DrawLine(self.ToDevice(self.m_position.x, self.m_position.y), self.ToDevice(x, y));
    self.m_position = {x, y};
    return TRUE;
}

// Steps along the longer axis from the start up to, not including, the end,
// and fills each run of pixels that share the other coordinate at once. The
// pen is cosmetic, so under any transform it stays one device pixel wide.
void QPainterDc::DrawLine(QPoint from, QPoint to) {
    int64_t dx = to.x() - from.x();
    int64_t dy = to.y() - from.y();
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    int64_t length = std::max(std::llabs(dx), std::llabs(dy));
    if (length == 0)
        return;
    int64_t major0 = xMajor ? from.x() : from.y();
    int64_t minor0 = xMajor ? from.y() : from.x();
    int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    int64_t minorDelta = xMajor ? dy : dx;
    // Only the steps whose major coordinate lies on the device are walked.
    int64_t lo = xMajor ? m_clip.left() : m_clip.top();
    int64_t hi = (xMajor ? m_clip.right() : m_clip.bottom()) + 1;
    int64_t first = majorStep > 0 ? lo - major0 : major0 - hi + 1;
    int64_t last = majorStep > 0 ? hi - major0 : major0 - lo + 1;
    first = std::max<int64_t>(first, 0);
    last = std::min(last, length);
    auto fillRun = [&](int64_t runStart, int64_t runEnd, int64_t minor) {
        int64_t a = major0 + majorStep * runStart;
        int64_t b = major0 + majorStep * (runEnd - 1);
        int lowMajor = int(std::min(a, b));
        int count = int(std::llabs(b - a) + 1);
        QRect run =
            xMajor ? QRect(lowMajor, int(minor), count, 1) : QRect(int(minor), lowMajor, 1, count);
        m_runs.Fill(run, kBlack);
    };
    m_runs.Begin();
    int64_t runStart = first;
    int64_t runMinor = 0;
    for (int64_t s = first; s < last; ++s) {
        int64_t minor = minor0 + RoundDiv(s * minorDelta, length);
        if (s != runStart && minor != runMinor) {
            fillRun(runStart, s, runMinor);
            runStart = s;
        }
        runMinor = minor;
    }
    if (runStart < last)
        fillRun(runStart, last, runMinor);
    m_runs.End();
}

COLORREF QPainterDc::DoSetPixel(HDC dc, int x, int y, COLORREF color) {
    QPainterDc& self = Self(dc);
    self.m_runs.Begin();
    self.m_runs.Fill(QRect(self.ToDevice(x, y), QSize(1, 1)), FromColorRef(color));
    self.m_runs.End();
    return color;
}

BOOL QPainterDc::DoEllipse(HDC dc, int left, int top, int right, int bottom) {
    QPainterDc& self = Self(dc);
    self.InWorld([&](auto map, const QRect& clip) {
        self.DrawEllipse(map(left, top), map(right, bottom), clip);
    });
    return TRUE;
}

// Outline black and inside white, row by row, as EllipseRows lays them out.
void QPainterDc::DrawEllipse(QPoint corner, QPoint opposite, const QRect& clip) {
    int left = std::min(corner.x(), opposite.x());
    int right = std::max(corner.x(), opposite.x());
    int top = std::min(corner.y(), opposite.y());
    int bottom = std::max(corner.y(), opposite.y());
    EllipseRows rows(int64_t(right) - left, int64_t(bottom) - top);
    int firstRow = std::max(top, clip.top());
    int lastRow = std::min(bottom - 1, clip.bottom());
    m_runs.Begin();
    for (int y = firstRow; y <= lastRow; ++y) {
        EllipseRows::Span span = rows.Row(y - top);
        if (span.Empty())
            continue;
        EllipseRows::Span inside = rows.Inside(y - top);
        if (inside.Empty()) {
            FillRow(y, left + span.first, left + span.last, kBlack, clip);
            continue;
        }
        FillRow(y, left + span.first, left + inside.first - 1, kBlack, clip);
        FillRow(y, left + inside.first, left + inside.last, kWhite, clip);
        FillRow(y, left + inside.last + 1, left + span.last, kBlack, clip);
    }
    m_runs.End();
}

// Pixels first to last of row y, inclusive, cut to the clip.
void QPainterDc::FillRow(int y, int64_t first, int64_t last, QRgb color, const QRect& clip) {
    first = std::max<int64_t>(first, clip.left());
    last = std::min<int64_t>(last, clip.right());
    if (first <= last)
        m_runs.Fill(QRect(int(first), y, int(last - first + 1), 1), color);
}

BOOL QPainterDc::DoGradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh,
                                ULONG meshCount, ULONG mode) {
    if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)
        return FALSE;
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG k = 0; k < meshCount; ++k)
        if (rects[k].UpperLeft >= vertexCount || rects[k].LowerRight >= vertexCount)
            return FALSE;
    QPainterDc& self = Self(dc);
    for (ULONG k = 0; k < meshCount; ++k) {
        const TRIVERTEX& a = vertices[rects[k].UpperLeft];
        const TRIVERTEX& b = vertices[rects[k].LowerRight];
        self.InWorld([&](auto map, const QRect& clip) {
            self.FillGradient(a, b, map(a.x, a.y), map(b.x, b.y), mode == GRADIENT_FILL_RECT_V,
                              clip);
        });
    }
    return TRUE;
}

// Fills the box between pa and pb, right and bottom edges left out, one line
// across the blend axis at a time, from the colour of the vertex on the near
// edge towards that of the vertex on the far one.
void QPainterDc::FillGradient(const TRIVERTEX& a, const TRIVERTEX& b, QPoint pa, QPoint pb,
                              bool vertical, const QRect& clip) {
    int aAlong = vertical ? pa.y() : pa.x();
    int bAlong = vertical ? pb.y() : pb.x();
    const TRIVERTEX& first = aAlong <= bAlong ? a : b;
    const TRIVERTEX& second = aAlong <= bAlong ? b : a;
    int start = std::min(aAlong, bAlong);
    int64_t lines = std::abs(int64_t(bAlong) - aAlong);
    int64_t acrossLow = vertical ? std::min(pa.x(), pb.x()) : std::min(pa.y(), pb.y());
    int64_t acrossHigh = vertical ? std::max(pa.x(), pb.x()) : std::max(pa.y(), pb.y());
    acrossLow = std::max<int64_t>(acrossLow, vertical ? clip.left() : clip.top());
    acrossHigh =
        std::min<int64_t>(acrossHigh, int64_t(vertical ? clip.right() : clip.bottom()) + 1);
    int clipLow = vertical ? clip.top() : clip.left();
    int clipHigh = (vertical ? clip.bottom() : clip.right()) + 1;
    int64_t kFirst = std::max<int64_t>(0, int64_t(clipLow) - start);
    int64_t kLast = std::min<int64_t>(lines, int64_t(clipHigh) - start);
    if (acrossLow >= acrossHigh || kFirst >= kLast)
        return;
    m_lineColors.clear();
    ChannelBlend red(first.Red, second.Red, kFirst, lines);
    ChannelBlend green(first.Green, second.Green, kFirst, lines);
    ChannelBlend blue(first.Blue, second.Blue, kFirst, lines);
    for (int64_t k = kFirst; k < kLast; ++k) {
        m_lineColors.push_back(qRgb(red.High(), green.High(), blue.High()));
        red.Next();
        green.Next();
        blue.Next();
    }
    int at = int(start + kFirst);
    int across = int(acrossHigh - acrossLow);
    int count = int(kLast - kFirst);
    QRect box = vertical ? QRect(int(acrossLow), at, across, count)
                         : QRect(at, int(acrossLow), count, across);
    m_runs.Begin();
    m_runs.FillLines(box, m_lineColors, vertical);
    m_runs.End();
}

int QPainterDc::DoSetGraphicsMode(HDC dc, int mode) {
    QPainterDc& self = Self(dc);
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED)
        return 0;
    // As in GDI, the compatible mode comes back only with the identity.
    if (mode == GM_COMPATIBLE && !self.m_world.isIdentity())
        return 0;
    int previous = self.m_graphicsMode;
    self.m_graphicsMode = mode;
    return previous;
}

BOOL QPainterDc::DoSetWorldTransform(HDC dc, const XFORM* t) {
    QPainterDc& self = Self(dc);
    QTransform world(t->eM11, t->eM12, t->eM21, t->eM22, t->eDx, t->eDy);
    if (self.m_graphicsMode != GM_ADVANCED || !world.isInvertible())
        return FALSE;
    self.m_world = world;
    self.m_mapping = world * self.m_page;
    return TRUE;
}
