/*
 * Builds the benchmark strokes from n alone, so repeated calls give the same points. The corner
 * walk is the random walk shifted; the spiral and the zigzag are computed directly.
 */
#include "bench/simplify/strokes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

Stroke RandomWalk(int n) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> step(-3, 3);
    Stroke stroke{{0, 0}};
    while (int(stroke.size()) < n) {
        DoublePoint last = stroke.back();
        stroke.push_back({last.x + step(random), last.y + step(random)});
    }
    return stroke;
}

Stroke CornerRandomWalk(int n) {
    Stroke stroke = RandomWalk(n);
    double highX = stroke[0].x, highY = stroke[0].y;
    for (const DoublePoint& p : stroke) {
        highX = std::max(highX, p.x);
        highY = std::max(highY, p.y);
    }
    // Shifts by the largest x and y, so those extremes land exactly on INT32_MAX and no coordinate
    // passes it.
    for (DoublePoint& p : stroke)
        p = {p.x + (INT32_MAX - highX), p.y + (INT32_MAX - highY)};
    return stroke;
}

Stroke Spiral(int n) {
    constexpr double kGap = 12; // between neighbouring turns
    constexpr double kStep = 2;
    Stroke stroke;
    double angle = 2 * M_PI;
    for (int k = 0; k < n; ++k) {
        double radius = kGap * angle / (2 * M_PI);
        stroke.push_back(
            {std::round(radius * std::cos(angle)), std::round(radius * std::sin(angle))});
        // Step over radius keeps the arc near 2 units. Starting at one full turn makes the radius
        // at least 12, never zero.
        angle += kStep / radius;
    }
    return stroke;
}

Stroke WideningZigzag(int n) {
    Stroke stroke;
    // For example, k = 2001 gives (8004, 5).
    for (int k = 0; k < n; ++k)
        stroke.push_back({double(4 * k), double((k % 2 ? 1 : -1) * (3 + k / 1000))});
    return stroke;
}
