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

CPreviewView* Preview() {
    for (QScrollArea* area : AfxGetMainWnd()->m_hWnd->findChildren<QScrollArea*>()) {
        CWnd* pWnd = CWnd::FromHandle(area);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CPreviewView)))
            return static_cast<CPreviewView*>(pWnd);
    }
    return nullptr;
}

// Opens the preview of a new drawing of 1000 generated shapes.
CPreviewView* OpenPreview() {
    NewDrawing();
    SendCommand(ID_STRESS_ONE_TXN);
    SendCommand(ID_FILE_PRINT_PREVIEW);
    QCoreApplication::processEvents();
    return Preview();
}

void BM_PreviewRepaint(benchmark::State& state) {
    CPreviewView* pPreview = OpenPreview();
    if (!pPreview) {
        state.SkipWithError("no preview in the main window");
        return;
    }
    QWidget* canvas = pPreview->GetCanvas();
    for (auto _ : state)
        state.SetIterationTime(Timed([canvas] { canvas->repaint(); }));
    state.counters["page_width_px"] = pPreview->GetPageRect(0).width();
    SendCommand(AFX_ID_PREVIEW_CLOSE);
}

void BM_PreviewStraight(benchmark::State& state) {
    CPreviewView* pPreview = OpenPreview();
    if (!pPreview) {
        state.SkipWithError("no preview in the main window");
        return;
    }
    const QRect page = pPreview->GetPageRect(0);
    SendCommand(AFX_ID_PREVIEW_CLOSE);
    const std::vector<GeneratedShape> shapes = ShapesOf(*ActiveDoc()->Session()->Root());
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
