// Douglas-Peucker simplification of a polyline: a chain is replaced by its
// chord unless a vertex lies farther than the tolerance from it, and is then
// split there. Long chains find that vertex on path hulls grown from a tag
// point in their middle; short ones are scanned.
#pragma once

#include <memory>

#include "shapes/chord.h"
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
    struct Farthest {
        int point;
        double measure;
    };

    void BuildHulls(int i, int j);
    void PrepareHulls(int i, int j);
    int FindSplit(int i, int j);
    int SplitClosedChain(int i, int j);
    Farthest FarthestVertex(int i, int j, const Chord& chord) const;
    bool Beyond(double measure, const Chord& chord) const;

    int pointCount = 0;
    DoublePoint* points = nullptr;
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
