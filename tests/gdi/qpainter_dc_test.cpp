#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <vector>

#include "platform/gdi/qpainter_dc.h"
#include "tests/shapes/map_point_store.h"
#include "tests/shapes/shapes_library.h"

namespace {

using Points = std::vector<POINT>;

const QRgb kBackground = qRgb(0, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kLightRed = qRgb(0xFF, 0x80, 0x80);
const QRgb kLightYellow = qRgb(0xFF, 0xFF, 0x80);

struct Shape {
    KindIndex kind;
    Points points;
};

// Paints the shapes through the plug-in's kinds onto a fresh image; before
// them, prepare gets the device (to set a transform, say).
template <class Prepare>
QImage Render(const std::vector<Shape>& shapes, Prepare prepare, int size = 64) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    QPainterDc dc(painter);
    prepare(&dc);
    for (const Shape& shape : shapes) {
        MapPointStore store;
        store.AddShape(shape.points);
        PointIdList list = store.DrawList();
        LoadShapesLibrary().kinds.at(shape.kind).Draw(&store, &dc, &list);
    }
    return image;
}

QImage Render(const std::vector<Shape>& shapes) {
    return Render(shapes, [](HDC) {});
}

void ScaleByFive(HDC dc) {
    ASSERT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
    XFORM scale{5, 0, 0, 5, 0, 0};
    ASSERT_TRUE(SetWorldTransform(dc, &scale));
}

int CountBlack(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == kBlack;
    return count;
}

} // namespace

TEST(QPainterDc, LineLeavesOutItsEndPixel) {
    const POINT ends[][2] = {
        {{10, 10}, {20, 10}}, {{20, 10}, {10, 10}}, {{5, 5}, {5, 30}},    {{5, 5}, {25, 25}},
        {{40, 2}, {3, 17}},   {{8, 50}, {14, 3}},   {{30, 30}, {30, 30}},
    };
    for (const auto& end : ends) {
        POINT a = end[0], b = end[1];
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " to " << b.x << "," << b.y);
        QImage image = Render({{kLine, {a, b}}});
        int length = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        EXPECT_EQ(CountBlack(image), length);
        EXPECT_EQ(image.pixel(b.x, b.y), kBackground);
        if (length) {
            EXPECT_EQ(image.pixel(a.x, a.y), kBlack);
        }
    }
}

TEST(QPainterDc, HorizontalLineCoversItsRunExactly) {
    QImage image = Render({{kLine, {{10, 10}, {20, 10}}}});
    for (int x = 10; x < 20; ++x)
        EXPECT_EQ(image.pixel(x, 10), kBlack) << x;
    EXPECT_EQ(image.pixel(9, 10), kBackground);
    EXPECT_EQ(image.pixel(20, 10), kBackground);
}

// Where a line passes exactly between two pixels, GDI takes the one with the
// smaller coordinate, in every octant and whichever end the line starts from.
TEST(QPainterDc, LineBetweenTwoPixelsTakesTheLowerOne) {
    struct Case {
        POINT from, to;
        QPoint taken, passed; // the pixels on either side of the tie
    };
    const Case cases[] = {
        {{20, 20}, {24, 22}, {21, 20}, {21, 21}}, {{20, 20}, {16, 22}, {19, 20}, {19, 21}},
        {{20, 20}, {24, 18}, {21, 19}, {21, 20}}, {{20, 20}, {16, 18}, {19, 19}, {19, 20}},
        {{20, 20}, {22, 24}, {20, 21}, {21, 21}}, {{20, 20}, {18, 24}, {19, 21}, {20, 21}},
        {{20, 20}, {22, 16}, {20, 19}, {21, 19}}, {{20, 20}, {18, 16}, {19, 19}, {20, 19}},
        {{24, 22}, {20, 20}, {23, 21}, {23, 22}}, {{22, 24}, {20, 20}, {21, 23}, {22, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        QImage image = Render({{kLine, {c.from, c.to}}});
        EXPECT_EQ(image.pixel(c.taken), kBlack);
        EXPECT_EQ(image.pixel(c.passed), kBackground);
    }
}

// Drawn on top of a gradient, so the white fill shows that it covers it.
TEST(QPainterDc, EllipseStaysInsideItsBoxAndCoversWhatLiesBelow) {
    for (Points corners : {Points{{10, 10}, {30, 20}}, Points{{30, 20}, {10, 10}}}) {
        QImage image = Render({{kRectangle, {{0, 0}, {40, 40}}}, {kEllipse, corners}});
        EXPECT_EQ(image.pixel(10, 15), kBlack); // left edge
        EXPECT_EQ(image.pixel(29, 15), kBlack); // last column inside the box
        EXPECT_NE(image.pixel(30, 15), kBlack); // right edge left out
        EXPECT_EQ(image.pixel(20, 10), kBlack); // top edge
        EXPECT_EQ(image.pixel(20, 19), kBlack); // last row inside the box
        EXPECT_NE(image.pixel(20, 20), kBlack); // bottom edge left out
        EXPECT_EQ(image.pixel(20, 15), kWhite); // filled over the gradient
    }
}

TEST(QPainterDc, CircleSpansItsDiameter) {
    QImage image = Render({{kCircle, {{10, 30}, {30, 30}}}}); // box (10, 20, 30, 40)
    EXPECT_EQ(image.pixel(10, 30), kBlack);
    EXPECT_EQ(image.pixel(29, 30), kBlack);
    EXPECT_EQ(image.pixel(30, 30), kBackground);
    EXPECT_EQ(image.pixel(20, 20), kBlack);
    EXPECT_EQ(image.pixel(20, 40), kBackground);
    EXPECT_EQ(image.pixel(20, 30), kWhite);
}

// The near edge takes its vertex's colour; the last line, nine tenths of the
// way over ten lines, stops one step short of the far vertex's.
TEST(QPainterDc, GradientKeepsEachVertexColourOnItsOwnEdge) {
    const QRgb kNineTenthsYellow = qRgb(0xFF, 0xF3, 0x80);
    const QRgb kNineTenthsRed = qRgb(0xFF, 0x8D, 0x80);
    struct Case {
        Points corners;
        QRgb top, bottom;
    };
    const Case cases[] = {
        {{{4, 4}, {24, 14}}, kLightRed, kNineTenthsYellow},
        {{{24, 14}, {4, 4}}, kLightYellow, kNineTenthsRed}, // dragged upward: red below
        {{{24, 4}, {4, 14}}, kLightRed, kNineTenthsYellow},
    };
    for (const Case& c : cases) {
        QImage image = Render({{kRectangle, c.corners}});
        for (int x = 4; x < 24; ++x) {
            EXPECT_EQ(image.pixel(x, 4), c.top) << x;
            EXPECT_EQ(image.pixel(x, 13), c.bottom) << x;
            EXPECT_EQ(image.pixel(x, 14), kBackground) << x;
        }
        for (int y = 4; y < 14; ++y) {
            EXPECT_EQ(image.pixel(24, y), kBackground) << y;
            EXPECT_EQ(image.pixel(3, y), kBackground) << y;
        }
        // Only green changes, and it moves steadily from one edge to the other.
        int previous = qGreen(image.pixel(10, 4));
        for (int y = 5; y < 14; ++y) {
            int green = qGreen(image.pixel(10, y));
            EXPECT_EQ(qRed(image.pixel(10, y)), 0xFF);
            EXPECT_EQ(qBlue(image.pixel(10, y)), 0x80);
            if (c.top == kLightRed)
                EXPECT_GT(green, previous) << y;
            else
                EXPECT_LT(green, previous) << y;
            previous = green;
        }
    }
}

TEST(QPainterDc, MarkedPolylineCrossesLeaveOutTheirEnds) {
    QImage image = Render({{kFreehand, {{10, 10}, {30, 10}}}});
    EXPECT_EQ(image.pixel(34, 14), kBlack);      // first arm starts at q + (4, 4)
    EXPECT_EQ(image.pixel(26, 6), kBackground);  // and ends short of q - (4, 4)
    EXPECT_EQ(image.pixel(34, 6), kBlack);       // second arm from q + (4, -4)
    EXPECT_EQ(image.pixel(26, 14), kBackground); // to q + (-4, 4), left out
    EXPECT_EQ(image.pixel(30, 10), kBlack);      // the crossing itself
    EXPECT_EQ(image.pixel(14, 14), kBackground); // no cross on the first vertex
    EXPECT_EQ(image.pixel(10, 10), kBlack);
}

TEST(QPainterDc, OnePointStrokeIsOneBlackPixel) {
    QImage image = Render({{kFreehand, {{17, 23}}}});
    EXPECT_EQ(image.pixel(17, 23), kBlack);
    EXPECT_EQ(CountBlack(image), 1);
}

// Printing scales the world by five; boxes and lines then land exactly where
// the same shapes drawn at five times the coordinates would.
TEST(QPainterDc, WorldTransformScalesBoxesAndLines) {
    const Shape shapes[][2] = {
        {{kLine, {{2, 2}, {6, 3}}}, {kLine, {{10, 10}, {30, 15}}}},
        {{kEllipse, {{2, 2}, {6, 4}}}, {kEllipse, {{10, 10}, {30, 20}}}},
        {{kRectangle, {{1, 9}, {11, 3}}}, {kRectangle, {{5, 45}, {55, 15}}}},
    };
    for (const auto& pair : shapes) {
        SCOPED_TRACE(pair[0].kind);
        EXPECT_EQ(Render({pair[0]}, ScaleByFive), Render({pair[1]}));
    }
}

TEST(QPainterDc, PixelAndLineStayOneDevicePixelWhenScaled) {
    QImage image = Render({{kFreehand, {{3, 4}}}, {kLine, {{1, 10}, {9, 10}}}}, ScaleByFive, 64);
    EXPECT_EQ(image.pixel(15, 20), kBlack);
    EXPECT_EQ(image.pixel(16, 21), kBackground);
    EXPECT_EQ(CountBlack(image), 1 + 40);
}

TEST(QPainterDc, WorldTransformNeedsTheAdvancedMode) {
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    QPainterDc dc(painter);
    XFORM scale{5, 0, 0, 5, 0, 0};
    XFORM identity{1, 0, 0, 1, 0, 0};
    XFORM singular{0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(SetWorldTransform(&dc, &scale));
    EXPECT_EQ(SetGraphicsMode(&dc, 7), 0);
    EXPECT_EQ(SetGraphicsMode(&dc, GM_ADVANCED), GM_COMPATIBLE);
    EXPECT_FALSE(SetWorldTransform(&dc, &singular));
    EXPECT_TRUE(SetWorldTransform(&dc, &scale));
    EXPECT_EQ(SetGraphicsMode(&dc, GM_COMPATIBLE), 0); // not while scaled
    EXPECT_TRUE(SetWorldTransform(&dc, &identity));
    EXPECT_EQ(SetGraphicsMode(&dc, GM_COMPATIBLE), GM_ADVANCED);
}

TEST(QPainterDc, MoveToExReportsThePreviousPosition) {
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    QPainterDc dc(painter);
    POINT previous{-1, -1};
    MoveToEx(&dc, 3, 4, &previous);
    EXPECT_EQ(previous, (POINT{0, 0}));
    LineTo(&dc, 6, 4);
    MoveToEx(&dc, 1, 1, &previous);
    EXPECT_EQ(previous, (POINT{6, 4}));
}

TEST(QPainterDc, LinesFarOutsideTheDeviceAreClipped) {
    QImage image = Render({{kLine, {{-100000000, 5}, {100000000, 5}}}});
    EXPECT_EQ(CountBlack(image), 64);
}

// A box far larger than the device is drawn row by row where it shows: the
// flat top of a circle two billion pixels across, outline above, inside below.
TEST(QPainterDc, EllipseFarLargerThanTheDeviceDrawsWhatShows) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    QPainterDc dc(painter);
    ASSERT_TRUE(Ellipse(&dc, -1'000'000'000, 20, 1'000'000'000, 2'000'000'020));
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(image.pixel(x, 19), kBackground) << x;
        EXPECT_EQ(image.pixel(x, 20), kBlack) << x;
        EXPECT_EQ(image.pixel(x, 63), kWhite) << x;
    }
}

TEST(QPainterDc, GradientFillUsesHighBytesAlongItsAxis) {
    TRIVERTEX vertices[2] = {{2, 2, 0x12FF, 0x3400, 0x56AA, 0}, {12, 8, 0xAB00, 0xCDFF, 0xEF11, 0}};
    GRADIENT_RECT mesh{0, 1};
    struct Case {
        ULONG mode;
        QPoint first, last; // pixels on the first and the last line
        QRgb lastColor;     // k / lines of the way: 5 / 6 down, 9 / 10 across
    };
    for (Case c : {Case{GRADIENT_FILL_RECT_V, {5, 2}, {5, 7}, qRgb(0x91, 0xB4, 0xD5)},
                   Case{GRADIENT_FILL_RECT_H, {2, 5}, {11, 5}, qRgb(0x9B, 0xBE, 0xDF)}}) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter painter(&image);
        QPainterDc dc(painter);
        ASSERT_TRUE(GradientFill(&dc, vertices, 2, &mesh, 1, c.mode));
        EXPECT_EQ(image.pixel(c.first), qRgb(0x12, 0x34, 0x56));
        EXPECT_EQ(image.pixel(c.last), c.lastColor);
        GRADIENT_RECT outOfRange{0, 2};
        EXPECT_FALSE(GradientFill(&dc, vertices, 2, &outOfRange, 1, c.mode));
    }
}

// Every line of long and short blends, rising and falling, begun above the
// device: line k has each channel at a + (b - a) * k / lines, divided
// towards zero, high byte. Over four lines from 0x00FF by 0x0202 the third
// line lands exactly on 0x0200, where a quotient one short shows.
TEST(QPainterDc, GradientLinesFollowTheBlendWhereverTheyStart) {
    struct Case {
        int lines, above; // lines above the device's top edge
        COLOR16 from, to;
    };
    const Case cases[] = {{1, 0, 0x1234, 0xFEDC},      {4, 0, 0x00FF, 0x0301},
                          {7, 3, 0xFFFF, 0x0000},      {255, 200, 0x0100, 0xFF00},
                          {1000, 517, 0xABCD, 0x0123}, {65536, 40000, 0x0000, 0xFFFF}};
    auto high = [](COLOR16 a, COLOR16 b, int64_t k, int64_t lines) {
        return int((a + (int64_t(b) - a) * k / lines) >> 8);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, " << c.above << " above");
        QImage image(4, 64, QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter painter(&image);
        QPainterDc dc(painter);
        TRIVERTEX v[2] = {{0, -c.above, c.from, c.to, c.from, 0},
                          {4, c.lines - c.above, c.to, c.from, c.to, 0}};
        GRADIENT_RECT mesh{0, 1};
        ASSERT_TRUE(GradientFill(&dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
        int wrong = 0;
        for (int y = 0; y < 64; ++y) {
            const int64_t k = y + c.above;
            const QRgb want =
                k < c.lines ? qRgb(high(c.from, c.to, k, c.lines), high(c.to, c.from, k, c.lines),
                                   high(c.from, c.to, k, c.lines))
                            : kBackground;
            wrong += image.pixel(1, y) != want;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A world turned a quarter goes to the painter, which turns the pixels the
// device lays out for a box: each lands where the plain one does, turned.
// (Lines are laid out in device pixels, so their ties fall otherwise.)
TEST(QPainterDc, QuarterTurnedWorldTurnsThePixels) {
    auto quarterTurn = [](HDC dc) {
        ASSERT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
        XFORM turn{0, 1, -1, 0, 64, 0}; // (x, y) to (64 - y, x)
        ASSERT_TRUE(SetWorldTransform(dc, &turn));
    };
    for (const Shape& shape :
         {Shape{kEllipse, {{10, 20}, {37, 29}}}, Shape{kRectangle, {{5, 3}, {50, 40}}}}) {
        SCOPED_TRACE(shape.kind);
        const QImage plain = Render({shape});
        const QImage turned = Render({shape}, quarterTurn);
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                wrong += turned.pixel(63 - y, x) != plain.pixel(x, y);
        EXPECT_EQ(wrong, 0);
    }
}
