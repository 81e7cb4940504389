#include "tests/shapes/reference_simplifier.h"

#include <cmath>
#include <deque>
#include <stdexcept>

namespace {

// Chains of at least this many steps look their farthest vertex up on hulls.
constexpr int kLongChain = 8;
// Hulls of at most this many edges are scanned point by point.
constexpr int kScannedHull = 8;

// The chord's line A x + B y + C = 0 and its squared length.
struct Line {
    double a;
    double b;
    double c;
    double length2;
};

Line LineThrough(const DoublePoint& i, const DoublePoint& j) {
    Line line;
    line.a = i.y - j.y;
    line.b = j.x - i.x;
    line.c = i.x * j.y - i.y * j.x;
    line.length2 = line.b * line.b + line.a * line.a;
    return line;
}

// Distance from the chord's line times the chord's length.
double Measure(const Line& line, const DoublePoint& p) {
    return std::fabs(line.b * p.y + line.a * p.x + line.c);
}

// k, a, b turn clockwise (y axis up) or lie on one line.
bool Turn(const DoublePoint& k, const DoublePoint& a, const DoublePoint& b) {
    return (b.y - k.y) * (a.x - k.x) <= (a.y - k.y) * (b.x - k.x);
}

struct Candidate {
    int point;
    double measure;
};

struct Split {
    int point;
    // The tag point of the hulls that describe the chain up to the split.
    int tag;
};

constexpr Split kNoSplit{-1, -1};

int Middle(int i, int j) {
    return i + (j - i) / 2;
}

class Reference {
public:
    Reference(const std::vector<DoublePoint>& points, double tolerance, ReferencePaths* paths)
        : points(points), tolerance(tolerance), paths(paths) {}

    std::vector<int> Run() {
        int n = int(points.size());
        if (n < 2) {
            for (int k = 0; k < n; ++k)
                kept.push_back(k);
            return kept;
        }
        kept.push_back(0);
        Chain(0, n - 1, Middle(0, n - 1));
        kept.push_back(n - 1);
        return kept;
    }

private:
    // Appends the survivors strictly between i and j.
    void Chain(int i, int j, int tag) {
        Split split = FindSplit(i, j, tag);
        if (split.point < 0)
            return;
        // Hulls hold the chain's ends, which measure 0 only without rounding:
        // at a tolerance of 0 an end can win, and its split would never end.
        if (split.point == i || split.point == j)
            throw std::logic_error("a chain split at its own end");
        Chain(i, split.point, split.tag);
        kept.push_back(split.point);
        Chain(split.point, j, Middle(split.point, j));
    }

    bool Beyond(double measure, const Line& line) const {
        return measure * measure > tolerance * line.length2;
    }

    Split FindSplit(int i, int j, int tag) {
        Line line = LineThrough(points[i], points[j]);
        if (line.length2 == 0)
            return SplitClosed(i, j);
        if (j - i < kLongChain) {
            Candidate f = FarthestBetween(i, j, line);
            if (!Beyond(f.measure, line))
                return kNoSplit;
            ++paths->shortSplits;
            return {f.point, Middle(i, f.point)};
        }
        Candidate left = FarthestOnHull(Hull(tag, -1, i), line);
        Candidate right = FarthestOnHull(Hull(tag, +1, j), line);
        if (left.measure > right.measure) {
            if (Beyond(left.measure, line)) {
                ++paths->leftSplits;
                return {left.point, Middle(i, left.point)};
            }
        } else if (Beyond(right.measure, line)) {
            paths->hullTies += left.measure == right.measure;
            // Splitting anywhere but at the tag point keeps it for the first part.
            if (right.point == tag) {
                ++paths->tagSplits;
                return {right.point, Middle(i, right.point)};
            }
            ++paths->rightSplits;
            return {right.point, tag};
        }
        // The hulls leave out points, so a chain about to become its chord
        // is checked against all of its vertices.
        Candidate f = FarthestBetween(i, j, line);
        if (!Beyond(f.measure, line))
            return kNoSplit;
        ++paths->hullMisses;
        return {f.point, Middle(i, f.point)};
    }

    // Ends that coincide leave no line: each vertex counts by its squared
    // distance from that end, against the tolerance itself.
    Split SplitClosed(int i, int j) {
        Candidate best{-1, 0};
        for (int k = i + 1; k < j; ++k) {
            double dx = points[k].x - points[i].x;
            double dy = points[k].y - points[i].y;
            double distance2 = dx * dx + dy * dy;
            if (distance2 > best.measure)
                best = {k, distance2};
        }
        if (!(best.measure > tolerance))
            return kNoSplit;
        ++paths->closedSplits;
        return {best.point, Middle(i, best.point)};
    }

    // The first of equally far vertices wins.
    Candidate FarthestBetween(int i, int j, const Line& line) const {
        Candidate best{-1, 0};
        for (int k = i + 1; k < j; ++k)
            if (Measure(line, points[k]) > best.measure)
                best = {k, Measure(line, points[k])};
        return best;
    }

    // The hull grown from the tag point one step at a time towards end, as a
    // closed walk: front and back are both the point added last, and the
    // walk from front to back runs counter-clockwise.
    std::deque<int> Hull(int tag, int step, int end) const {
        std::deque<int> hull{tag + step, tag, tag + step};
        for (int k = tag + 2 * step; step > 0 ? k <= end : k >= end; k += step) {
            const DoublePoint& p = points[k];
            auto topTurns = [&] { return Turn(p, points[hull.end()[-2]], points[hull.back()]); };
            auto bottomTurns = [&] { return Turn(p, points[hull[0]], points[hull[1]]); };
            bool top = topTurns();
            // A point for which both tests fire, or neither, is left out.
            if (top == bottomTurns())
                continue;
            if (top) {
                do
                    hull.pop_back();
                while (topTurns());
            } else {
                do
                    hull.pop_front();
                while (bottomTurns());
            }
            hull.push_back(k);
            hull.push_front(k);
        }
        return hull;
    }

    Candidate FarthestOnHull(const std::deque<int>& hull, const Line& line) {
        int edges = int(hull.size()) - 1;
        if (edges > kScannedHull) {
            ++paths->hullWalks;
            Candidate turning = TurningPoints(hull, line);
            if (turning.point >= 0)
                return turning;
        }
        Candidate best{hull[0], 0};
        for (int k = 0; k < edges; ++k)
            if (Measure(line, points[hull[k]]) > best.measure)
                best = {hull[k], Measure(line, points[hull[k]])};
        return best;
    }

    // Around a convex hull the signed distance from the chord's line rises
    // and falls once. Walking from the front, the first edge whose slope
    // differs from the closing edge's starts at one turning point, and the
    // next edge whose slope matches it again starts at the other; the
    // farther of the two wins, the second on a tie. Point -1 when no edge
    // differs (a hull rounded out of shape): the caller scans it instead.
    Candidate TurningPoints(const std::deque<int>& hull, const Line& line) const {
        int edges = int(hull.size()) - 1;
        auto rises = [&](int k) {
            const DoublePoint& p = points[hull[k]];
            const DoublePoint& q = points[hull[k + 1]];
            return (q.y - p.y) * line.b + (q.x - p.x) * line.a >= 0;
        };
        bool closing = rises(edges - 1);
        int first = 0;
        while (first < edges - 1 && rises(first) == closing)
            ++first;
        if (first == edges - 1)
            return {-1, 0};
        int second = first + 1;
        while (rises(second) != closing)
            ++second;
        double d1 = Measure(line, points[hull[first]]);
        double d2 = Measure(line, points[hull[second]]);
        return d1 > d2 ? Candidate{hull[first], d1} : Candidate{hull[second], d2};
    }

    const std::vector<DoublePoint>& points;
    double tolerance;
    ReferencePaths* paths;
    std::vector<int> kept;
};

} // namespace

std::vector<int> ReferenceSimplify(const std::vector<DoublePoint>& points, double tolerance,
                                   ReferencePaths* paths) {
    ReferencePaths ignored;
    return Reference(points, tolerance, paths ? paths : &ignored).Run();
}
