// The simplifier's arithmetic on points whose coordinates are 32-bit
// integers, exact for every one of them: coordinate differences take 33
// bits, their products and the distance measures 128, and the tolerance
// test, a measure squared against the tolerance's own value times the
// chord's squared length, 256.
#pragma once

#include <cstdint>

#include "shapes/double_point.h"

using Uint128 = unsigned __int128;
using Int128 = __int128;

// An unsigned integer of 256 bits.
struct Uint256 {
    Uint128 high;
    Uint128 low;
};

// The exact value of a double tolerance, for comparing with integers.
class ExactTolerance {
public:
    explicit ExactTolerance(double tolerance);
    // Whether value > tolerance * scale, exactly; value below 2^132, scale
    // from 1 to below 2^66.
    bool ExceededBy(const Uint256& value, Uint128 scale) const;

private:
    enum Kind { kAlways, kNever, kFinite };
    Kind m_kind;
    uint64_t m_mantissa = 0; // the tolerance is m_mantissa * 2^m_exponent
    int m_exponent = 0;
};

Uint256 Multiply(Uint128 x, Uint128 y);

struct ExactGeometry {
    using Measure = Uint128;

    struct Chord {
        int64_t a;
        int64_t b;
        Int128 c;
        Measure length2;
    };

    const DoublePoint* points;
    ExactTolerance tolerance;

    int64_t X(int k) const { return int64_t(points[k].x); }
    int64_t Y(int k) const { return int64_t(points[k].y); }

    Chord ChordOf(int i, int j) const {
        int64_t a = Y(i) - Y(j);
        int64_t b = X(j) - X(i);
        Int128 c = Int128(X(i)) * Y(j) - Int128(Y(i)) * X(j);
        return {a, b, c, Measure(Int128(b) * b + Int128(a) * a)};
    }

    Measure MeasureOf(const Chord& chord, int k) const {
        Int128 v = Int128(chord.b) * Y(k) + Int128(chord.a) * X(k) + chord.c;
        return Measure(v < 0 ? -v : v);
    }

    bool Beyond(Measure measure, const Chord& chord) const {
        return tolerance.ExceededBy(Multiply(measure, measure), chord.length2);
    }

    Measure EndDistance2(int i, int k) const {
        int64_t dx = X(k) - X(i);
        int64_t dy = Y(k) - Y(i);
        return Measure(Int128(dx) * dx + Int128(dy) * dy);
    }
    bool BeyondTolerance(Measure distance2) const {
        return tolerance.ExceededBy({0, distance2}, 1);
    }

    bool Turn(int k, int a, int b) const {
        return Int128(Y(b) - Y(k)) * (X(a) - X(k)) <= Int128(Y(a) - Y(k)) * (X(b) - X(k));
    }

    bool Rises(int p, int q, const Chord& chord) const {
        return Int128(Y(q) - Y(p)) * chord.b + Int128(X(q) - X(p)) * chord.a >= 0;
    }
};
