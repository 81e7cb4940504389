// The device writes an image's pixels itself only where that gives what the
// painter would draw. Under each painter state and image format below, and
// within a widget's paint region, a scene drawn live must equal the same
// scene recorded into a QPicture and played back, which always draws through
// the painter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "platform/gdi/qpainter_dc.h"
#include "platform/gdi/run_filler.h"

namespace {

constexpr int kSize = 48;
const QRgb kBackground = qRgb(0, 0, 255);

void Gradient(HDC dc, int left, int top, int right, int bottom, ULONG mode) {
    TRIVERTEX v[2] = {{left, top, 0x1200, 0x3400, 0x5600, 0},
                      {right, bottom, 0xFE00, 0xDC00, 0xBA00, 0}};
    GRADIENT_RECT r = {0, 1};
    GradientFill(dc, v, 2, &r, 1, mode);
}

// Every primitive, partly off the device too.
void Scene(HDC dc) {
    Gradient(dc, 2, 2, 30, 20, GRADIENT_FILL_RECT_V);
    Gradient(dc, 20, 26, 60, 46, GRADIENT_FILL_RECT_H);
    Ellipse(dc, 5, 10, 40, 36);
    Ellipse(dc, 30, -10, 70, 20);
    const int ends[][2] = {{47, 24}, {40, 47}, {24, 47}, {0, 40},
                           {0, 24},  {8, 0},   {24, 0},  {60, 3}};
    for (auto& e : ends) {
        MoveToEx(dc, 24, 24, nullptr);
        LineTo(dc, e[0], e[1]);
    }
    SetPixel(dc, 3, 44, RGB(200, 10, 90));
}

using State = std::function<void(QPainter&)>;

QImage Blank(QImage::Format format) {
    QImage image(kSize, kSize, format);
    image.fill(kBackground);
    return image;
}

QImage DrawnLive(QImage::Format format, const State& state) {
    QImage image = Blank(format);
    QPainter painter(&image);
    state(painter);
    QPainterDc dc(painter);
    Scene(&dc);
    return image;
}

QImage PlayedBack(QImage::Format format, const State& state) {
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, kSize, kSize));
    {
        QPainter recorder(&picture);
        QPainterDc dc(recorder);
        Scene(&dc);
    }
    QImage image = Blank(format);
    QPainter painter(&image);
    state(painter);
    painter.drawPicture(0, 0, picture);
    return image;
}

// Pixels in which two images of the scene's size differ, the first named.
int Differing(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && ++differing == 1)
                ADD_FAILURE() << "first at (" << x << ", " << y << "): " << std::hex
                              << a.pixel(x, y) << " against " << b.pixel(x, y);
    return differing;
}

} // namespace

TEST(QPainterDcState, DrawsWhatThePainterWouldUnderEachState) {
    struct Case {
        const char* name;
        State state;
    };
    const Case cases[] = {
        {"plain", [](QPainter&) {}},
        {"shifted", [](QPainter& p) { p.translate(7, -5); }},
        {"clipped", [](QPainter& p) { p.setClipRect(6, 9, 25, 20); }},
        {"half opaque", [](QPainter& p) { p.setOpacity(0.5); }},
        {"multiplied",
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
    };
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                  QImage::Format_ARGB32, QImage::Format_RGB16}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", format " << int(format));
            EXPECT_EQ(Differing(DrawnLive(format, c.state), PlayedBack(format, c.state)), 0);
        }
    }
}

// A scale and shift of the painter is the device's mapping to its pixels,
// as a world transform is: the pen stays one pixel wide, where a recording
// played back scaled would draw it as wide as the scale.
TEST(QPainterDcState, APaintersScaleMapsLikeAWorldTransform) {
    // Stretched one way and squeezed the other; a page shrunk to 38.8%.
    const XFORM transforms[] = {{2, 0, 0, 0.5, 3, 2}, {0.388f, 0, 0, 0.388f, 0, 0}};
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB16}) {
        for (const XFORM& t : transforms) {
            SCOPED_TRACE(testing::Message() << int(format) << ", scale " << t.eM11);
            const QImage scaled = DrawnLive(format, [&t](QPainter& p) {
                p.translate(t.eDx, t.eDy);
                p.scale(t.eM11, t.eM22);
            });
            QImage world = Blank(format);
            {
                QPainter painter(&world);
                QPainterDc dc(painter);
                SetGraphicsMode(&dc, GM_ADVANCED);
                SetWorldTransform(&dc, &t);
                Scene(&dc);
            }
            EXPECT_EQ(Differing(scaled, world), 0);
        }
    }
}

// The painter gets its own transform back when the device is done.
TEST(QPainterDcState, ThePainterKeepsItsTransform) {
    QImage image = Blank(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(3, 3);
    const QTransform before = painter.worldTransform();
    {
        QPainterDc dc(painter);
        EXPECT_TRUE(painter.worldTransform().isIdentity());
    }
    EXPECT_EQ(painter.worldTransform(), before);
}

namespace {

class SceneWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPainterDc dc(painter);
        Scene(&dc);
    }
};

// The widget rendered onto an image within region only, as a partial
// repaint paints it; render puts the region's corner at the offset given.
QImage Rendered(SceneWidget& widget, const QRegion& region) {
    QImage image = Blank(QImage::Format_ARGB32_Premultiplied);
    widget.render(&image, region.boundingRect().topLeft(), region, QWidget::RenderFlags());
    return image;
}

} // namespace

TEST(QPainterDcState, WidgetPaintsOnlyItsPaintRegion) {
    int argc = 1;
    char name[] = "painter_state_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    SceneWidget widget;
    widget.resize(kSize, kSize);
    const QImage whole = Rendered(widget, QRegion(0, 0, kSize, kSize));
    for (const QRegion& region :
         {QRegion(5, 8, 20, 30), QRegion(5, 8, 20, 30) + QRegion(28, 2, 15, 40)}) {
        SCOPED_TRACE(testing::Message() << region.rectCount() << " rectangles");
        const QImage part = Rendered(widget, region);
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const QRgb want =
                    region.contains(QPoint(x, y)) ? whole.pixel(x, y) : QRgb(kBackground);
                wrong += part.pixel(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Batched for the painter, runs stacked, narrowing, widening, one row apart
// and side by side each cover what they were given and nothing more.
TEST(RunFiller, BatchedRunsCoverWhatTheyWereGiven) {
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), red = qRgb(255, 0, 0);
    const struct {
        QRect run;
        QRgb color;
    } runs[] = {
        {{10, 5, 6, 1}, black},  {{30, 5, 2, 1}, black},  {{10, 6, 6, 1}, black},
        {{30, 6, 2, 1}, black},  {{10, 7, 3, 1}, black},  {{16, 7, 4, 1}, white},
        {{10, 8, 8, 1}, black},  {{10, 10, 8, 1}, black}, {{10, 11, 8, 2}, red},
        {{20, 20, 1, 5}, black}, {{21, 20, 1, 5}, black}, {{20, 25, 2, 1}, black},
        {{5, 30, 1, 1}, white},  {{5, 31, 1, 1}, black},  {{5, 32, 1, 1}, white},
    };
    auto fillAll = [&](QPainter& painter) {
        RunFiller filler(painter);
        filler.Begin();
        for (const auto& r : runs)
            filler.Fill(r.run, r.color);
        filler.End();
    };
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, kSize, kSize));
    {
        QPainter recorder(&picture);
        fillAll(recorder);
    }
    QImage played = Blank(QImage::Format_RGB32);
    {
        QPainter painter(&played);
        painter.drawPicture(0, 0, picture);
    }
    QImage expected = Blank(QImage::Format_RGB32);
    for (const auto& r : runs)
        for (int y = r.run.top(); y <= r.run.bottom(); ++y)
            for (int x = r.run.left(); x <= r.run.right(); ++x)
                expected.setPixel(x, y, r.color);
    EXPECT_EQ(Differing(played, expected), 0);
    QImage live = Blank(QImage::Format_RGB32);
    {
        QPainter painter(&live);
        fillAll(painter);
    }
    EXPECT_EQ(Differing(live, expected), 0);
}
