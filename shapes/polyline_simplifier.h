// Douglas-Peucker simplification of a polyline: a chain is replaced by its
// chord unless a vertex lies farther than the tolerance from it, and is then
// split there. Long chains find that vertex on path hulls grown from a tag
// point in their middle; short ones are scanned.
//
// On points whose coordinates are all 32-bit integers (every stroke the
// freehand kind gives it) every test is exact; other points are worked in
// doubles.
#pragma once

#include <memory>

#include "shapes/double_point.h"
#include "shapes/path_hull.h"

class CPolylineSimplifier {
public:
    // A squared distance in the points' units.
    void SetTolerance(double squaredDistance) { tolerance = squaredDistance; }
    // The array belongs to the caller; the result is written back into it.
    void SetPoints(int n, DoublePoint* pointArray);
    void Simplify();
    // Moves the surviving points, in order, to the front of the array and
    // returns their number.
    int CopyResult();

private:
    // How the points allow the tests to be worked.
    enum class Points { kFractional, kNearIntegers, kIntegers };

    template <class Measure> struct Farthest {
        int point;
        Measure measure;
    };

    template <class Geometry> void Run(const Geometry& geometry);
    template <class Geometry> void BuildHulls(const Geometry& geometry, int i, int j);
    template <class Geometry> void PrepareHulls(const Geometry& geometry, int i, int j);
    template <class Geometry> int FindSplit(const Geometry& geometry, int i, int j);
    template <class Geometry> int SplitClosedChain(const Geometry& geometry, int i, int j);
    template <class Geometry>
    Farthest<typename Geometry::Measure>
    FarthestVertex(const Geometry& geometry, int i, int j,
                   const typename Geometry::Chord& chord) const;

    int pointCount = 0;
    DoublePoint* points = nullptr;
    Points pointKind = Points::kFractional;
    std::unique_ptr<int[]> kept;
    int keptCount = 0;
    // Ends of the chains still to be finished, innermost last: the first part
    // of every split is finished before the rest, without recursion, because
    // a stroke can split a million levels deep.
    std::unique_ptr<int[]> pendingEnds;
    CPathHull rightHull;
    CPathHull leftHull;
    int tag = 0;
    double tolerance = 0.5;
};
