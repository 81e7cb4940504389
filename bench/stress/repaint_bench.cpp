// What every mouse move of a gesture costs: a full repaint of the view with
// 1000 and 10,000 generated shapes, against the same shapes drawn with
// QPainter's own primitives onto a QImage of the view's size. Between the
// two, the view's OnDraw alone onto such an image: the shape kinds through
// the device context, without the widget's paint machinery.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "bench/stress/figures.h"
#include "bench/stress/offscreen_program.h"
#include "bench/stress/straight_drawing.h"
#include "drawing/shape_driver.h"
#include "platform/framework/dc.h"
#include "view/view_command_ids.h"

namespace {

// Gives the active document n generated shapes, unless the drawing it has
// is the one made for n: the three measures of one size see the same shapes.
void PrepareDrawing(int n) {
    static StoreId preparedStore = 0;
    static int preparedShapes = 0;
    if (ActiveDoc()->Session()->Store() == preparedStore && preparedShapes == n)
        return;
    NewDrawing();
    for (int k = 0; k < n / kShapes; ++k)
        SendCommand(ID_STRESS_ONE_TXN);
    // Lets the paint the commands asked for happen now, not inside a measure.
    QCoreApplication::processEvents();
    preparedStore = ActiveDoc()->Session()->Store();
    preparedShapes = n;
}

QImage ViewSizedImage() {
    return QImage(ActiveView()->m_hWnd->size(), QImage::Format_RGB32);
}

void BM_ViewRepaint(benchmark::State& state) {
    PrepareDrawing(int(state.range(0)));
    CQuilloView* view = ActiveView();
    for (auto _ : state)
        state.SetIterationTime(Timed([view] {
            view->Invalidate(TRUE);
            view->m_hWnd->repaint();
        }));
}

void BM_OnDrawOnImage(benchmark::State& state) {
    PrepareDrawing(int(state.range(0)));
    CQuilloView* view = ActiveView();
    QImage image = ViewSizedImage();
    for (auto _ : state)
        state.SetIterationTime(Timed([&] {
            QPainter painter(&image);
            painter.fillRect(image.rect(), Qt::white);
            CDC dc(painter, FALSE);
            view->OnDraw(&dc);
        }));
}

// The view's picture, drawn once the way the view paints it.
QImage ViewPicture() {
    QImage image = ViewSizedImage();
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    CDC dc(painter, FALSE);
    ActiveView()->OnDraw(&dc);
    return image;
}

// Share of the pixels in which two pictures of one size differ, in percent.
// A gradient's colours may round differently, so only a clear difference in
// some channel counts.
double DifferingPixels(const QImage& a, const QImage& b) {
    constexpr int kClear = 16;
    int64_t differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += std::abs(qRed(p) - qRed(q)) > kClear ||
                         std::abs(qGreen(p) - qGreen(q)) > kClear ||
                         std::abs(qBlue(p) - qBlue(q)) > kClear;
        }
    return 100.0 * double(differing) / (double(a.width()) * a.height());
}

// Beside the time, how far its picture is from the view's: the two draw the
// same primitives, so they differ only where the pixel rules do.
void BM_Straight(benchmark::State& state) {
    PrepareDrawing(int(state.range(0)));
    const std::vector<GeneratedShape> shapes = ShapesOf(*ActiveDoc()->Session()->Root());
    QImage image = ViewSizedImage();
    for (auto _ : state)
        state.SetIterationTime(Timed([&] {
            QPainter painter(&image);
            DrawStraight(painter, shapes);
        }));
    state.counters["differing_pixels_pct"] = DifferingPixels(image, ViewPicture());
}

// The shapes of one kind alone, each through its kind's Draw as the view
// calls it, onto an image already white.
void BM_KindThroughDevice(benchmark::State& state) {
    PrepareDrawing(kShapes);
    const int32_t kind = int32_t(state.range(0));
    DrawingRoot* root = ActiveDoc()->Session()->Root();
    std::vector<ShapeRecord*> ofKind;
    for (auto& [id, shape] : root->shapes)
        if (shape.kind == kind)
            ofKind.push_back(&shape);
    QImage image = ViewSizedImage();
    image.fill(Qt::white);
    for (auto _ : state)
        state.SetIterationTime(Timed([&] {
            QPainter painter(&image);
            CDC dc(painter, FALSE);
            ShapePainter shapes(root, dc.m_hDC);
            for (ShapeRecord* shape : ofKind)
                shapes.Draw(*shape);
        }));
    state.counters["shapes"] = double(ofKind.size());
}

void BM_KindStraight(benchmark::State& state) {
    PrepareDrawing(kShapes);
    std::vector<GeneratedShape> ofKind;
    for (const GeneratedShape& shape : ShapesOf(*ActiveDoc()->Session()->Root()))
        if (shape.kind == state.range(0))
            ofKind.push_back(shape);
    QImage image = ViewSizedImage();
    image.fill(Qt::white);
    for (auto _ : state)
        state.SetIterationTime(Timed([&] {
            QPainter painter(&image);
            DrawShapesStraight(painter, ofKind);
        }));
    state.counters["shapes"] = double(ofKind.size());
}

} // namespace

void RegisterRepaintBenchmarks() {
    for (int n : {1000, 10000}) {
        Manual(benchmark::RegisterBenchmark("Repaint/view", BM_ViewRepaint))->Arg(n);
        Manual(benchmark::RegisterBenchmark("Repaint/OnDraw onto a QImage", BM_OnDrawOnImage))
            ->Arg(n);
        Manual(benchmark::RegisterBenchmark("Repaint/straight QPainter", BM_Straight))->Arg(n);
    }
    Manual(benchmark::RegisterBenchmark("KindRepaint/through the device", BM_KindThroughDevice))
        ->DenseRange(0, 4);
    Manual(benchmark::RegisterBenchmark("KindRepaint/straight QPainter", BM_KindStraight))
        ->DenseRange(0, 4);
}
