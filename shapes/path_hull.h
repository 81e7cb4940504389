// One path hull: the convex hull of the chain from a tag point outward, kept
// in a deque whose every change is logged, so that the hull can be rolled
// back to the moment a given point was pushed instead of being rebuilt.
// Hull entries are indices into the simplifier's point array.
#pragma once

#include <cstdint>
#include <memory>

#include "shapes/chord.h"
#include "shapes/double_point.h"

class CPathHull {
public:
    struct Candidate {
        int point;
        double measure;
    };

    // Sizes the arrays for a polyline of pointCount points; old contents go.
    void Resize(const DoublePoint* points, int pointCount);
    // Starts the hull with the tag point and its neighbour on this side.
    void Init(int tag, int neighbour);
    // Grows the hull by point k, the next one outward from the tag point.
    void Add(int k);
    // Rolls the hull back to just after point e was pushed.
    void SplitHull(int e);
    Candidate FarthestOnHull(const Chord& chord) const;

private:
    enum Op : uint8_t { PushOp, PopTopOp, PopBottomOp };

    bool Turn(int k, int a, int b) const;
    bool TopTurns(int k) const { return Turn(k, elements[top - 1], elements[top]); }
    bool BottomTurns(int k) const { return Turn(k, elements[bottom], elements[bottom + 1]); }
    void Log(Op op, int point);
    void PopTop();
    void PopBottom();
    void Push(int k);
    bool SlopeSign(int p, int q, const Chord& chord) const;
    Candidate Scan(const Chord& chord) const;
    Candidate Search(const Chord& chord) const;

    const DoublePoint* points = nullptr;
    int middle = 0;
    int top = 0;
    int bottom = 0;
    int historyTop = 0;
    std::unique_ptr<uint8_t[]> historyOps;
    std::unique_ptr<int[]> elements;
    std::unique_ptr<int[]> history;
};
