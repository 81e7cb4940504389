// A stroke vertex as the simplifier works on it: integer device positions
// converted exactly, so every product it forms stays exact.
#pragma once

struct DoublePoint {
    double x;
    double y;
};
