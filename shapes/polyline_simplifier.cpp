#include "shapes/polyline_simplifier.h"

namespace {

// Chains of fewer steps are scanned directly; hulls pay off only above it.
constexpr int kLongChain = 8;

} // namespace

void CPolylineSimplifier::SetPoints(int n, DoublePoint* pointArray) {
    pointCount = n;
    points = pointArray;
    kept = std::make_unique_for_overwrite<int[]>(n);
    pendingEnds = std::make_unique_for_overwrite<int[]>(n);
    keptCount = 0;
    rightHull.Resize(points, n);
    leftHull.Resize(points, n);
}

void CPolylineSimplifier::BuildHulls(int i, int j) {
    tag = i + (j - i) / 2;
    leftHull.Init(tag, tag - 1);
    for (int k = tag - 2; k >= i; --k)
        leftHull.Add(k);
    rightHull.Init(tag, tag + 1);
    for (int k = tag + 2; k <= j; ++k)
        rightHull.Add(k);
}

// Only long chains search their hulls, so short ones need none built.
void CPolylineSimplifier::PrepareHulls(int i, int j) {
    if (j - i >= kLongChain)
        BuildHulls(i, j);
}

bool CPolylineSimplifier::Beyond(double measure, const Chord& chord) const {
    return measure * measure > tolerance * chord.length2;
}

// The first of equally far vertices wins; none at all gives point -1.
CPolylineSimplifier::Farthest CPolylineSimplifier::FarthestVertex(int i, int j,
                                                                  const Chord& chord) const {
    Farthest best{-1, 0};
    for (int k = i + 1; k < j; ++k) {
        double measure = chord.Measure(points[k]);
        if (measure > best.measure)
            best = {k, measure};
    }
    return best;
}

// A closed chain's chord is a point, from which every vertex would measure 0;
// what counts instead is each vertex's squared distance from that point.
int CPolylineSimplifier::SplitClosedChain(int i, int j) {
    const DoublePoint& end = points[i];
    Farthest best{-1, 0};
    for (int k = i + 1; k < j; ++k) {
        double dx = points[k].x - end.x;
        double dy = points[k].y - end.y;
        double distance2 = dx * dx + dy * dy;
        if (distance2 > best.measure)
            best = {k, distance2};
    }
    if (!(best.measure > tolerance))
        return -1;
    PrepareHulls(i, best.point);
    return best.point;
}

// The vertex at which the chain from i to j splits, or -1 when its chord
// stands for it. On a split the hulls are left ready for the chain from i to
// the returned vertex.
int CPolylineSimplifier::FindSplit(int i, int j) {
    Chord chord(points[i], points[j]);
    if (chord.length2 == 0)
        return SplitClosedChain(i, j);
    if (j - i < kLongChain) {
        Farthest f = FarthestVertex(i, j, chord);
        return Beyond(f.measure, chord) ? f.point : -1;
    }
    CPathHull::Candidate left = leftHull.FarthestOnHull(chord);
    CPathHull::Candidate right = rightHull.FarthestOnHull(chord);
    if (left.measure > right.measure) {
        if (Beyond(left.measure, chord)) {
            PrepareHulls(i, left.point);
            return left.point;
        }
    } else if (Beyond(right.measure, chord)) {
        // Rolling the right hull back leaves both hulls describing the chain
        // from i to the split, with the same tag point.
        if (right.point == tag)
            PrepareHulls(i, right.point);
        else
            rightHull.SplitHull(right.point);
        return right.point;
    }
    // The hulls skip a point for which both tests fire, so they can miss a
    // vertex beyond the tolerance; a chain about to become its chord is
    // therefore checked once in full.
    Farthest f = FarthestVertex(i, j, chord);
    if (!Beyond(f.measure, chord))
        return -1;
    PrepareHulls(i, f.point);
    return f.point;
}

void CPolylineSimplifier::Simplify() {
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
    PrepareHulls(i, pointCount - 1);
    while (depth > 0) {
        int j = pendingEnds[depth - 1];
        int split = FindSplit(i, j);
        // Rounding can measure an end of the chain beyond a zero tolerance;
        // a split there would only repeat the chain.
        if (split > i && split < j) {
            pendingEnds[depth++] = split;
            continue;
        }
        kept[keptCount++] = j;
        i = j;
        if (--depth > 0)
            PrepareHulls(i, pendingEnds[depth - 1]);
    }
}

int CPolylineSimplifier::CopyResult() {
    // Front to back in place: the k-th survivor never lies before entry k.
    for (int k = 0; k < keptCount; ++k)
        points[k] = points[kept[k]];
    return keptCount;
}
