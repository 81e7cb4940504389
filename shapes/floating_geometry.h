// The simplifier's arithmetic in doubles, for points of any value, and a
// variant of it exact on integer points no farther than kNearInteger from
// the origin. There every value formed is an integer of at most 2^53, which
// doubles hold exactly: coordinate differences up to 2^26, their products up
// to 2^52, C's products up to 2^50, each term of a measure up to 2^51 and
// each sum up to 2^53. Only a measure's square and the tolerance times the
// chord's squared length round, so the variant settles exactly the
// comparisons they round to a tie.
#pragma once

#include <cmath>

#include "shapes/double_point.h"
#include "shapes/exact_geometry.h"

struct FloatingGeometry {
    using Measure = double;

    // The line A x + B y + C = 0 through a chain's end points, and the
    // chord's squared length.
    struct Chord {
        double a;
        double b;
        double c;
        double length2;
    };

    const DoublePoint* points;
    double tolerance;

    Chord ChordOf(int i, int j) const {
        const DoublePoint& pi = points[i];
        const DoublePoint& pj = points[j];
        double a = pi.y - pj.y;
        double b = pj.x - pi.x;
        return {a, b, pi.x * pj.y - pi.y * pj.x, b * b + a * a};
    }

    // Point k's distance from the chord's line times the chord's length.
    Measure MeasureOf(const Chord& chord, int k) const {
        const DoublePoint& p = points[k];
        return std::fabs(chord.b * p.y + chord.a * p.x + chord.c);
    }

    // Whether a vertex of that measure lies farther than the tolerance.
    bool Beyond(Measure measure, const Chord& chord) const {
        return measure * measure > tolerance * chord.length2;
    }

    // For a chain whose ends coincide: point k's squared distance from
    // point i, and whether that lies beyond the tolerance.
    Measure EndDistance2(int i, int k) const {
        double dx = points[k].x - points[i].x;
        double dy = points[k].y - points[i].y;
        return dx * dx + dy * dy;
    }
    bool BeyondTolerance(Measure distance2) const { return distance2 > tolerance; }

    // True when k, a, b turn clockwise (y axis up) or lie on one line.
    bool Turn(int k, int a, int b) const {
        const DoublePoint& pk = points[k];
        const DoublePoint& pa = points[a];
        const DoublePoint& pb = points[b];
        return (pb.y - pk.y) * (pa.x - pk.x) <= (pa.y - pk.y) * (pb.x - pk.x);
    }

    // True when the signed distance from the chord does not fall from point
    // p to point q.
    bool Rises(int p, int q, const Chord& chord) const {
        const DoublePoint& pp = points[p];
        const DoublePoint& pq = points[q];
        return (pq.y - pp.y) * chord.b + (pq.x - pp.x) * chord.a >= 0;
    }
};

struct NearIntegerGeometry : FloatingGeometry {
    static constexpr double kNearInteger = 0x1p25;

    NearIntegerGeometry(const DoublePoint* points, double tolerance)
        : FloatingGeometry{points, tolerance}, exactTolerance(tolerance) {}

    // Rounding to the nearest double keeps order, so two rounded products
    // that differ are in the order of their values; equal ones are settled
    // exactly.
    bool Beyond(Measure measure, const Chord& chord) const {
        double square = measure * measure;
        double limit = tolerance * chord.length2;
        if (square != limit)
            return square > limit;
        return exactTolerance.ExceededBy(Multiply(Uint128(measure), Uint128(measure)),
                                         Uint128(chord.length2));
    }

    ExactTolerance exactTolerance;
};
