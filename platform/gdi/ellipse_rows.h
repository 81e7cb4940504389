// Which pixels GDI's Ellipse covers in a box, row by row, apart from any
// painter. GDI traces a quarter of the outline through the box's pixel
// centres, from the side towards the top, one pixel at a time: each step
// goes left, up or both, whichever lands nearest the curve by the ellipse's
// equation (a tie goes to both, then to left). The other quarters mirror it;
// the outline is the traced pixels and the brush fills what lies between
// them on each row.
//
// The trace ends where it first reaches the middle column, so a box three
// pixels wide and much taller loses its pointed ends; with an even width the
// two middle columns go on up while their centres lie inside the curve. A
// box at most two pixels across is outline throughout, with two exceptions
// GDI makes (ellipse_rows.cpp). Boxes
// larger than kLargestTraced on either side fall back to the pixels whose
// centres lie inside the ellipse, which differs from the trace by at most a
// pixel here and there and keeps the work proportional to the rows drawn.
#pragma once

#include <cstdint>
#include <vector>

class EllipseRows {
public:
    // A box of width x height pixels, each side at least zero.
    EllipseRows(int64_t width, int64_t height);

    struct Span {
        int64_t first; // columns from the box's left edge; empty when first > last
        int64_t last;
        bool Empty() const { return first > last; }
    };

    // The columns the ellipse covers on a row, rows counted from the box's
    // top; a row outside the box is empty.
    Span Row(int64_t row) const;

    // The columns of a row the brush fills: the row's span less the pixels
    // with no covered neighbour above or below, and less the span's ends.
    Span Inside(int64_t row) const;

    static constexpr int64_t kLargestTraced = int64_t(1) << 15;

private:
    void Whole();
    void Trace();
    Span Traced(int64_t row) const;
    Span CentresInside(int64_t row) const;

    int64_t m_width;
    int64_t m_height;
    // Per row of the upper half, counted from the middle, the traced
    // half-width in doubled units (the column offset from the centre line
    // times two), or -1 for a row the trace never reached. Empty when the
    // box is too large to trace.
    std::vector<int64_t> m_halfWidth;
};
