// Random strokes of several kinds, for comparing simplifiers stroke by stroke.
// Every family draws from its own seeded generator, so its strokes are the
// same on every run and every platform.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "shapes/double_point.h"

// std::mt19937's sequence is fixed by the standard; the library's
// distributions are not, so the helpers below stand in for them.
class StrokeRandom {
public:
    explicit StrokeRandom(uint32_t seed) : engine(seed) {}
    // 0 to n - 1.
    int Below(int n) { return int(engine() % uint32_t(n)); }
    // lo to hi, both included.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // [0, 1).
    double Unit() { return engine() / 4294967296.0; }
    bool OneIn(int n) { return Below(n) == 0; }

private:
    std::mt19937 engine;
};

struct Stroke {
    std::vector<DoublePoint> points;
    // A squared distance, as the simplifier takes it.
    double tolerance;
};

struct StrokeFamily {
    const char* name;
    Stroke (*make)(StrokeRandom& random);
    // Each family its own, so that changing one leaves the others' strokes.
    uint32_t seed;
};

// Integer strokes as the mouse gives them and fractional ones, with pauses,
// closed loops, zigzags, spirals, near-straight lines, and mirrored strokes
// and waves whose vertices tie in distance.
const std::vector<StrokeFamily>& StrokeFamilies();
