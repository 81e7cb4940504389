// A drawing built in a new store of its own, from nothing or from a file.
#pragma once

#include <memory>

#include "drawing/change_journal.h"
#include "drawing/drawing_file.h"
#include "drawing/drawing_root.h"
#include "engine/txn.h"

struct BuiltDrawing {
    StoreId store = 0;
    DrawingRoot* root = nullptr; // null when the store yielded no memory
    std::unique_ptr<ChangeJournal> journal;
};

// Guarded. The file's drawing in a new store: the root and the base drawing
// inside the transaction that creates the root, flushed so that Undo can
// never remove the root; then each undo step as one committed transaction;
// then each redo step committed and all of them undone again, so that the
// history and the redo list hold the file's steps in the file's order. The
// journal follows from the first step on. Transaction numbers are the
// engine's next ones. The file must be one that DecodeDrawingFile accepted.
// Raises what the engine and the containers raise.
BuiltDrawing BuildDrawing(const DrawingFile& file);
