// A file's history cut to the bound Save keeps, without replaying what is cut
// as transactions: building a drawing costs a transaction per step, and a
// file may hold any number of them.
#pragma once

#include "drawing/change_journal.h"
#include "drawing/drawing_file.h"

// Keeps the newest undo steps and the nearest redo steps within bound, by
// the rule ChangeJournal::Snapshot follows; the older undo steps are applied
// to the base, which becomes the drawing before the oldest step kept, and
// the farther redo steps are dropped. Undo then reaches back to the oldest
// step kept, and the drawing is the file's. Precondition: a file
// DecodeDrawingFile accepted.
void FoldHistory(DrawingFile* file, HistoryBound bound = kFileHistoryBound);
