#include "shapes/polyline_simplifier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "shapes/exact_geometry.h"
#include "shapes/floating_geometry.h"

namespace {

// Chains of fewer steps are scanned directly; hulls pay off only above it.
constexpr int kLongChain = 8;

// A conversion there and back, which costs far less than std::trunc where
// that is a call into the library.
bool Int32Valued(double v) {
    return v >= INT32_MIN && v <= INT32_MAX && double(int32_t(v)) == v;
}

} // namespace

void CPolylineSimplifier::SetPoints(int n, DoublePoint* pointArray) {
    pointCount = n;
    points = pointArray;
    kept = std::make_unique_for_overwrite<int[]>(n);
    pendingEnds = std::make_unique_for_overwrite<int[]>(n);
    keptCount = 0;
    rightHull.Resize(n);
    leftHull.Resize(n);
    bool integers = true;
    double magnitude = 0;
    for (int k = 0; k < n && integers; ++k) {
        const DoublePoint& p = points[k];
        integers = Int32Valued(p.x) && Int32Valued(p.y);
        magnitude = std::max({magnitude, std::fabs(p.x), std::fabs(p.y)});
    }
    if (!integers)
        pointKind = Points::kFractional;
    else if (magnitude <= NearIntegerGeometry::kNearInteger)
        pointKind = Points::kNearIntegers;
    else
        pointKind = Points::kIntegers;
}

// Doubles where they are exact, or all there is, being fastest.
void CPolylineSimplifier::Simplify() {
    switch (pointKind) {
    case Points::kFractional:
        Run(FloatingGeometry{points, tolerance});
        break;
    case Points::kNearIntegers:
        Run(NearIntegerGeometry(points, tolerance));
        break;
    case Points::kIntegers:
        Run(ExactGeometry{points, ExactTolerance(tolerance)});
        break;
    }
}

template <class Geometry>
void CPolylineSimplifier::BuildHulls(const Geometry& geometry, int i, int j) {
    tag = i + (j - i) / 2;
    leftHull.Build(geometry, tag, tag - 1, i);
    rightHull.Build(geometry, tag, tag + 1, j);
}

// Only long chains search their hulls, so short ones need none built.
template <class Geometry>
void CPolylineSimplifier::PrepareHulls(const Geometry& geometry, int i, int j) {
    if (j - i >= kLongChain)
        BuildHulls(geometry, i, j);
}

// The first of equally far vertices wins; none at all gives point -1.
template <class Geometry>
CPolylineSimplifier::Farthest<typename Geometry::Measure>
CPolylineSimplifier::FarthestVertex(const Geometry& geometry, int i, int j,
                                    const typename Geometry::Chord& chord) const {
    Farthest<typename Geometry::Measure> best{-1, 0};
    for (int k = i + 1; k < j; ++k) {
        auto measure = geometry.MeasureOf(chord, k);
        if (measure > best.measure)
            best = {k, measure};
    }
    return best;
}

// A closed chain's chord is a point, from which every vertex would measure 0;
// what counts instead is each vertex's squared distance from that point.
template <class Geometry>
int CPolylineSimplifier::SplitClosedChain(const Geometry& geometry, int i, int j) {
    Farthest<typename Geometry::Measure> best{-1, 0};
    for (int k = i + 1; k < j; ++k) {
        auto distance2 = geometry.EndDistance2(i, k);
        if (distance2 > best.measure)
            best = {k, distance2};
    }
    if (!geometry.BeyondTolerance(best.measure))
        return -1;
    PrepareHulls(geometry, i, best.point);
    return best.point;
}

// The vertex at which the chain from i to j splits, or -1 when its chord
// stands for it. On a split the hulls are left ready for the chain from i to
// the returned vertex.
template <class Geometry>
int CPolylineSimplifier::FindSplit(const Geometry& geometry, int i, int j) {
    auto chord = geometry.ChordOf(i, j);
    if (chord.length2 == 0)
        return SplitClosedChain(geometry, i, j);
    if (j - i < kLongChain) {
        auto f = FarthestVertex(geometry, i, j, chord);
        return geometry.Beyond(f.measure, chord) ? f.point : -1;
    }
    auto left = leftHull.FarthestOnHull(geometry, chord);
    auto right = rightHull.FarthestOnHull(geometry, chord);
    if (left.measure > right.measure) {
        if (geometry.Beyond(left.measure, chord)) {
            PrepareHulls(geometry, i, left.point);
            return left.point;
        }
    } else if (geometry.Beyond(right.measure, chord)) {
        // Rolling the right hull back leaves both hulls describing the chain
        // from i to the split, with the same tag point.
        if (right.point == tag)
            PrepareHulls(geometry, i, right.point);
        else
            rightHull.SplitHull(right.point);
        return right.point;
    }
    // The hulls skip a point for which both tests fire, so they can miss a
    // vertex beyond the tolerance; a chain about to become its chord is
    // therefore checked once in full.
    auto f = FarthestVertex(geometry, i, j, chord);
    if (!geometry.Beyond(f.measure, chord))
        return -1;
    PrepareHulls(geometry, i, f.point);
    return f.point;
}

template <class Geometry> void CPolylineSimplifier::Run(const Geometry& geometry) {
    keptCount = 0;
    // Fewer than two points have no chain; they all survive.
    if (pointCount < 2) {
        for (int k = 0; k < pointCount; ++k)
            kept[keptCount++] = k;
        return;
    }
    int i = 0;
    int depth = 0;
    pendingEnds[depth++] = pointCount - 1;
    kept[keptCount++] = i;
    PrepareHulls(geometry, i, pointCount - 1);
    while (depth > 0) {
        int j = pendingEnds[depth - 1];
        int split = FindSplit(geometry, i, j);
        // Rounding on fractional points can measure an end of the chain
        // beyond a zero tolerance; a split there would only repeat the chain.
        if (split > i && split < j) {
            pendingEnds[depth++] = split;
            continue;
        }
        kept[keptCount++] = j;
        i = j;
        if (--depth > 0)
            PrepareHulls(geometry, i, pendingEnds[depth - 1]);
    }
}

int CPolylineSimplifier::CopyResult() {
    // Front to back in place: the k-th survivor never lies before entry k.
    for (int k = 0; k < keptCount; ++k)
        points[k] = points[kept[k]];
    return keptCount;
}
