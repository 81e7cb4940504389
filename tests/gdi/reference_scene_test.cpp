// Draws fixed scenes through the QPainter device and holds them, pixel for
// pixel, against the pictures GDI itself drew of the same calls (kept in
// reference/). Scene 1 is drawn 1:1; scene 2 is drawn as a printout is, under
// GM_ADVANCED with both axes scaled by 5; scene 3 is an atlas of ellipses,
// drawn 1:1 and, where GDI's atlas holds the boxes, as a printout. Each is
// drawn onto an image, where the device writes pixels itself, and recorded
// into a QPicture played back onto one, where it draws through the painter
// as on a printer.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/gdi/qpainter_dc.h"

namespace {

COLORREF RedOf(COLORREF c) {
    return c & 0xFF;
}
COLORREF GreenOf(COLORREF c) {
    return (c >> 8) & 0xFF;
}
COLORREF BlueOf(COLORREF c) {
    return (c >> 16) & 0xFF;
}

void Cross(HDC dc, int x, int y) {
    MoveToEx(dc, x + 4, y + 4, nullptr);
    LineTo(dc, x - 4, y - 4);
    MoveToEx(dc, x + 4, y - 4, nullptr);
    LineTo(dc, x - 4, y + 4);
}

void Gradient(HDC dc, POINT a, POINT b, COLORREF ca, COLORREF cb) {
    TRIVERTEX v[2] = {{a.x, a.y, COLOR16(RedOf(ca) << 8), COLOR16(GreenOf(ca) << 8),
                       COLOR16(BlueOf(ca) << 8), 0xFF00},
                      {b.x, b.y, COLOR16(RedOf(cb) << 8), COLOR16(GreenOf(cb) << 8),
                       COLOR16(BlueOf(cb) << 8), 0xFF00}};
    GRADIENT_RECT r = {0, 1};
    GradientFill(dc, v, 2, &r, 1, GRADIENT_FILL_RECT_V);
}

void Scene1(HDC dc) {
    // A fan of lines from one centre through all eight octants, slopes with ties (1/2, 2, 1/3).
    const int cx = 60, cy = 60;
    const int ends[][2] = {{100, 60}, {100, 80}, {100, 100}, {80, 100}, {60, 100}, {40, 100},
                           {20, 100}, {20, 80},  {20, 60},   {20, 40},  {20, 20},  {40, 20},
                           {60, 20},  {80, 20},  {100, 20},  {100, 40}, {99, 73},  {33, 7}};
    for (auto& e : ends) {
        MoveToEx(dc, cx, cy, nullptr);
        LineTo(dc, e[0], e[1]);
    }
    // Zero-length and one-pixel lines, single pixels.
    MoveToEx(dc, 110, 10, nullptr);
    LineTo(dc, 110, 10);
    MoveToEx(dc, 114, 10, nullptr);
    LineTo(dc, 115, 10);
    MoveToEx(dc, 118, 10, nullptr);
    LineTo(dc, 119, 11);
    SetPixel(dc, 122, 10, RGB(0, 0, 0));
    SetPixel(dc, 124, 10, RGB(255, 0, 0));
    // Ellipses: even and odd widths and heights, thin ones, tiny ones, reversed corners.
    Ellipse(dc, 130, 10, 171, 31);
    Ellipse(dc, 180, 10, 220, 30);
    Ellipse(dc, 230, 10, 233, 50);
    Ellipse(dc, 240, 10, 280, 13);
    Ellipse(dc, 290, 10, 291, 11);
    Ellipse(dc, 295, 10, 297, 12);
    Ellipse(dc, 300, 10, 303, 13);
    Ellipse(dc, 306, 10, 310, 14);
    Ellipse(dc, 171, 70, 130, 40);
    Ellipse(dc, 180, 40, 260, 100);
    // Gradients: both vertex orders, a one-row and a one-column box, an empty one, overlaps.
    Gradient(dc, {10, 120}, {110, 200}, RGB(255, 0, 0), RGB(0, 0, 255));
    Gradient(dc, {230, 200}, {120, 120}, RGB(0, 255, 0), RGB(255, 255, 255));
    Gradient(dc, {240, 120}, {300, 121}, RGB(0, 0, 0), RGB(255, 255, 255));
    Gradient(dc, {305, 120}, {306, 200}, RGB(0, 0, 0), RGB(255, 255, 255));
    Gradient(dc, {250, 150}, {250, 190}, RGB(0, 0, 0), RGB(0, 0, 0));
    Ellipse(dc, 80, 150, 160, 230);
    MoveToEx(dc, 0, 239, nullptr);
    LineTo(dc, 319, 160);
}

void Scene2(HDC dc) {
    SetGraphicsMode(dc, GM_ADVANCED);
    XFORM x = {5.0f, 0.0f, 0.0f, 5.0f, 0.0f, 0.0f};
    SetWorldTransform(dc, &x);
    MoveToEx(dc, 5, 5, nullptr);
    LineTo(dc, 40, 20);
    MoveToEx(dc, 5, 30, nullptr);
    LineTo(dc, 20, 60);
    Cross(dc, 30, 40);
    Ellipse(dc, 50, 5, 90, 25);
    Ellipse(dc, 95, 5, 105, 15);
    Gradient(dc, {50, 30}, {90, 60}, RGB(255, 128, 128), RGB(255, 255, 128));
    Ellipse(dc, 70, 45, 100, 70);
}

// One ellipse in every box of 1 to 24 by 1 to 24 pixels, in cells 28 pixels
// apart, then tall and wide boxes whose outline trace meets ties.
QRect AtlasBox(int width, int height) {
    return QRect(2 + (width - 1) * 28, 2 + (height - 1) * 28, width, height);
}

void Scene3(HDC dc) {
    for (int h = 1; h <= 24; h++)
        for (int w = 1; w <= 24; w++) {
            QRect box = AtlasBox(w, h);
            Ellipse(dc, box.left(), box.top(), box.left() + w, box.top() + h);
        }
    const int boxes[][2] = {{4, 7},   {7, 4},  {10, 19}, {19, 10}, {18, 35}, {35, 18}, {20, 39},
                            {39, 20}, {5, 41}, {41, 5},  {33, 61}, {61, 33}, {47, 47}, {63, 31}};
    int x = 2, y = 2 + 24 * 28;
    for (auto& b : boxes) {
        if (x + b[0] > 670) {
            x = 2;
            y += 66;
        }
        Ellipse(dc, x, y, x + b[0], y + b[1]);
        x += b[0] + 6;
    }
}

// Under the print transform a box of 1 to 4 by 1 to 4 becomes one of 5 to 20
// by 5 to 20 device pixels, which GDI draws as it draws that box 1:1 (as
// scene 2 shows): these are the boxes the atlas holds.
constexpr int kPrintScale = 5;
constexpr int kPrintedSides = 4;

QPoint PrintedCorner(int width, int height) {
    return QPoint(2 + (width - 1) * 6, 2 + (height - 1) * 6);
}

void Scene3Printed(HDC dc) {
    SetGraphicsMode(dc, GM_ADVANCED);
    XFORM x = {float(kPrintScale), 0.0f, 0.0f, float(kPrintScale), 0.0f, 0.0f};
    SetWorldTransform(dc, &x);
    for (int h = 1; h <= kPrintedSides; h++)
        for (int w = 1; w <= kPrintedSides; w++) {
            QPoint corner = PrintedCorner(w, h);
            Ellipse(dc, corner.x(), corner.y(), corner.x() + w, corner.y() + h);
        }
}

QImage Reference(const char* name) {
    QImage image(QString(QUILLO_GDI_REFERENCE "/") + name + ".png");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// GDI's own pixels of each printed box, cut from its atlas and laid where
// the print transform puts the box.
QImage Scene3PrintedReference() {
    QImage atlas = Reference("scene3");
    if (atlas.isNull())
        return atlas;
    const int side =
        kPrintScale * (PrintedCorner(kPrintedSides, kPrintedSides).x() + kPrintedSides);
    QImage image(side + 2, side + 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int h = 1; h <= kPrintedSides; h++)
        for (int w = 1; w <= kPrintedSides; w++)
            painter.drawImage(PrintedCorner(w, h) * kPrintScale,
                              atlas.copy(AtlasBox(w * kPrintScale, h * kPrintScale)));
    return image;
}

struct Scene {
    const char* name;
    void (*draw)(HDC);
    QImage (*reference)() = nullptr; // GDI's picture of the scene, or the file of its name
};

void PrintTo(const Scene& scene, std::ostream* out) {
    *out << scene.name;
}

enum class Route { kImage, kRecorded };

void PrintTo(Route route, std::ostream* out) {
    *out << (route == Route::kImage ? "onto an image" : "recorded");
}

QImage Draw(const Scene& scene, QSize size, Route route) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (route == Route::kImage) {
        QPainterDc dc(painter);
        scene.draw(&dc);
        return image;
    }
    QPicture picture;
    picture.setBoundingRect(QRect(QPoint(0, 0), size));
    QPainter recorder(&picture);
    QPainterDc dc(recorder);
    scene.draw(&dc);
    recorder.end();
    painter.drawPicture(0, 0, picture);
    return image;
}

int ChannelGap(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

std::string Hex(QRgb c) {
    return QString::asprintf("%02x%02x%02x", qRed(c), qGreen(c), qBlue(c)).toStdString();
}

class ReferenceScene : public testing::TestWithParam<std::tuple<Scene, Route>> {};

// Names the first few pixels that differ and counts them all; the picture
// drawn is left beside the test for a look when any differ.
TEST_P(ReferenceScene, MatchesGdiPixelForPixel) {
    const auto& [scene, route] = GetParam();
    QImage expected = scene.reference ? scene.reference() : Reference(scene.name);
    ASSERT_FALSE(expected.isNull()) << scene.name;
    QImage actual = Draw(scene, expected.size(), route);
    int differing = 0, farOff = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            QRgb want = expected.pixel(x, y), got = actual.pixel(x, y);
            if (want == got)
                continue;
            if (++differing <= 12)
                ADD_FAILURE() << scene.name << " (" << x << ", " << y << "): GDI " << Hex(want)
                              << ", drawn " << Hex(got);
            farOff += ChannelGap(want, got) > 2;
        }
    EXPECT_EQ(differing, 0) << farOff << " of them by more than 2 levels";
    if (differing)
        actual.save(QString(scene.name) + ".drawn.png");
}

INSTANTIATE_TEST_SUITE_P(
    Gdi, ReferenceScene,
    testing::Combine(
        testing::Values(Scene{"scene1", Scene1}, Scene{"scene2", Scene2}, Scene{"scene3", Scene3},
                        Scene{"scene3_printed", Scene3Printed, Scene3PrintedReference}),
        testing::Values(Route::kImage, Route::kRecorded)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Route::kImage ? "_image" : "_recorded");
    });

} // namespace
