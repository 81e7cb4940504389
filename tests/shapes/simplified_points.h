// The simplifier tests' common ground: comparing and printing points, and a
// stroke run through the simplifier.
#pragma once

#include <gtest/gtest.h>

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

// Counts in differing a stroke (number s of a run) that the simplifier keeps
// otherwise than at the expected positions. The first few show the fault in
// full; the count says how wide it is.
inline void CountIfKeptOtherwise(const Points& points, double tolerance,
                                 const std::vector<int>& expected, int s, int& differing) {
    Points kept = Simplified(points, tolerance);
    if (kept == Pick(points, expected))
        return;
    if (++differing <= 3)
        ADD_FAILURE() << "stroke " << s << " of " << points.size() << " points at tolerance "
                      << tolerance << "\n  simplifier keeps " << testing::PrintToString(kept)
                      << "\n  reference keeps positions " << testing::PrintToString(expected);
}
