// A drawing's one owner: its store, its root and its change journal, and the
// only way to change its history, so the journal (what a file keeps) never
// falls out of step with the engine (what Undo applies).
//
// Built on the engine's own C++ layer (quillo/store.h): the session owns a
// quillo::Store and adds the drawing and its journal. Everything runs on the
// thread that writes the store; writes need a guard that offers faults to
// TxnFaultFilter (engine/txn.h), as every store write does.
#pragma once

#include <cstdint>
#include <functional>

#include <quillo/store.h>

#include "drawing/change_journal.h"
#include "drawing/drawing_file.h"
#include "drawing/drawing_root.h"

class DrawingSession {
public:
    // ---------------------------------------------------------------------
    // Building
    // ---------------------------------------------------------------------

    // Guarded. The file's drawing in a new store of its own (an empty file
    // is a new drawing): the root and the base inside the transaction that
    // creates the root, flushed so that Undo never removes the root; each
    // undo step as one committed transaction; each redo step committed and
    // then undone again. The journal follows from the first step on.
    // Precondition: a file DecodeDrawingFile accepted. Raises what the
    // engine and the containers raise.
    explicit DrawingSession(const DrawingFile& file = {});
    // Gives the store back; a transaction still open is cancelled first.
    ~DrawingSession();
    DrawingSession(const DrawingSession&) = delete;
    DrawingSession& operator=(const DrawingSession&) = delete;

    // ---------------------------------------------------------------------
    // The history: the engine's calls of the same names (results, failures
    // and guards as engine/txn.h states them), each followed by the journal
    // and then the step listener when the engine accepted it.
    // ---------------------------------------------------------------------

    [[nodiscard]] TxnResult Begin();
    [[nodiscard]] TxnResult Commit();
    [[nodiscard]] TxnResult Cancel();
    [[nodiscard]] TxnResult Undo();
    [[nodiscard]] TxnResult Redo();
    [[nodiscard]] TxnResult Flush();

    // What just happened, for the step listener.
    enum class Step { Begun, Committed, Cancelled, Undone, Redone, Flushed };
    // Called after each step the engine accepted (one listener; a new one
    // replaces the old).
    void SetStepListener(std::function<void(Step)> listener);

    // ---------------------------------------------------------------------
    // Queries
    // ---------------------------------------------------------------------

    int32_t OpenNumber() const;
    int32_t UndoNumber() const;
    int32_t RedoNumber() const;
    bool InTransaction() const { return OpenNumber() != 0; }
    // Undo and Redo have a step to act on and no transaction is open.
    bool CanUndo() const;
    bool CanRedo() const;

    // The steps as the journal keeps them (oldest undo step first, next redo
    // step first): what each did to the drawing.
    const ChangeJournal& Journal() const { return m_journal; }

    // The drawing as a file keeps it (ChangeJournal::Snapshot).
    // Precondition: no transaction open.
    DrawingFile Snapshot(HistoryBound bound = kFileHistoryBound) const;

    // ---------------------------------------------------------------------
    // The drawing: read anywhere; changed only inside a transaction, through
    // the shape driver and the point store, which are handed the journal.
    // Null root: the store yielded no memory.
    // ---------------------------------------------------------------------

    const DrawingRoot* Root() const { return m_root; }
    DrawingRoot* Root() { return m_root; }
    // What the driver and the point store tell of each id they touch.
    ChangeJournal& Journal() { return m_journal; }
    StoreId Store() const { return m_store.Id(); }

    // ---------------------------------------------------------------------
    // A scope that owns at most one transaction: it begins one when none is
    // open and ends it with the scope (commit, or cancel when asked), also
    // when an exception leaves it. Under a scope that found a transaction
    // open the work joins that one. Its transaction having been ended by
    // anyone else is a broken invariant: the program stops.
    // ---------------------------------------------------------------------
    class Scope;

private:
    quillo::Store m_store;
    DrawingRoot* m_root = nullptr;
    ChangeJournal m_journal;
    std::function<void(Step)> m_listener;
};
