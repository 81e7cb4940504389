// A device that draws onto a QPainter (screen, printer, preview, image) with
// GDI's pixel rules: lines leave out their end pixel and take the lower of
// two pixels they pass exactly between, Ellipse traces its outline as GDI
// does (ellipse_rows.h), Ellipse and GradientFill leave out the box's right
// and bottom edges, gradient lines blend as GDI blends them, and the default
// pen (black, one device pixel) and brush (white) are what is drawn with.
// A scale and shift the painter holds (a print preview's page on the
// screen) is the device's mapping to its pixels, so that the pen stays one
// pixel wide at every zoom.
// Every primitive comes down to runs of pixels of one colour, which
// RunFiller (run_filler.h) writes into an image directly or batches for the
// painter.
#pragma once

#include <QRect>
#include <QTransform>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/run_filler.h"

class QPainter;

class QPainterDc : public GdiDevice {
public:
    // The painter must be active for the device's whole life; it draws
    // without antialiasing from here on, so that pixels come out exact. A
    // scale and shift in its world transform become the device's own
    // mapping, and the painter gets its transform back with the device's end.
    explicit QPainterDc(QPainter& painter);
    ~QPainterDc();
    QPainterDc(const QPainterDc&) = delete;
    QPainterDc& operator=(const QPainterDc&) = delete;

private:
    static BOOL DoMoveToEx(HDC dc, int x, int y, POINT* previous);
    static BOOL DoLineTo(HDC dc, int x, int y);
    static COLORREF DoSetPixel(HDC dc, int x, int y, COLORREF color);
    static BOOL DoEllipse(HDC dc, int left, int top, int right, int bottom);
    static BOOL DoGradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh,
                               ULONG meshCount, ULONG mode);
    static int DoSetGraphicsMode(HDC dc, int mode);
    static BOOL DoSetWorldTransform(HDC dc, const XFORM* transform);
    static QPainterDc& Self(HDC dc) { return *static_cast<QPainterDc*>(dc); }

    QPoint ToDevice(int x, int y) const;
    template <class Draw> void InWorld(Draw draw);
    void DrawLine(QPoint from, QPoint to);
    void DrawEllipse(QPoint corner, QPoint opposite, const QRect& clip);
    void FillRow(int y, int64_t first, int64_t last, QRgb color, const QRect& clip);
    void FillGradient(const TRIVERTEX& a, const TRIVERTEX& b, QPoint pa, QPoint pb, bool vertical,
                      const QRect& clip);

    static const GdiFunctions kFunctions;
    QPainter& m_painter;
    QRect m_clip; // the device's area, in the painter's coordinates
    POINT m_position{0, 0};
    int m_graphicsMode = GM_COMPATIBLE;
    QTransform m_world;
    QTransform m_page;    // the painter's scale and shift, taken over
    QTransform m_mapping; // world, then page: logical units to device pixels
    RunFiller m_runs;
    std::vector<QRgb> m_lineColors; // a gradient's, kept for the next
};
