#include "platform/gdi/run_filler.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool IsOpaque32Bit(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// A whole number of pixels, well inside int range.
bool IsWholeShift(qreal d) {
    return d == std::floor(d) && std::abs(d) < (1 << 30);
}

} // namespace

RunFiller::RunFiller(QPainter& painter) : m_painter(painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    auto* image = static_cast<QImage*>(device);
    if (!IsOpaque32Bit(image->format()))
        return;
    // A widget's paint region, in the image's pixels; only a rectangle is
    // followed here, anything else goes through the painter.
    QRect writable = image->rect();
    const QRegion region = engine->systemClip();
    if (!region.isEmpty()) {
        if (region.rectCount() != 1)
            return;
        writable &= region.boundingRect();
    }
    m_writable = writable;
    m_bytesPerLine = image->bytesPerLine();
    // The buffer the engine itself draws into; bits() could detach from it.
    m_bits = const_cast<uchar*>(image->constBits());
}

// The painter's own fill of an opaque colour replaces the pixels outright
// under these conditions, which is all Write does.
bool RunFiller::DirectNow() const {
    if (!m_bits || m_painter.hasClipping() || m_painter.opacity() != 1.0)
        return false;
    const QPainter::CompositionMode mode = m_painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
        return false;
    const QTransform& t = m_painter.deviceTransform();
    return t.type() <= QTransform::TxTranslate && IsWholeShift(t.dx()) && IsWholeShift(t.dy());
}

void RunFiller::Begin() {
    m_direct = DirectNow();
    if (m_direct) {
        const QTransform& t = m_painter.deviceTransform();
        m_shift = QPoint(int(t.dx()), int(t.dy()));
    }
    m_used = 0;
}

void RunFiller::Batch(const QRect& r, QRgb color) {
    if (r.isEmpty())
        return;
    auto batch = std::find_if(m_batches.begin(), m_batches.begin() + ptrdiff_t(m_used),
                              [color](const ColorRects& b) { return b.color == color; });
    if (batch == m_batches.begin() + ptrdiff_t(m_used)) {
        if (m_used == m_batches.size())
            m_batches.push_back({});
        batch = m_batches.begin() + ptrdiff_t(m_used++);
        batch->color = color;
        batch->rects.clear();
    }
    // A run straight below one of the last two of its width (an ellipse's
    // outline down either side, its inside about the middle) lengthens it,
    // so a printout holds fewer rectangles.
    std::vector<QRect>& rects = batch->rects;
    for (size_t back = 1; back <= 2 && back <= rects.size(); ++back) {
        QRect& above = rects[rects.size() - back];
        if (above.left() == r.left() && above.width() == r.width() &&
            above.bottom() + 1 == r.top()) {
            above.setBottom(r.bottom());
            return;
        }
    }
    rects.push_back(r);
}

namespace {

// Four pixels a store: at -O2 the compiler leaves a plain loop one pixel a
// store, and filling is most of what a repaint does.
void FillPixels(uint32_t* line, int count, uint32_t pixel) {
    using Quad = uint32_t __attribute__((vector_size(16)));
    const Quad quad = {pixel, pixel, pixel, pixel};
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        std::memcpy(line + k, &quad, sizeof quad);
        std::memcpy(line + k + 4, &quad, sizeof quad);
    }
    for (; k + 4 <= count; k += 4)
        std::memcpy(line + k, &quad, sizeof quad);
    for (; k < count; ++k)
        line[k] = pixel;
}

} // namespace

// r is in the painter's coordinates; what lies outside the writable part of
// the image is left alone.
void RunFiller::Write(const QRect& r, QRgb color) {
    const int left = int(std::max<int64_t>(int64_t(r.left()) + m_shift.x(), m_writable.left()));
    const int right = int(std::min<int64_t>(int64_t(r.right()) + m_shift.x(), m_writable.right()));
    const int top = int(std::max<int64_t>(int64_t(r.top()) + m_shift.y(), m_writable.top()));
    const int bottom =
        int(std::min<int64_t>(int64_t(r.bottom()) + m_shift.y(), m_writable.bottom()));
    if (left > right)
        return;
    const uint32_t pixel = 0xFF000000u | color;
    for (int y = top; y <= bottom; ++y)
        FillPixels(reinterpret_cast<uint32_t*>(m_bits + y * m_bytesPerLine) + left,
                   right - left + 1, pixel);
}

// Through the painter, a line of one pixel per colour stretched over the
// box: without smooth scaling each pixel of the box takes its line's colour.
void RunFiller::FillLines(const QRect& box, const std::vector<QRgb>& colors, bool vertical) {
    if (box.isEmpty())
        return;
    if (m_direct) {
        for (size_t k = 0; k < colors.size(); ++k) {
            const int at = int(k) + (vertical ? box.top() : box.left());
            Write(vertical ? QRect(box.left(), at, box.width(), 1)
                           : QRect(at, box.top(), 1, box.height()),
                  colors[k]);
        }
        return;
    }
    const int count = int(colors.size());
    QImage line(vertical ? 1 : count, vertical ? count : 1, QImage::Format_RGB32);
    for (int k = 0; k < count; ++k)
        line.setPixel(vertical ? 0 : k, vertical ? k : 0, 0xFF000000u | colors[size_t(k)]);
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.drawImage(box, line);
    m_painter.restore();
}

void RunFiller::End() {
    if (!m_direct && m_used > 0) {
        m_painter.save();
        m_painter.setPen(Qt::NoPen);
        for (size_t k = 0; k < m_used; ++k) {
            m_painter.setBrush(QColor(m_batches[k].color));
            m_painter.drawRects(m_batches[k].rects.data(), int(m_batches[k].rects.size()));
        }
        m_painter.restore();
    }
    m_used = 0;
}
