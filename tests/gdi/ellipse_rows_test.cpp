#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/ellipse_rows.h"

namespace {

using Picture = std::vector<std::string>;

// The box drawn as text: '#' outline, 'o' inside, '.' left alone.
Picture Draw(int64_t width, int64_t height) {
    EllipseRows rows(width, height);
    Picture picture;
    for (int64_t y = 0; y < height; ++y) {
        std::string line(size_t(width), '.');
        EllipseRows::Span span = rows.Row(y);
        EllipseRows::Span inside = rows.Inside(y);
        for (int64_t x = span.first; x <= span.last; ++x)
            line[size_t(x)] = '#';
        for (int64_t x = inside.first; x <= inside.last; ++x)
            line[size_t(x)] = 'o';
        picture.push_back(line);
    }
    return picture;
}

// Rows given as runs: so many copies of one line.
Picture Runs(std::initializer_list<std::pair<int, std::string>> runs) {
    Picture picture;
    for (const auto& [count, line] : runs)
        picture.insert(picture.end(), size_t(count), line);
    return picture;
}

std::string Repeat(int count, char c) {
    return std::string(size_t(count), c);
}

} // namespace

// Boxes of the reference scenes GDI drew, down to one pixel: a 1 x 1 box
// draws nothing, 2 x 2 a block, and so does a box two wide and taller; 3 x 3
// is a diamond around one inside pixel; a box 3 wide and 40 high loses five
// rows at either end, one 40 wide and 3 high loses nothing. In 7 x 4 the
// trace's first step ties between left and diagonal and goes diagonal; in
// 4 x 13 the middle columns climb while their centres lie inside.
TEST(EllipseRows, SmallAndThinBoxesAsGdiDrawsThem) {
    const std::string flatEdge = Repeat(6, '.') + Repeat(28, '#') + Repeat(6, '.');
    const std::string flatMiddle = Repeat(6, '#') + Repeat(28, 'o') + Repeat(6, '#');
    struct Case {
        int64_t width, height;
        Picture expected;
    };
    const Case cases[] = {
        {1, 1, {"."}},
        {2, 2, {"##", "##"}},
        {3, 3, {".#.", "#o#", ".#."}},
        {4, 4, {".##.", "#oo#", "#oo#", ".##."}},
        {40, 3, {flatEdge, flatMiddle, flatEdge}},
        {3, 40, Runs({{5, "..."}, {1, ".#."}, {28, "#o#"}, {1, ".#."}, {5, "..."}})},
        {2, 5, Runs({{5, "##"}})},
        {7, 4, {".#####.", "#ooooo#", "#ooooo#", ".#####."}},
        {4, 13, Runs({{1, "...."}, {2, ".##."}, {7, "#oo#"}, {2, ".##."}, {1, "...."}})},
        {0, 2, {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(Draw(c.width, c.height), c.expected);
    }
}

// Too large to trace, a box takes the pixels whose centres lie inside: the
// middle row spans the whole width, the top row is centred and only outline.
TEST(EllipseRows, BoxTooLargeToTraceTakesTheCentresInside) {
    const int64_t width = 3'000'000'000;
    const int64_t height = EllipseRows::kLargestTraced + 1;
    EllipseRows rows(width, height);
    EllipseRows::Span middle = rows.Row(height / 2);
    EXPECT_EQ(middle.first, 0);
    EXPECT_EQ(middle.last, width - 1);
    EllipseRows::Span top = rows.Row(0);
    ASSERT_FALSE(top.Empty());
    EXPECT_GT(top.first, 0);
    EXPECT_EQ(top.first + top.last, width - 1);
    EXPECT_TRUE(rows.Inside(0).Empty());
    EXPECT_FALSE(rows.Inside(1).Empty());
    EXPECT_TRUE(rows.Row(height).Empty());
    EXPECT_TRUE(rows.Row(-1).Empty());
}

// The largest boxes traced, whose equation's terms come nearest to overflow,
// still follow the curve through the outermost pixel centres: each row's
// first pixel lies within a pixel of where the curve crosses the rows next
// to it, and the rows the curve reaches are all drawn.
TEST(EllipseRows, LargestTracedBoxesFollowTheCurve) {
    const int64_t largest = EllipseRows::kLargestTraced;
    for (auto [width, height] : {std::pair{largest, largest}, std::pair{largest, largest / 2},
                                 std::pair{largest / 3 * 2, largest}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        EllipseRows rows(width, height);
        const double a = double(width - 1) / 2, b = double(height - 1) / 2;
        auto curve = [&](double y) { // the curve's left crossing of row y
            const double v = std::clamp((y - b) / b, -1.0, 1.0);
            return a - a * std::sqrt(1 - v * v);
        };
        int farOff = 0;
        for (int64_t y = 0; y < height; ++y) {
            const double near = curve(double(y - 1)), far = curve(double(y + 1));
            const double low = std::min(near, far) - 1, high = std::max(near, far) + 1;
            const EllipseRows::Span span = rows.Row(y);
            farOff += span.Empty() || double(span.first) < low || double(span.first) > high;
        }
        EXPECT_EQ(farOff, 0);
    }
}
