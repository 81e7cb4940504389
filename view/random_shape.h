// The stress commands' generated shapes.
#pragma once

#include "drawing/drawing_root.h"

class ChangeJournal;

// Inserts one shape of a random kind with two random points, drawn from the
// drawing's generator in a fixed order so that every run makes the same
// shapes. Needs a transaction open on the drawing's store; the journal, when
// given, hears of each id first (drawing/shape_driver.h).
void InsertRandomShape(DrawingRoot* root, ChangeJournal* journal);
