// Print Preview of 1000 generated shapes: one repaint of the preview with
// its page fitted to the window, against the same shapes drawn with
// QPainter's own primitives onto an image of the page's size at the page's
// scale (five printer pixels to a view pixel, shrunk to the window), a
// white page first, as a Qt program would draw its preview page.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>

#include "bench/stress/figures.h"
#include "bench/stress/offscreen_program.h"
#include "bench/stress/straight_drawing.h"
#include "platform/framework/app.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/preview_view.h"
#include "view/view_command_ids.h"

namespace {

QWidget* PreviewCanvas() {
    CWnd* pMain = AfxGetMainWnd();
    for (QScrollArea* area : pMain->m_hWnd->findChildren<QScrollArea*>()) {
        CWnd* pWnd = CWnd::FromHandle(area);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CPreviewView)))
            return area->widget();
    }
    return nullptr;
}

// Opens the preview of a new drawing of 1000 generated shapes.
QWidget* OpenPreview() {
    NewDrawing();
    SendCommand(ID_STRESS_ONE_TXN);
    SendCommand(ID_FILE_PRINT_PREVIEW);
    QCoreApplication::processEvents();
    return PreviewCanvas();
}

// The page the preview shows: where it lies on the canvas, as drawn.
QRect PageOf(QWidget* canvas) {
    const QImage picture = canvas->grab().toImage();
    QRect page;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(255, 255, 255))
                page |= QRect(x, y, 1, 1);
    return page;
}

void BM_PreviewRepaint(benchmark::State& state) {
    QWidget* canvas = OpenPreview();
    if (!canvas) {
        state.SkipWithError("no preview in the main window");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(Timed([canvas] { canvas->repaint(); }));
    state.counters["page_width_px"] = PageOf(canvas).width();
    SendCommand(AFX_ID_PREVIEW_CLOSE);
}

void BM_PreviewStraight(benchmark::State& state) {
    QWidget* canvas = OpenPreview();
    if (!canvas) {
        state.SkipWithError("no preview in the main window");
        return;
    }
    const QRect page = PageOf(canvas);
    SendCommand(AFX_ID_PREVIEW_CLOSE);
    const std::vector<GeneratedShape> shapes = ShapesOf(*ActiveDoc()->m_root);
    QPrinter* printer = AfxGetApp()->GetPrinter();
    const QRect paper = printer->pageLayout().fullRectPixels(printer->resolution());
    const QRect printable = printer->pageLayout().paintRectPixels(printer->resolution());
    const double scale = double(page.width()) / paper.width();
    QImage image(page.size(), QImage::Format_RGB32);
    for (auto _ : state)
        state.SetIterationTime(Timed([&] {
            QPainter painter(&image);
            painter.fillRect(image.rect(), Qt::white);
            painter.translate((printable.left() - paper.left()) * scale,
                              (printable.top() - paper.top()) * scale);
            painter.scale(5 * scale, 5 * scale);
            DrawShapesStraight(painter, shapes);
        }));
}

} // namespace

void RegisterPreviewBenchmarks() {
    Manual(benchmark::RegisterBenchmark("Preview/page of 1000 shapes", BM_PreviewRepaint));
    Manual(benchmark::RegisterBenchmark("Preview/straight QPainter", BM_PreviewStraight));
}
