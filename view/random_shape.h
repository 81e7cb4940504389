// The stress commands' generated shapes.
#pragma once

#include "drawing/drawing_root.h"

// Inserts one shape of a random kind with two random points, drawn from the
// drawing's generator in a fixed order so that every run makes the same
// shapes. Needs a transaction open on the drawing's store.
void InsertRandomShape(DrawingRoot* root);
