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
    // Starts the hull with the tag point and its neighbour on this side.
    void Init(int tag, int neighbour);
    // Grows the hull by point k, the next one outward from the tag point.
    template <class Geometry> void Add(const Geometry& geometry, int k);
    // Rolls the hull back to just after point e was pushed.
    void SplitHull(int e);
    template <class Geometry>
    Candidate<typename Geometry::Measure>
    FarthestOnHull(const Geometry& geometry, const typename Geometry::Chord& chord) const;

private:
    enum Op : uint8_t { PushOp, PopTopOp, PopBottomOp };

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
    std::unique_ptr<uint8_t[]> historyOps;
    std::unique_ptr<int[]> elements;
    std::unique_ptr<int[]> history;
};
