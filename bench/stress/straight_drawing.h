// The generated shapes drawn with QPainter's own primitives, as a Qt
// program would draw them: what the view's repaint is measured against.
#pragma once

#include "bench/stress/generated_shapes.h"

#include <QPainter>

#include <vector>

// Every shape in order with the looks its kind gives it: a black one-pixel
// pen, white-filled circles and ellipses, and rectangles blending light red
// into light yellow from top to bottom.
void DrawShapesStraight(QPainter& painter, const std::vector<GeneratedShape>& shapes);

// A white background, then the shapes: what the view's repaint does.
void DrawStraight(QPainter& painter, const std::vector<GeneratedShape>& shapes);
