// The simplifier tests' common ground: comparing and printing points, and a
// stroke run through the simplifier.
#pragma once

#include <ostream>
#include <vector>

#include "shapes/polyline_simplifier.h"

inline void PrintTo(const DoublePoint& p, std::ostream* out) {
    *out << '(' << p.x << ", " << p.y << ')';
}
inline bool operator==(const DoublePoint& a, const DoublePoint& b) {
    return a.x == b.x && a.y == b.y;
}

using Points = std::vector<DoublePoint>;

// The points the simplifier keeps of a stroke, in order.
inline Points Simplified(Points points, double tolerance = 5.0) {
    CPolylineSimplifier simplifier;
    simplifier.SetTolerance(tolerance);
    simplifier.SetPoints(int(points.size()), points.data());
    simplifier.Simplify();
    points.resize(simplifier.CopyResult());
    return points;
}

inline Points Pick(const Points& points, const std::vector<int>& positions) {
    Points picked;
    for (int k : positions)
        picked.push_back(points[k]);
    return picked;
}
