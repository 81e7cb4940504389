// The logical side of a store's history. The engine keeps each step as page
// deltas, which hold raw addresses and never go into a file; the journal
// keeps the same steps as what they did to the drawing (points and shapes
// added, changed, erased), which a file can hold.
//
// How it follows a transaction: at the first touch of a point or shape id
// inside the open transaction it remembers the id's value as the transaction
// found it (or its absence); at commit it reads the values after, and the
// difference is the step. It lives outside the store and follows the
// engine's lists: a commit pushes a step and empties the redo side, a cancel
// drops what was remembered, undo and redo move steps between the sides, a
// flush forgets the undo side.
//
// A drawing's session (drawing/drawing_session.h) owns its journal and
// hands it to what changes the drawing; the history calls reach it only
// through the session. Everything runs on the thread that writes the store.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "drawing/drawing_file.h"
#include "drawing/drawing_root.h"
#include "engine/txn.h"

// One step of the history both ways: forward redoes it, backward undoes it.
struct JournalStep {
    int32_t number; // the engine's transaction number
    DrawingStep forward;
    DrawingStep backward;
};

class ChangeJournal {
public:
    // The journal of root's drawing, which lives in store; root may be
    // null (a store that yielded no memory), and then nothing is touched.
    ChangeJournal(StoreId store, DrawingRoot* root) : m_storeId(store), m_drawing(root) {}
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    // Called before a point or shape id is changed, added or erased; does
    // nothing outside a transaction. The New forms are for an id the caller
    // knows to be absent (a fresh id), which saves looking it up.
    // Precondition: a root, inside a transaction.
    void TouchPoint(uint32_t id);
    void TouchShape(uint32_t id);
    void TouchNewPoint(uint32_t id);
    void TouchNewShape(uint32_t id);

    // Called by the session after the engine accepted the call of the same
    // name.
    void Committed();
    void Cancelled();
    void Undone();
    void Redone();
    void Flushed();

    // False once the journal has missed a transaction's end or its lists do
    // not match the engine's (a step taken past the session): the history
    // is then unknown, and Snapshot keeps none of it.
    bool Follows() const;

    // The drawing as a file keeps it: the current drawing and the newest
    // steps within the bound, the base being the drawing before the oldest
    // of them. Preconditions: a root, no transaction open. Reads the store;
    // writes nothing.
    DrawingFile Snapshot(HistoryBound bound = kFileHistoryBound) const;

    StoreId Store() const { return m_storeId; }
    const DrawingRoot* Root() const { return m_drawing; }
    size_t UndoSteps() const { return m_undo.size(); }
    size_t RedoSteps() const { return m_redo.size(); }
    // The steps (oldest undo step first, next redo step first).
    const std::deque<JournalStep>& UndoList() const { return m_undo; }
    const std::deque<JournalStep>& RedoList() const { return m_redo; }
    // What the open transaction has done so far, as the forward step its
    // commit would make now; empty when none is open. Reads the store; costs
    // a sort of the ids touched so far.
    DrawingStep Pending() const;

private:
    // Starts remembering for the open transaction; false outside one.
    bool Open();
    JournalStep TakeStep(int32_t number);

    StoreId m_storeId;
    DrawingRoot* m_drawing;
    int32_t m_openNumber = 0; // the transaction the remembered values belong to
    // The values before, in the order of the touches; an id touched again
    // right after itself is not logged again, any other repeat is, and only
    // its first entry counts.
    template <class Record> struct TouchLog {
        std::vector<std::pair<uint32_t, std::optional<Record>>> entries;
        bool Repeats(uint32_t id) const { return !entries.empty() && entries.back().first == id; }
        // Each id once, with its first value before, in ascending order.
        std::vector<std::pair<uint32_t, std::optional<Record>>> Take();
    };
    TouchLog<FilePoint> m_pointsBefore;
    TouchLog<FileShape> m_shapesBefore;
    // The step from the values before in the logs, which it empties, to the
    // drawing now.
    JournalStep StepFrom(TouchLog<FilePoint>& points, TouchLog<FileShape>& shapes,
                         int32_t number) const;
    std::deque<JournalStep> m_undo; // oldest first
    std::deque<JournalStep> m_redo; // the next to redo first
    bool m_lost = false;
};
