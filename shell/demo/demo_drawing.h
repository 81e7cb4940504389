// The demo's drawing: a few shapes of every registered kind, fed their
// points through the kinds as a gesture would feed them.
#pragma once

#include "drawing/drawing_root.h"

// Inserts two shapes of each kind. Needs a transaction open on the
// drawing's store; returns the number of shapes inserted.
int InsertDemoShapes(DrawingRoot* root);
