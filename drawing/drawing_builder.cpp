/*
 * Rebuilds a drawing in a fresh store by running a file's steps as real transactions, so the
 * engine and the journal each record the history themselves.
 */
#include "drawing/drawing_builder.h"

#include <new>

#include "drawing/stored_drawing.h"

namespace {

void Step(const BuiltDrawing& built, const DrawingStep& step) {
    TxnBegin(built.store);
    ApplyStep(built.root, step);
    JournaledCommit(built.store);
}

} // namespace

BuiltDrawing BuildDrawing(const DrawingFile& file) {
    BuiltDrawing built;
    built.store = TxnCreateStore(24);
    TxnBegin(built.store);
    if (void* block = TxnAlloc(sizeof(DrawingRoot), built.store)) {
        built.root = new (block) DrawingRoot;
        FillDrawing(built.root, file.base);
    }
    TxnCommit(built.store);
    TxnFlushHistory(built.store);
    if (!built.root)
        return built;

    // Created after the flush, so its empty lists match the engine's and the base never appears as
    // a step.
    built.journal = std::make_unique<ChangeJournal>(built.store, built.root);
    for (const DrawingStep& step : file.undo)
        Step(built, step);
    for (const DrawingStep& step : file.redo)
        Step(built, step);
    for (size_t i = 0; i < file.redo.size(); ++i)
        JournaledUndo(built.store);
    return built;
}
