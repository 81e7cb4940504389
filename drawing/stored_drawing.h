// A drawing's image read from its store, and images and steps written into
// one. Writes are guarded and belong inside a transaction of the store.
#pragma once

#include "drawing/drawing_file.h"
#include "drawing/drawing_root.h"

class ChangeJournal;

// Everything a reader can see of the drawing, in ascending id order.
DrawingImage ReadDrawing(const DrawingRoot& root);

// The point's or shape's record as a file holds it.
FilePoint ReadPoint(uint32_t id, const POINT& at);
FileShape ReadShape(uint32_t id, const ShapeRecord& shape);

// Fills an empty drawing with the image; each point-id list gets an array of
// exactly its length. For the transaction that creates the drawing, which
// leaves the history: no journal hears of it.
void FillDrawing(DrawingRoot* root, const DrawingImage& image);

// Applies a step that fits the drawing (DrawingReplay checks that). A step
// that does not is applied as far as it goes: an added id that is there is
// overwritten, a changed one that is not is added, erasing one that is not
// does nothing. Each id is told to the journal before it changes.
void ApplyStep(DrawingRoot* root, ChangeJournal& journal, const DrawingStep& step);
