#include "shapes/path_hull.h"

void CPathHull::Resize(const DoublePoint* pointArray, int pointCount) {
    points = pointArray;
    middle = pointCount + 1;
    // One push and one pop per point at most, so no index is ever checked.
    historyOps = std::make_unique_for_overwrite<uint8_t[]>(3 * middle);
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

// True when k, a, b turn clockwise (y axis up) or lie on one line.
bool CPathHull::Turn(int k, int a, int b) const {
    const DoublePoint& pk = points[k];
    const DoublePoint& pa = points[a];
    const DoublePoint& pb = points[b];
    return (pb.y - pk.y) * (pa.x - pk.x) <= (pa.y - pk.y) * (pb.x - pk.x);
}

void CPathHull::Add(int k) {
    bool topFlag = TopTurns(k);
    bool bottomFlag = BottomTurns(k);
    // A point for which both tests fire is not added and pops nothing.
    if (topFlag == bottomFlag)
        return;
    if (topFlag) {
        do
            PopTop();
        while (TopTurns(k));
    } else {
        do
            PopBottom();
        while (BottomTurns(k));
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
        Op op = Op(historyOps[historyTop]);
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

// True when the signed distance from the chord does not fall from entry p to q.
bool CPathHull::SlopeSign(int p, int q, const Chord& chord) const {
    const DoublePoint& pp = points[elements[p]];
    const DoublePoint& pq = points[elements[q]];
    return (pq.y - pp.y) * chord.b + (pq.x - pp.x) * chord.a >= 0;
}

CPathHull::Candidate CPathHull::FarthestOnHull(const Chord& chord) const {
    return top - bottom <= 8 ? Scan(chord) : Search(chord);
}

// The first of equally far points wins.
CPathHull::Candidate CPathHull::Scan(const Chord& chord) const {
    Candidate best{elements[bottom], 0};
    for (int k = bottom; k < top; ++k) {
        double measure = chord.Measure(points[elements[k]]);
        if (measure > best.measure)
            best = {elements[k], measure};
    }
    return best;
}

// The signed distance rises and falls once around the closed hull, so the two
// turning points are found by bisection over the edges. Rounded products on
// fractional coordinates can leave a hull a little short of convex, with no
// edge breaking the closing edge's sign; such a hull is scanned instead.
CPathHull::Candidate CPathHull::Search(const Chord& chord) const {
    int lo = bottom;
    int hi = top - 1;
    bool base = SlopeSign(top - 1, bottom, chord);
    int brk = -1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (SlopeSign(mid, mid + 1, chord) != base) {
            brk = mid;
            break;
        }
        if (SlopeSign(lo, mid + 1, chord) == base)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (brk < 0)
        return Scan(chord);
    for (int upper = brk; lo < upper;) {
        int mid = (lo + upper) / 2;
        if (SlopeSign(mid, mid + 1, chord) == base)
            lo = mid + 1;
        else
            upper = mid;
    }
    int m2 = brk;
    while (m2 < hi) {
        int mid = (m2 + hi) / 2;
        if (SlopeSign(mid, mid + 1, chord) == base)
            hi = mid;
        else
            m2 = mid + 1;
    }
    double d1 = chord.Measure(points[elements[lo]]);
    double d2 = chord.Measure(points[elements[m2]]);
    return d1 > d2 ? Candidate{elements[lo], d1} : Candidate{elements[m2], d2};
}
