// The simplifier against a slow reference of the same rules, stroke by stroke
// on random strokes of several families: every surviving vertex must match.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "shapes/polyline_simplifier.h"
#include "tests/shapes/simplified_points.h"
#include "tests/shapes/reference_simplifier.h"
#include "tests/shapes/stroke_families.h"

// GoogleTest finds this by argument-dependent lookup, so it must stay in StrokeFamily's own
// namespace, outside the unnamed one below.
void PrintTo(const StrokeFamily& family, std::ostream* out) {
    *out << family.name;
}

namespace {

// Shared by both tests: with the same seeds and count, the rule tally below covers exactly the
// strokes that are compared here.
constexpr int kStrokesPerFamily = 500;

class SimplifierReference : public testing::TestWithParam<StrokeFamily> {};

} // namespace

TEST_P(SimplifierReference, KeepsWhatTheReferenceKeeps) {
    // Seeded once for the whole run, so stroke s depends on the draws of all strokes before it; to
    // replay stroke 7, make strokes 0 to 6 first.
    StrokeRandom random(GetParam().seed);
    int differing = 0;
    for (int s = 0; s < kStrokesPerFamily; ++s) {
        Stroke stroke = GetParam().make(random);
        std::vector<int> expected = ReferenceSimplify(stroke.points, stroke.tolerance, nullptr);
        CountIfKeptOtherwise(stroke.points, stroke.tolerance, expected, s, differing);
    }
    EXPECT_EQ(differing, 0) << "strokes simplified unlike the reference";
}

INSTANTIATE_TEST_SUITE_P(Families, SimplifierReference, testing::ValuesIn(StrokeFamilies()),
                         [](const testing::TestParamInfo<StrokeFamily>& info) {
                             // The name becomes part of the test's name, so it must be unique
                             // among the families and hold only letters, digits and underscores.
                             return info.param.name;
                         });

// A comparison proves only what its strokes reach: together the families
// must make every rule decide many splits.
TEST(SimplifierReferenceStrokes, ReachEveryRule) {
    // One tally across all families: a family may miss a rule as long as others reach it.
    ReferencePaths paths;
    for (const StrokeFamily& family : StrokeFamilies()) {
        StrokeRandom random(family.seed);
        for (int s = 0; s < kStrokesPerFamily; ++s) {
            Stroke stroke = family.make(random);
            ReferenceSimplify(stroke.points, stroke.tolerance, &paths);
        }
    }
    const std::pair<const char*, int> reached[] = {
        {"hulls searched for turning points", paths.hullWalks},
        {"splits on the left hull", paths.leftSplits},
        {"splits on the right hull", paths.rightSplits},
        {"splits at the tag point", paths.tagSplits},
        {"splits on tied hulls", paths.hullTies},
        {"splits the hulls missed", paths.hullMisses},
        {"splits of closed chains", paths.closedSplits},
        {"splits of short chains", paths.shortSplits},
    };
    // The floor of 100 is set against 11 families of 500 strokes, 5500 in all. EXPECT rather than
    // ASSERT lets one run name every rule that falls short.
    for (auto [rule, count] : reached)
        EXPECT_GE(count, 100) << rule;
}
