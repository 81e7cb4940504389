#include "shapes/path_hull.h"

#include "shapes/exact_geometry.h"
#include "shapes/floating_geometry.h"

void CPathHull::Resize(int pointCount) {
    middle = pointCount + 1;
    // One push and one pop per point at most, so no index is ever checked.
    historyOps = std::make_unique_for_overwrite<Op[]>(3 * middle);
    elements = std::make_unique_for_overwrite<int[]>(2 * middle);
    history = std::make_unique_for_overwrite<int[]>(3 * middle);
}

void CPathHull::Init(int tag, int neighbour) {
    elements[middle] = tag;
    elements[middle - 1] = neighbour;
    elements[middle + 1] = neighbour;
    bottom = middle - 1;
    top = middle + 1;
    historyTop = 0;
    history[0] = neighbour;
    historyOps[0] = PushOp;
}

// Most points lie inside the hull grown so far and change nothing, so the
// tests that find them stay in this loop and only growth is a call.
template <class Geometry>
void CPathHull::Build(const Geometry& geometry, int tag, int neighbour, int end) {
    Init(tag, neighbour);
    const int step = neighbour - tag;
    for (int k = neighbour, left = (end - neighbour) * step; left > 0; --left) {
        k += step;
        bool topFlag = TopTurns(geometry, k);
        // A point for which both tests fire is not added and pops nothing.
        if (topFlag != BottomTurns(geometry, k))
            Add(geometry, k, topFlag);
    }
}

// Pops the side whose test fired for as long as it fires, then pushes k.
template <class Geometry> void CPathHull::Add(const Geometry& geometry, int k, bool topFlag) {
    if (topFlag) {
        do
            PopTop();
        while (TopTurns(geometry, k));
    } else {
        do
            PopBottom();
        while (BottomTurns(geometry, k));
    }
    Push(k);
}

void CPathHull::Log(Op op, int point) {
    ++historyTop;
    history[historyTop] = point;
    historyOps[historyTop] = op;
}

void CPathHull::PopTop() {
    Log(PopTopOp, elements[top]);
    --top;
}

void CPathHull::PopBottom() {
    Log(PopBottomOp, elements[bottom]);
    ++bottom;
}

void CPathHull::Push(int k) {
    elements[++top] = k;
    elements[--bottom] = k;
    Log(PushOp, k);
}

void CPathHull::SplitHull(int e) {
    while (historyTop >= 0) {
        int point = history[historyTop];
        Op op = historyOps[historyTop];
        if (point == e && op == PushOp)
            return;
        --historyTop;
        switch (op) {
        case PushOp:
            --top;
            ++bottom;
            break;
        case PopTopOp:
            elements[++top] = point;
            break;
        case PopBottomOp:
            elements[--bottom] = point;
            break;
        }
    }
}

template <class Geometry>
CPathHull::Candidate<typename Geometry::Measure>
CPathHull::FarthestOnHull(const Geometry& geometry, const typename Geometry::Chord& chord) const {
    return top - bottom <= 8 ? Scan(geometry, chord) : Search(geometry, chord);
}

// The first of equally far points wins.
template <class Geometry>
CPathHull::Candidate<typename Geometry::Measure>
CPathHull::Scan(const Geometry& geometry, const typename Geometry::Chord& chord) const {
    Candidate<typename Geometry::Measure> best{elements[bottom], 0};
    for (int k = bottom; k < top; ++k) {
        auto measure = geometry.MeasureOf(chord, elements[k]);
        if (measure > best.measure)
            best = {elements[k], measure};
    }
    return best;
}

// The signed distance rises and falls once around the closed hull, so the two
// turning points are found by bisection over the edges. Rounded products on
// fractional coordinates can leave a hull a little short of convex, with no
// edge breaking the closing edge's sign; such a hull is scanned instead.
template <class Geometry>
CPathHull::Candidate<typename Geometry::Measure>
CPathHull::Search(const Geometry& geometry, const typename Geometry::Chord& chord) const {
    auto rises = [&](int p, int q) { return geometry.Rises(elements[p], elements[q], chord); };
    int lo = bottom;
    int hi = top - 1;
    bool base = rises(top - 1, bottom);
    int brk = -1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (rises(mid, mid + 1) != base) {
            brk = mid;
            break;
        }
        if (rises(lo, mid + 1) == base)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (brk < 0)
        return Scan(geometry, chord);
    for (int upper = brk; lo < upper;) {
        int mid = (lo + upper) / 2;
        if (rises(mid, mid + 1) == base)
            lo = mid + 1;
        else
            upper = mid;
    }
    int m2 = brk;
    while (m2 < hi) {
        int mid = (m2 + hi) / 2;
        if (rises(mid, mid + 1) == base)
            hi = mid;
        else
            m2 = mid + 1;
    }
    auto d1 = geometry.MeasureOf(chord, elements[lo]);
    auto d2 = geometry.MeasureOf(chord, elements[m2]);
    return d1 > d2 ? Candidate<typename Geometry::Measure>{elements[lo], d1}
                   : Candidate<typename Geometry::Measure>{elements[m2], d2};
}

template void CPathHull::Build(const FloatingGeometry&, int, int, int);
template void CPathHull::Build(const NearIntegerGeometry&, int, int, int);
template void CPathHull::Build(const ExactGeometry&, int, int, int);
template CPathHull::Candidate<FloatingGeometry::Measure>
CPathHull::FarthestOnHull(const FloatingGeometry&, const FloatingGeometry::Chord&) const;
template CPathHull::Candidate<NearIntegerGeometry::Measure>
CPathHull::FarthestOnHull(const NearIntegerGeometry&, const NearIntegerGeometry::Chord&) const;
template CPathHull::Candidate<ExactGeometry::Measure>
CPathHull::FarthestOnHull(const ExactGeometry&, const ExactGeometry::Chord&) const;
