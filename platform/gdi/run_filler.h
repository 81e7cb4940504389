// Fills runs of pixels, each of one opaque colour, for QPainterDc. What a
// primitive fills goes between Begin and End:
//
//   - Where the painter is Qt's raster engine drawing onto a 32-bit QImage
//     with only a whole-pixel shift, no clip of its own, no opacity and a
//     composition that keeps an opaque source, the pixels are written
//     straight into the image's bits: the same pixels the painter's own
//     fillRect would write, without its cost per call.
//   - Anywhere else (printers, PDF, a recording into a QPicture, a widget
//     whose paint region is not one rectangle, a rotated world) the runs are
//     collected and drawn through the painter at End, one drawRects call per
//     colour, a run straight below one of its width lengthening that one, so
//     a printout holds a few paths rather than a rectangle per run.
//
// Runs given between one Begin and End must not overlap: a batch keeps no
// order between its colours.
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>
#include <vector>

class QPainter;

class RunFiller {
public:
    // The painter must be active for the filler's whole life.
    explicit RunFiller(QPainter& painter);

    // Opens a primitive under the painter's present state (its transform,
    // clip, opacity), which must then hold until End.
    void Begin();

    // Fills the rectangle r, in the painter's coordinates, with color (its
    // alpha is ignored). Parts outside the paint device are left alone.
    void Fill(const QRect& r, QRgb color) {
        if (m_direct)
            Write(r, color);
        else
            Batch(r, color);
    }

    // Fills the lines of box across one axis, line k with colors[k]: rows
    // from the top when vertical, else columns from the left. colors holds
    // one colour per line of the box. Through the painter the box is drawn
    // at once, as one line of those colours stretched across it.
    void FillLines(const QRect& box, const std::vector<QRgb>& colors, bool vertical);

    // Draws what was batched since Begin; nothing is left to draw after it.
    void End();

private:
    struct ColorRects {
        QRgb color;
        std::vector<QRect> rects;
    };

    void Write(const QRect& r, QRgb color);
    void Batch(const QRect& r, QRgb color);
    bool DirectNow() const;

    QPainter& m_painter;
    uchar* m_bits = nullptr; // the image's pixels where writing them can be direct
    qsizetype m_bytesPerLine = 0;
    QRect m_writable; // the image and its paint region, in device pixels
    bool m_direct = false;
    QPoint m_shift; // painter coordinates to the image's pixels
    std::vector<ColorRects> m_batches;
    size_t m_used = 0; // batches in use since Begin; the rest keep their storage
};
