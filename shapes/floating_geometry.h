// The simplifier's arithmetic in doubles, for points of any value. On
// integer points no farther than kExactMagnitude from the origin, of a stroke
// no wider or taller than kExactExtent, with a tolerance of at most
// kExactToleranceBits significant bits, every value it forms is an integer
// (or that tolerance times one) below 2^53, so there its answers are exact
// as well: C's products stay below 2^50, the measures' terms below 2^52, a
// measure below 2^25 and its square below 2^50.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "shapes/double_point.h"

struct FloatingGeometry {
    static constexpr double kExactMagnitude = 0x1p25;
    static constexpr double kExactExtent = 0x1p12;
    static constexpr int kExactToleranceBits = 28;

    using Measure = double;

    // The line A x + B y + C = 0 through a chain's end points, and the
    // chord's squared length.
    struct Chord {
        double a;
        double b;
        double c;
        double length2;
    };

    // Whether a tolerance keeps the exactness above: zero, or of few
    // significant bits and far from the ends of the double range.
    static bool ExactWith(double tolerance) {
        if (tolerance == 0)
            return true;
        double magnitude = std::fabs(tolerance);
        if (!(magnitude > 0x1p-900 && magnitude < 0x1p900))
            return false;
        int exponent;
        double fraction = std::frexp(magnitude, &exponent);
        auto mantissa = uint64_t(std::ldexp(fraction, 53));
        return (mantissa >> std::countr_zero(mantissa)) < (uint64_t(1) << kExactToleranceBits);
    }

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
