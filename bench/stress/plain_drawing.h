// The baseline's drawing on the ordinary heap, changed through the programs'
// shape driver.
#pragma once

#include "bench/stress/generated_shapes.h"
#include "drawing/heap_drawing.h"

#include <cstdint>
#include <vector>

// Makes the shape as the stress commands do, without drawing values from the
// generator: a fresh id, the kind's Input at both points, its Finish.
// Returns the shape's id.
uint32_t BuildShape(PlainDrawing& drawing, const GeneratedShape& shape);

// Takes the shape and the points it names out of the drawing.
void EraseShape(PlainDrawing& drawing, uint32_t id);

// Every shape in ascending id order, as ShapesOf reads the document's.
std::vector<GeneratedShape> ShapesOf(const PlainDrawing& drawing);
