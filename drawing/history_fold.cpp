/*
 * Trims a file's history in place: redo loses its far end, and undo steps beyond the bound are
 * replayed onto the base, then erased.
 */
#include "drawing/history_fold.h"

#include <string>

#include "drawing/drawing_replay.h"

namespace {

// How many steps, from the first, fit the bound.
template <class Steps> size_t Kept(Steps first, Steps last, HistoryBound bound) {
    size_t steps = 0, records = 0;
    for (; first != last && steps < bound.steps; ++first, ++steps) {
        records += first->RecordCount();
        // The first step to pass the record bound ends the count, so the steps kept form one
        // unbroken run.
        if (records > bound.records)
            break;
    }
    return steps;
}

} // namespace

void FoldHistory(DrawingFile* file, HistoryBound bound) {
    file->redo.resize(Kept(file->redo.begin(), file->redo.end(), bound));
    // With 10 undo steps of which the newest 7 fit, folded is 3: steps 0 to 2 go into the base.
    const size_t folded = file->undo.size() - Kept(file->undo.rbegin(), file->undo.rend(), bound);
    if (folded == 0)
        return;
    DrawingReplay replay(std::move(file->base));
    std::string unused; // the file was checked whole, so every step applies
    for (size_t i = 0; i < folded; ++i)
        replay.Apply(file->undo[i], &unused);
    file->base = std::move(replay).TakeImage();
    file->undo.erase(file->undo.begin(), file->undo.begin() + static_cast<ptrdiff_t>(folded));
}
