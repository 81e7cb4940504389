#include "platform/gdi/ellipse_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

EllipseRows::Span Nothing() {
    return {1, 0};
}

} // namespace

EllipseRows::EllipseRows(int64_t width, int64_t height) : m_width(width), m_height(height) {
    if (width <= 0 || height <= 0 || width > kLargestTraced || height > kLargestTraced)
        return;
    m_halfWidth.assign(size_t((height + 1) / 2), -1);
    if (width <= 2 || height <= 2)
        Whole();
    else
        Trace();
}

// Every row spans the box, save what GDI itself leaves out: a single pixel,
// and the end pixels of a box one pixel wide and 15 high. No rule we know
// of gives the latter; GDI's own drawings show it, for that height alone.
void EllipseRows::Whole() {
    if (m_width == 1 && m_height == 1)
        return;
    std::fill(m_halfWidth.begin(), m_halfWidth.end(), m_width - 1);
    if (m_width == 1 && m_height == 15)
        m_halfWidth.back() = -1;
}

// Coordinates are doubled and taken about the box's centre, so that pixel
// centres fall on integers: column i lies at X = 2i - (width - 1), and the
// outermost centres on ±(width - 1), ±(height - 1). A point lies outside the
// curve by b²X² + a²Y² - a²b², with a, b those outermost offsets, and its
// distance from the curve is the absolute value of that.
void EllipseRows::Trace() {
    // With both sides at most kLargestTraced, |X| <= a and |Y| <= b keep
    // each term below 2^60, well inside 64 bits.
    const int64_t a = m_width - 1;
    const int64_t b = m_height - 1;
    const int64_t ab = a * b;
    auto outside = [&](int64_t x, int64_t y) {
        int64_t bx = b * x, ay = a * y;
        return bx * bx + ay * ay - ab * ab;
    };
    auto distance = [&](int64_t x, int64_t y) { return std::llabs(outside(x, y)); };
    int64_t x = a;
    int64_t y = b % 2;
    const int64_t least = a % 2;
    m_halfWidth[size_t(y / 2)] = x;
    while (x > least) {
        // Diagonal, left or up, whichever lands nearest the curve; a tie
        // goes to the first of them in that order.
        int64_t nextX = x - 2;
        int64_t nextY = y;
        int64_t nearest = distance(nextX, nextY);
        if (y + 2 <= b) {
            int64_t diagonal = distance(x - 2, y + 2);
            int64_t up = distance(x, y + 2);
            if (diagonal <= nearest && diagonal <= up) {
                nextY = y + 2;
            } else if (up < nearest) {
                nextX = x;
                nextY = y + 2;
            }
        }
        // A row's widest pixel is where the trace enters it.
        if (nextY != y)
            m_halfWidth[size_t(nextY / 2)] = nextX;
        x = nextX;
        y = nextY;
    }
    // An even width ends on the two middle columns, which go on up for as
    // long as their centres lie inside the curve.
    if (least == 1)
        for (y += 2; y <= b && outside(1, y) < 0; y += 2)
            m_halfWidth[size_t(y / 2)] = 1;
}

EllipseRows::Span EllipseRows::Row(int64_t row) const {
    if (row < 0 || row >= m_height || m_width <= 0)
        return Nothing();
    return m_halfWidth.empty() ? CentresInside(row) : Traced(row);
}

EllipseRows::Span EllipseRows::Traced(int64_t row) const {
    int64_t y = std::llabs(2 * row - (m_height - 1));
    int64_t half = m_halfWidth[size_t(y / 2)];
    if (half < 0)
        return Nothing();
    return {(m_width - 1 - half) / 2, (m_width - 1 + half) / 2};
}

// The pixels whose centres lie inside the ellipse inscribed in the box's
// outer edges.
EllipseRows::Span EllipseRows::CentresInside(int64_t row) const {
    double a = m_width / 2.0;
    double b = m_height / 2.0;
    double v = (row + 0.5 - b) / b;
    double half = a * std::sqrt(std::max(0.0, 1 - v * v));
    return {int64_t(std::ceil(a - half - 0.5)), int64_t(std::floor(a + half - 0.5))};
}

EllipseRows::Span EllipseRows::Inside(int64_t row) const {
    Span span = Row(row);
    Span above = Row(row - 1);
    Span below = Row(row + 1);
    if (span.Empty() || above.Empty() || below.Empty())
        return Nothing();
    return {std::max({span.first + 1, above.first, below.first}),
            std::min({span.last - 1, above.last, below.last})};
}
