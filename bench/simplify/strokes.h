// Strokes of integer device positions, as a mouse would give them.
#pragma once

#include <vector>

#include "shapes/double_point.h"

using Stroke = std::vector<DoublePoint>;

// Steps of up to 3 units either way, from a fixed seed.
Stroke RandomWalk(int n);
// The same walk moved against the far corner of the 32-bit plane, where the
// simplifier's doubles would round and its exact arithmetic takes over.
Stroke CornerRandomWalk(int n);
// An Archimedean spiral walked outward at about 2 units a step: every chain's
// farthest vertex lies on its outermost turn, so plain Douglas-Peucker peels
// the stroke a few vertices at a time and rescans the rest.
Stroke Spiral(int n);
// Corners 4 units apart whose height grows by one unit every 1000 corners:
// every corner survives and each split falls at its chain's end, plain
// Douglas-Peucker's quadratic case.
Stroke WideningZigzag(int n);
