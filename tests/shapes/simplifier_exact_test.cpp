// The simplifier on integer strokes anywhere in the 32-bit plane, against the
// reference worked exactly: the random strokes of the reference comparison,
// moved near the plane's edges and blown up to span it, at their tolerances
// and at tolerances a hair below them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "shapes/polyline_simplifier.h"
#include "tests/shapes/reference_simplifier.h"
#include "tests/shapes/simplified_points.h"
#include "tests/shapes/stroke_families.h"

namespace {

constexpr int kStrokesPerFamily = 200;

bool Integral(const Points& points) {
    return std::all_of(points.begin(), points.end(), [](const DoublePoint& p) {
        return p.x == std::trunc(p.x) && p.y == std::trunc(p.y);
    });
}

// Scaling a stroke by s and its tolerance by s² keeps every comparison's
// outcome, and so does moving it; what changes is how large the numbers get.
// The stroke is scaled by a power of two (at least 2 when it holds halves;
// the largest one that keeps it inside the plane a third of the time), then
// moved so that it touches one of the plane's edges or corners. Returns
// false for a stroke that stays fractional or has no extent.
bool MoveFarOut(Stroke& stroke, StrokeRandom& random) {
    auto bounds = [&](double& lowX, double& highX, double& lowY, double& highY) {
        lowX = lowY = INFINITY;
        highX = highY = -INFINITY;
        for (const DoublePoint& p : stroke.points) {
            lowX = std::min(lowX, p.x);
            highX = std::max(highX, p.x);
            lowY = std::min(lowY, p.y);
            highY = std::max(highY, p.y);
        }
    };
    double lowX, highX, lowY, highY;
    bounds(lowX, highX, lowY, highY);
    const double extent = std::max(highX - lowX, highY - lowY);
    if (extent == 0)
        return false;
    static const int kShifts[] = {0, 1, 10, 18};
    int shift = random.OneIn(3) ? std::ilogb(double(UINT32_MAX) / extent)
                                : kShifts[random.Below(std::size(kShifts))];
    if (shift == 0 && !Integral(stroke.points))
        shift = 1;
    const double scale = std::ldexp(1.0, shift);
    for (DoublePoint& p : stroke.points)
        p = {p.x * scale, p.y * scale};
    stroke.tolerance *= scale * scale;
    bounds(lowX, highX, lowY, highY);
    if (!Integral(stroke.points) || std::max(highX - lowX, highY - lowY) > double(UINT32_MAX))
        return false;
    // Against the low or the high edge, or left where it is, on each axis.
    auto offset = [&](double low, double high) {
        switch (random.Below(3)) {
        case 0:
            return double(INT32_MIN) - low;
        case 1:
            return double(INT32_MAX) - high;
        default:
            return 0.0;
        }
    };
    const double dx = offset(lowX, highX), dy = offset(lowY, highY);
    for (DoublePoint& p : stroke.points)
        p = {p.x + dx, p.y + dy};
    // A tolerance just below its value turns every tie at the tolerance the
    // other way, and has all 53 bits.
    if (random.OneIn(4) && stroke.tolerance > 0)
        stroke.tolerance = std::nextafter(stroke.tolerance, 0.0);
    return true;
}

class SimplifierExact : public testing::TestWithParam<StrokeFamily> {};

} // namespace

TEST_P(SimplifierExact, KeepsWhatTheExactReferenceKeepsAnywhereInThePlane) {
    StrokeRandom random(GetParam().seed + 1);
    int compared = 0, differing = 0;
    for (int s = 0; s < kStrokesPerFamily; ++s) {
        Stroke stroke = GetParam().make(random);
        if (!MoveFarOut(stroke, random))
            continue;
        ++compared;
        std::vector<int> expected = ExactReferenceSimplify(stroke.points, stroke.tolerance);
        Points kept = Simplified(stroke.points, stroke.tolerance);
        if (kept == Pick(stroke.points, expected))
            continue;
        if (++differing <= 3)
            ADD_FAILURE() << "stroke " << s << " of " << stroke.points.size()
                          << " points at tolerance " << stroke.tolerance << "\n  simplifier keeps "
                          << testing::PrintToString(kept) << "\n  reference keeps positions "
                          << testing::PrintToString(expected);
    }
    EXPECT_EQ(differing, 0) << "of " << compared << " strokes simplified unlike the reference";
}

// Families of fractional strokes have nothing to compare here.
INSTANTIATE_TEST_SUITE_P(Families, SimplifierExact, testing::ValuesIn(StrokeFamilies()),
                         [](const testing::TestParamInfo<StrokeFamily>& info) {
                             return info.param.name;
                         });

// Three points near the plane's corner: the middle one lies 5√2, about 7.1
// units, off the chord, beyond the freehand tolerance of √5 units. In
// doubles the chord's C term, a difference of two products near 2^62,
// rounds by hundreds and hides it.
TEST(SimplifierExact, KeepsAVertexOffTheChordNearThePlanesCorner) {
    const double far = INT32_MAX;
    const Points stroke = {{far - 100, far - 100}, {far - 45, far - 55}, {far, far}};
    EXPECT_EQ(Simplified(stroke, 5.0), stroke);
    // Closer than the tolerance, at (1, -1) off the chord's middle, it goes.
    const Points near = {{far - 100, far - 100}, {far - 49, far - 51}, {far, far}};
    EXPECT_EQ(Simplified(near, 5.0), (Points{near[0], near[2]}));
}

// A tolerance is taken at its double's own value. The vertex (0, 1) lies at a
// squared distance of exactly 0.9 from the chord to (3, 1), whose squared
// length is 10; the double just below 0.9 is below it, but that double times
// 10 rounds to 9, the vertex's measure squared, and would drop it.
TEST(SimplifierExact, TakesAToleranceAtItsOwnValue) {
    const Points stroke = {{0, 0}, {0, 1}, {3, 1}};
    EXPECT_EQ(Simplified(stroke, std::nextafter(0.9, 0.0)), stroke);
    EXPECT_EQ(Simplified(stroke, 0.9), (Points{stroke[0], stroke[2]}));
}

// Within 2^25 of the origin the simplifier works in doubles, where a measure
// squared and the tolerance times the chord's squared length both round:
// here the vertex lies beyond the tolerance by less than their rounding, and
// the two round to the same double.
TEST(SimplifierExact, SettlesProductsThatRoundToATie) {
    const Points stroke = {{0, 0}, {-29661417, 28940382}, {730817, 14567389}};
    EXPECT_EQ(Simplified(stroke, 965607077274819.4), stroke);
}
