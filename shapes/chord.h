// The line A x + B y + C = 0 through a chain's end points. A vertex's measure
// is its distance from that line times the chord's length, so comparing its
// square with tolerance * length2 needs no square root or division.
#pragma once

#include <cmath>

#include "shapes/double_point.h"

struct Chord {
    double a;
    double b;
    double c;
    double length2;

    Chord(const DoublePoint& i, const DoublePoint& j)
        : a(i.y - j.y), b(j.x - i.x), c(i.x * j.y - i.y * j.x), length2(b * b + a * a) {}

    double Measure(const DoublePoint& p) const { return std::fabs(b * p.y + a * p.x + c); }
};
