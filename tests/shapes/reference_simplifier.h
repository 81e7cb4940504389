// A slow reference for CPolylineSimplifier, built to be read rather than to
// be fast: the same rules with none of the shortcuts. Hulls are grown afresh
// in a std::deque for every chain instead of being rolled back through a log,
// a hull's farthest point is found by walking the hull instead of by
// bisection, and both parts of a split recurse.
#pragma once

#include <vector>

#include "shapes/double_point.h"

// How often each rule decided a split, so that a test can show its strokes
// reach all of them.
struct ReferencePaths {
    int hullWalks = 0;    // hulls of more than 8 edges searched for their turning points
    int leftSplits = 0;   // splits at the left hull's candidate
    int rightSplits = 0;  // splits at the right hull's candidate that keep the tag point
    int tagSplits = 0;    // splits at the right hull's candidate when it is the tag point
    int hullTies = 0;     // splits where both hulls' candidates were equally far
    int hullMisses = 0;   // splits that the hulls missed and the full check found
    int closedSplits = 0; // splits of chains whose ends coincide
    int shortSplits = 0;  // splits of chains of fewer than 8 steps
};

// Positions of the surviving points of a polyline, in order, at a tolerance
// given as a squared distance. Fewer than two points all survive. Worked in
// doubles, as the simplifier works fractional points.
std::vector<int> ReferenceSimplify(const std::vector<DoublePoint>& points, double tolerance,
                                   ReferencePaths* paths);

// The same, worked exactly: in integers without bounds, the tolerance taken
// at its double's own value. Every coordinate must be an integer (else it
// throws std::invalid_argument), and so must the tolerance be finite.
std::vector<int> ExactReferenceSimplify(const std::vector<DoublePoint>& points, double tolerance);
