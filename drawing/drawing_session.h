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
    // Building and ending
    // ---------------------------------------------------------------------

    // Guarded. The file's drawing in a new store of its own (an empty file
    // is a new drawing): the root and the base inside the transaction that
    // creates the root, flushed so that Undo never removes the root; each
    // undo step as one committed transaction; each redo step committed and
    // then undone again, so the lists hold the file's steps in the file's
    // order under the engine's next numbers. The journal follows from the
    // first step on; the step listener hears nothing of the building.
    // Precondition: a file DecodeDrawingFile accepted. Raises what the
    // engine and the containers raise.
    explicit DrawingSession(const DrawingFile& file = {});
    // Destroys the store with the drawing and its history. A store with a
    // transaction open is left as it is, drawing and all: nothing may end
    // a transaction behind the code that opened it.
    ~DrawingSession();
    DrawingSession(const DrawingSession&) = delete;
    DrawingSession& operator=(const DrawingSession&) = delete;

    // Ends the drawing but keeps its store, as a closed document does: the
    // store's memory goes back (TxnClearStore) and its id stays, naming an
    // empty store that the session no longer owns; a store with a
    // transaction open is left as it is. Afterwards the session has no
    // drawing: Root() null, Store() 0, every step TxnErrNoStore.
    void Close();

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
    // Called after each step the engine accepted, once the journal follows
    // it (one listener; a new one replaces the old, an empty one removes
    // it). It may read the session but not take a step of its own.
    void SetStepListener(std::function<void(Step)> listener);

    // ---------------------------------------------------------------------
    // Queries
    // ---------------------------------------------------------------------

    int32_t OpenNumber() const { return m_store.OpenNumber(); }
    int32_t UndoNumber() const { return m_store.UndoNumber(); }
    int32_t RedoNumber() const { return m_store.RedoNumber(); }
    bool InTransaction() const { return m_store.InTransaction(); }
    // Undo and Redo have a step to act on and no transaction is open.
    bool CanUndo() const { return m_store.CanUndo(); }
    bool CanRedo() const { return m_store.CanRedo(); }

    // The steps as the journal keeps them (oldest undo step first, next redo
    // step first): what each did to the drawing.
    const ChangeJournal& Journal() const { return m_journal; }

    // The drawing as a file keeps it (ChangeJournal::Snapshot).
    // Preconditions: a drawing (Root() not null), no transaction open.
    DrawingFile Snapshot(HistoryBound bound = kFileHistoryBound) const;

    // ---------------------------------------------------------------------
    // The drawing: read anywhere; changed only inside a transaction, through
    // the shape driver and the point store, which are handed Journal().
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
    // Replays one step of a file as a committed transaction.
    void Replay(const DrawingStep& step);
    // The engine's result of a step; when it accepted the step, the journal
    // follows it (follow, if any) and the listener hears of it.
    TxnResult Followed(TxnResult result, void (ChangeJournal::*follow)(), Step step);
    void Notify(Step step) const;

    quillo::Store m_store;
    DrawingRoot* m_root = nullptr;
    ChangeJournal m_journal;
    std::function<void(Step)> m_listener;
};

class DrawingSession::Scope {
public:
    explicit Scope(DrawingSession& session, bool cancelAtEnd = false);
    ~Scope() noexcept(false);
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    DrawingSession& m_session;
    int32_t m_number = 0; // the transaction it began, 0 = none
    bool m_cancelAtEnd;
};
