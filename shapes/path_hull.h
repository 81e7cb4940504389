// One path hull: the convex hull of the chain from a tag point outward, kept
// in a deque whose every change is logged, so that the hull can be rolled
// back to the moment a given point was pushed instead of being rebuilt.
// Hull entries are indices into the simplifier's point array; the geometry
// (floating_geometry.h, exact_geometry.h) holds the points and does the
// arithmetic on them.
#pragma once

#include <cstdint>
#include <memory>

class CPathHull {
public:
    template <class Measure> struct Candidate {
        int point;
        Measure measure;
    };

    // Sizes the arrays for a polyline of pointCount points; old contents go.
    void Resize(int pointCount);
    // Builds the hull afresh from the tag point and its neighbour on this
    // side, outward one point at a time up to and including point end.
    template <class Geometry> void Build(const Geometry& geometry, int tag, int neighbour, int end);
    // Rolls the hull back to just after point e was pushed.
    void SplitHull(int e);
    template <class Geometry>
    Candidate<typename Geometry::Measure>
    FarthestOnHull(const Geometry& geometry, const typename Geometry::Chord& chord) const;

private:
    enum Op : uint8_t { PushOp, PopTopOp, PopBottomOp };

    void Init(int tag, int neighbour);
    // Grows the hull by point k, the next one outward from the tag point,
    // for which exactly one of the two tests fired, the top one or not.
    template <class Geometry> void Add(const Geometry& geometry, int k, bool topFlag);

    template <class Geometry> bool TopTurns(const Geometry& geometry, int k) const {
        return geometry.Turn(k, elements[top - 1], elements[top]);
    }
    template <class Geometry> bool BottomTurns(const Geometry& geometry, int k) const {
        return geometry.Turn(k, elements[bottom], elements[bottom + 1]);
    }
    void Log(Op op, int point);
    void PopTop();
    void PopBottom();
    void Push(int k);
    template <class Geometry>
    Candidate<typename Geometry::Measure> Scan(const Geometry& geometry,
                                               const typename Geometry::Chord& chord) const;
    template <class Geometry>
    Candidate<typename Geometry::Measure> Search(const Geometry& geometry,
                                                 const typename Geometry::Chord& chord) const;

    int middle = 0;
    int top = 0;
    int bottom = 0;
    int historyTop = 0;
    // Not plain bytes, which the compiler must take to alias everything.
    std::unique_ptr<Op[]> historyOps;
    std::unique_ptr<int[]> elements;
    std::unique_ptr<int[]> history;
};
