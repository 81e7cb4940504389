// The drawing as a program without the engine would keep it: the same maps
// and lists on the ordinary heap, changed through the same shape driver.
#pragma once

#include "bench/stress/generated_shapes.h"
#include "shapes/contract.h"

#include <cstdint>
#include <map>
#include <vector>

struct PlainShape {
    int32_t kind = 0;
    std::vector<uint32_t> pointIds;
};

struct PlainDrawing {
    std::map<uint32_t, POINT> points;
    std::map<uint32_t, PlainShape> shapes;
};

// Makes the shape as the stress commands do, without drawing values from the
// generator: a fresh id, the kind's Input at both points, its Finish.
// Returns the shape's id.
uint32_t BuildShape(PlainDrawing& drawing, const GeneratedShape& shape);

// Takes the shape and the points it names out of the drawing.
void EraseShape(PlainDrawing& drawing, uint32_t id);

// Every shape in ascending id order, as ShapesOf reads the document's.
std::vector<GeneratedShape> ShapesOf(const PlainDrawing& drawing);
