#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <vector>

#include "shapes/polyline_simplifier.h"
#include "tests/shapes/simplified_points.h"


namespace {

// Squared distance of p from the chord a-b, or from a when the chord is a point.
double SquaredDistance(const DoublePoint& p, const DoublePoint& a, const DoublePoint& b) {
    double bx = b.x - a.x, by = b.y - a.y;
    double px = p.x - a.x, py = p.y - a.y;
    double length2 = bx * bx + by * by;
    if (length2 == 0)
        return px * px + py * py;
    double cross = bx * py - by * px;
    return cross * cross / length2;
}

// What Douglas-Peucker promises: the first and last points survive, in order,
// and every dropped vertex lies within the tolerance of the chord that
// replaces it. Survivors are matched to the stroke by position, so a stroke
// may repeat a position only right after itself or as its last point.
void ExpectFaithful(const Points& stroke, double tolerance) {
    Points kept = Simplified(stroke, tolerance);
    ASSERT_GE(kept.size(), 2u);
    size_t k = 0;
    ASSERT_EQ(kept[0], stroke[0]);
    for (size_t p = 1; p < stroke.size(); ++p) {
        if (k + 1 < kept.size() && stroke[p] == kept[k + 1] &&
            (k + 2 < kept.size() || p + 1 == stroke.size())) {
            ++k;
            continue;
        }
        ASSERT_LE(SquaredDistance(stroke[p], kept[k], kept[k + 1]), tolerance)
            << "vertex " << p << " dropped though it lies beyond the tolerance";
    }
    EXPECT_EQ(k + 1, kept.size()) << "the survivors are not a subsequence of the stroke";
}

struct Case {
    const char* name;
    Points stroke;
    std::vector<int> survivors;
};

const Points kElevenPoints = {{0, 0},   {1, -6},  {3, -4},  {4, -2},  {7, 2},  {9, -2},
                              {12, -1}, {13, -5}, {14, -8}, {15, -7}, {17, -1}};

// Two vertices equally far from the chord, one on each hull, each within the
// tolerance of the chord that a split at the other one makes.
const Points kHullTie = {{0, 0},    {2, 1.5},  {4, 3},  {6, 2.5},  {8, 2.5}, {10, 2.5},
                         {12, 2.5}, {14, 2.5}, {16, 3}, {18, 1.5}, {20, 0}};

const Case kCases[] = {
    {"TwoPoints", {{3, 4}, {9, -2}}, {0, 1}},
    {"MiddleWithinTolerance", {{0, 0}, {5, 2}, {10, 0}}, {0, 2}},
    {"MiddleBeyondTolerance", {{0, 0}, {5, 3}, {10, 0}}, {0, 1, 2}},
    {"ElevenPoints", kElevenPoints, {0, 1, 4, 7, 8, 10}},
    {"ShortChainTieTakesFirst", {{0, 0}, {1, 3}, {2, 3}, {3, 0}}, {0, 1, 3}},
    {"HullTieTakesRight", kHullTie, {0, 8, 10}},
    {"ClosedSquare", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {0, 1, 2, 3, 4}},
    {"OnePoint", {{7, 7}}, {0}},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SimplifierCase : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(SimplifierCase, KeepsExactlyTheExpectedVertices) {
    const Case& c = GetParam();
    EXPECT_EQ(Simplified(c.stroke), Pick(c.stroke, c.survivors));
}

INSTANTIATE_TEST_SUITE_P(Strokes, SimplifierCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(Simplifier, CollinearStrokeKeepsOnlyItsEnds) {
    Points line;
    for (int k = 0; k < 1000; ++k)
        line.push_back({double(3 * k), double(-2 * k)});
    EXPECT_EQ(Simplified(line), Pick(line, {0, 999}));
}

TEST(Simplifier, DefaultToleranceIsHalfASquaredUnit) {
    Points stroke = {{0, 0}, {5, 0.75}, {10, 0}};
    CPolylineSimplifier simplifier;
    simplifier.SetPoints(3, stroke.data());
    simplifier.Simplify();
    EXPECT_EQ(simplifier.CopyResult(), 3);
}

// A pause of the mouse at the stroke's middle repeats the tag point, which
// leaves both hulls without any other point.
TEST(Simplifier, ZigzagWithPauseAtTagPointKeepsCorners) {
    Points zigzag;
    for (int k = 0; k <= 20; ++k)
        zigzag.push_back({double(10 * k), k % 2 ? 10.0 : 0.0});
    zigzag.insert(zigzag.begin() + 10, 2, zigzag[10]);
    ASSERT_EQ(zigzag[11], zigzag[(zigzag.size() - 1) / 2]);
    Points kept = Simplified(zigzag);
    Points corners = zigzag;
    corners.erase(corners.begin() + 10, corners.begin() + 12);
    EXPECT_EQ(kept, corners);
}

TEST(Simplifier, ClosedStrokeKeepsCorners) {
    Points loop;
    for (int k = 0; k < 10; ++k)
        loop.push_back({double(2 * k), 0});
    for (int k = 0; k < 10; ++k)
        loop.push_back({20, double(2 * k)});
    for (int k = 0; k < 10; ++k)
        loop.push_back({double(20 - 2 * k), 20});
    for (int k = 0; k <= 10; ++k)
        loop.push_back({0, double(20 - 2 * k)});
    EXPECT_EQ(Simplified(loop), Pick(loop, {0, 10, 20, 30, 40}));
}

// Strokes as a hand makes them: uneven steps, pauses that repeat a position,
// closed loops.
TEST(Simplifier, RandomStrokesStayWithinTolerance) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> forward(1, 4);
    std::uniform_int_distribution<int> step(-4, 4);
    std::uniform_int_distribution<int> pause(0, 5);
    for (int round = 0; round < 300; ++round) {
        Points stroke{{0, 0}};
        int length = 2 + round * 3;
        while (int(stroke.size()) < length) {
            DoublePoint last = stroke.back();
            if (pause(random) == 0)
                stroke.push_back(last);
            else
                stroke.push_back({last.x + forward(random), last.y + step(random)});
        }
        if (round % 4 == 0)
            stroke.push_back(stroke.front());
        SCOPED_TRACE(round);
        ExpectFaithful(stroke, 5.0);
    }
}

TEST(Simplifier, ZigzagsWithPausesStayWithinTolerance) {
    for (int length : {9, 17, 33, 100, 1001}) {
        for (int repeat = 0; repeat < length; repeat += 1 + length / 10) {
            Points stroke;
            for (int k = 0; k < length; ++k)
                stroke.push_back({double(k), k % 2 ? 6.0 : 0.0});
            stroke.insert(stroke.begin() + repeat, 2, stroke[repeat]);
            SCOPED_TRACE(testing::Message() << length << " points, pause at " << repeat);
            ExpectFaithful(stroke, 5.0);
        }
    }
}

// Every vertex of a slowly widening zigzag survives, and each split lies at
// the end of its chain, so the splits nest as deep as the stroke is long.
TEST(Simplifier, DeeplyNestedSplitsOfALongStroke) {
    Points zigzag;
    for (int k = 0; k < 1000000; ++k)
        zigzag.push_back({double(4 * k), double((k % 2 ? 1 : -1) * (3 + k / 1000))});
    EXPECT_EQ(Simplified(zigzag).size(), zigzag.size());
}

// On fractional coordinates the collinear lower corners round differently in
// the hull's turn tests and in its search.
TEST(Simplifier, FractionalZigzagEnds) {
    Points zigzag;
    for (int k = 0; k < 16000; ++k)
        zigzag.push_back({double(k), (k % 2 ? 1 : -1) * (3.0 + k / 1000.0)});
    ExpectFaithful(zigzag, 5.0);
}

// Rounding can put a chain's own end point farther than a zero tolerance
// from its chord; splitting there would repeat the same chain for ever.
TEST(Simplifier, NeverSplitsAChainAtItsOwnEnd) {
    Points line;
    for (int k = 0; k <= 10; ++k)
        line.push_back({4.8 + 6.8 * k, 3.7 + k});
    const Points kept = Simplified(line, 0.0);
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept.front(), line.front());
    EXPECT_EQ(kept.back(), line.back());
    for (size_t k = 1; k < kept.size(); ++k)
        EXPECT_FALSE(kept[k] == kept[k - 1]) << "a point was kept twice at " << k;
}
