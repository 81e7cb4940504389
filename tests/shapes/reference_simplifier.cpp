#include "tests/shapes/reference_simplifier.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdint>
#include <deque>
#include <stdexcept>

namespace {

// Chains of at least this many steps look their farthest vertex up on hulls.
constexpr int kLongChain = 8;
// Hulls of at most this many edges are scanned point by point.
constexpr int kScannedHull = 8;

// The arithmetic the reference works in: doubles, as the simplifier works
// fractional points, or exact, in integers without bounds.
struct DoubleArithmetic {
    using Number = double;

    explicit DoubleArithmetic(double tolerance) : tolerance(tolerance) {}
    static Number Of(double v) { return v; }
    static Number Abs(Number v) { return std::fabs(v); }
    // Whether square > tolerance * scale.
    bool Exceeds(Number square, Number scale) const { return square > tolerance * scale; }

    double tolerance;
};

struct ExactArithmetic {
    using Number = boost::multiprecision::cpp_int;

    // A finite double is an integer times a power of two, so its value is a
    // fraction whose denominator is a power of two.
    explicit ExactArithmetic(double tolerance) {
        if (!std::isfinite(tolerance))
            throw std::invalid_argument("tolerance not finite");
        int exponent;
        double fraction = std::frexp(tolerance, &exponent);
        numerator = Number(int64_t(std::ldexp(fraction, 53)));
        exponent -= 53;
        denominator = 1;
        if (exponent >= 0)
            numerator <<= exponent;
        else
            denominator <<= -exponent;
    }
    static Number Of(double v) {
        if (v != std::trunc(v) || std::fabs(v) > 0x1p62)
            throw std::invalid_argument("coordinate not an integer");
        return Number(int64_t(v));
    }
    static Number Abs(const Number& v) { return v < 0 ? Number(-v) : v; }
    bool Exceeds(const Number& square, const Number& scale) const {
        return square * denominator > numerator * scale;
    }

    Number numerator;
    Number denominator;
};

template <class Number> struct Point {
    Number x;
    Number y;
};

// The chord's line A x + B y + C = 0 and its squared length.
template <class Number> struct Line {
    Number a;
    Number b;
    Number c;
    Number length2;
};

template <class Number> Line<Number> LineThrough(const Point<Number>& i, const Point<Number>& j) {
    Line<Number> line;
    line.a = i.y - j.y;
    line.b = j.x - i.x;
    line.c = i.x * j.y - i.y * j.x;
    line.length2 = line.b * line.b + line.a * line.a;
    return line;
}

// k, a, b turn clockwise (y axis up) or lie on one line.
template <class Number>
bool Turn(const Point<Number>& k, const Point<Number>& a, const Point<Number>& b) {
    return (b.y - k.y) * (a.x - k.x) <= (a.y - k.y) * (b.x - k.x);
}

template <class Number> struct Candidate {
    int point;
    Number measure;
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

template <class Arithmetic> class Reference {
public:
    using Number = typename Arithmetic::Number;

    Reference(const std::vector<DoublePoint>& stroke, double tolerance, ReferencePaths* paths)
        : arithmetic(tolerance), paths(paths) {
        for (const DoublePoint& p : stroke)
            points.push_back({Arithmetic::Of(p.x), Arithmetic::Of(p.y)});
    }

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

    bool Beyond(const Number& measure, const Line<Number>& line) const {
        return arithmetic.Exceeds(measure * measure, line.length2);
    }

    // Distance from the chord's line times the chord's length.
    Number Measure(const Line<Number>& line, int k) const {
        return Arithmetic::Abs(line.b * points[k].y + line.a * points[k].x + line.c);
    }

    Split FindSplit(int i, int j, int tag) {
        Line<Number> line = LineThrough(points[i], points[j]);
        if (line.length2 == 0)
            return SplitClosed(i, j);
        if (j - i < kLongChain) {
            Candidate<Number> f = FarthestBetween(i, j, line);
            if (!Beyond(f.measure, line))
                return kNoSplit;
            ++paths->shortSplits;
            return {f.point, Middle(i, f.point)};
        }
        Candidate<Number> left = FarthestOnHull(Hull(tag, -1, i), line);
        Candidate<Number> right = FarthestOnHull(Hull(tag, +1, j), line);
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
        Candidate<Number> f = FarthestBetween(i, j, line);
        if (!Beyond(f.measure, line))
            return kNoSplit;
        ++paths->hullMisses;
        return {f.point, Middle(i, f.point)};
    }

    // Ends that coincide leave no line: each vertex counts by its squared
    // distance from that end, against the tolerance itself.
    Split SplitClosed(int i, int j) {
        Candidate<Number> best{-1, 0};
        for (int k = i + 1; k < j; ++k) {
            Number dx = points[k].x - points[i].x;
            Number dy = points[k].y - points[i].y;
            Number distance2 = dx * dx + dy * dy;
            if (distance2 > best.measure)
                best = {k, distance2};
        }
        if (!arithmetic.Exceeds(best.measure, 1))
            return kNoSplit;
        ++paths->closedSplits;
        return {best.point, Middle(i, best.point)};
    }

    // The first of equally far vertices wins.
    Candidate<Number> FarthestBetween(int i, int j, const Line<Number>& line) const {
        Candidate<Number> best{-1, 0};
        for (int k = i + 1; k < j; ++k)
            if (Measure(line, k) > best.measure)
                best = {k, Measure(line, k)};
        return best;
    }

    // The hull grown from the tag point one step at a time towards end, as a
    // closed walk: front and back are both the point added last, and the
    // walk from front to back runs counter-clockwise.
    std::deque<int> Hull(int tag, int step, int end) const {
        std::deque<int> hull{tag + step, tag, tag + step};
        for (int k = tag + 2 * step; step > 0 ? k <= end : k >= end; k += step) {
            const Point<Number>& p = points[k];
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

    Candidate<Number> FarthestOnHull(const std::deque<int>& hull, const Line<Number>& line) {
        int edges = int(hull.size()) - 1;
        if (edges > kScannedHull) {
            ++paths->hullWalks;
            Candidate<Number> turning = TurningPoints(hull, line);
            if (turning.point >= 0)
                return turning;
        }
        Candidate<Number> best{hull[0], 0};
        for (int k = 0; k < edges; ++k)
            if (Measure(line, hull[k]) > best.measure)
                best = {hull[k], Measure(line, hull[k])};
        return best;
    }

    // Around a convex hull the signed distance from the chord's line rises
    // and falls once. Walking from the front, the first edge whose slope
    // differs from the closing edge's starts at one turning point, and the
    // next edge whose slope matches it again starts at the other; the
    // farther of the two wins, the second on a tie. Point -1 when no edge
    // differs (a hull rounded out of shape): the caller scans it instead.
    Candidate<Number> TurningPoints(const std::deque<int>& hull, const Line<Number>& line) const {
        int edges = int(hull.size()) - 1;
        auto rises = [&](int k) {
            const Point<Number>& p = points[hull[k]];
            const Point<Number>& q = points[hull[k + 1]];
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
        Number d1 = Measure(line, hull[first]);
        Number d2 = Measure(line, hull[second]);
        return d1 > d2 ? Candidate<Number>{hull[first], d1} : Candidate<Number>{hull[second], d2};
    }

    Arithmetic arithmetic;
    std::vector<Point<Number>> points;
    ReferencePaths* paths;
    std::vector<int> kept;
};

} // namespace

std::vector<int> ReferenceSimplify(const std::vector<DoublePoint>& points, double tolerance,
                                   ReferencePaths* paths) {
    ReferencePaths ignored;
    return Reference<DoubleArithmetic>(points, tolerance, paths ? paths : &ignored).Run();
}

std::vector<int> ExactReferenceSimplify(const std::vector<DoublePoint>& points, double tolerance) {
    ReferencePaths ignored;
    return Reference<ExactArithmetic>(points, tolerance, &ignored).Run();
}
