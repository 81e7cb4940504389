#include "drawing/drawing_session.h"

#include <cassert>
#include <cstdlib>
#include <utility>

#include "drawing/stored_drawing.h"

namespace {

// A step the session's own state leaves the engine no reason to refuse (a
// begin on a store without a transaction, a commit of the transaction just
// begun, an undo of a step just committed): a refusal is a broken invariant,
// checked in a debug build. Failures of the platform raise and are not
// results.
void Accepted(TxnResult result) {
    assert(TxnSucceeded(result));
    (void)result;
}

// The root and the base in the store's first transaction, which then leaves
// the history so that no Undo removes the root. Null when the store yields
// no memory.
DrawingRoot* NewRoot(quillo::Store& store, const DrawingImage& base) {
    Accepted(store.Begin());
    DrawingRoot* root = store.New<DrawingRoot>();
    if (root)
        FillDrawing(root, base);
    Accepted(store.Commit());
    Accepted(store.FlushHistory());
    return root;
}

} // namespace

DrawingSession::DrawingSession(const DrawingFile& file)
    : m_root(NewRoot(m_store, file.base)), m_journal(m_store.Id(), m_root) {
    if (!m_root)
        return;
    for (const DrawingStep& step : file.undo)
        Replay(step);
    for (const DrawingStep& step : file.redo)
        Replay(step);
    for (size_t i = 0; i < file.redo.size(); ++i)
        Accepted(Undo());
}

DrawingSession::~DrawingSession() {
    if (InTransaction())
        m_store.Detach();
}

void DrawingSession::Close() {
    m_root = nullptr;
    // Clearing needs no transaction open; with one open the store is left.
    if (!InTransaction())
        Accepted(m_store.Clear());
    m_store.Detach();
}

void DrawingSession::Replay(const DrawingStep& step) {
    Accepted(Begin());
    ApplyStep(m_root, m_journal, step);
    Accepted(Commit());
}

void DrawingSession::SetStepListener(std::function<void(Step)> listener) {
    m_listener = std::move(listener);
}

void DrawingSession::Notify(Step step) const {
    if (m_listener)
        m_listener(step);
}

TxnResult DrawingSession::Followed(TxnResult result, void (ChangeJournal::*follow)(), Step step) {
    if (TxnSucceeded(result)) {
        if (follow)
            (m_journal.*follow)();
        Notify(step);
    }
    return result;
}

// The journal hears nothing of a begin: it starts following the
// transaction at its first touch.
TxnResult DrawingSession::Begin() {
    return Followed(m_store.Begin(), nullptr, Step::Begun);
}

TxnResult DrawingSession::Commit() {
    return Followed(m_store.Commit(), &ChangeJournal::Committed, Step::Committed);
}

TxnResult DrawingSession::Cancel() {
    return Followed(m_store.Cancel(), &ChangeJournal::Cancelled, Step::Cancelled);
}

TxnResult DrawingSession::Undo() {
    return Followed(m_store.Undo(), &ChangeJournal::Undone, Step::Undone);
}

TxnResult DrawingSession::Redo() {
    return Followed(m_store.Redo(), &ChangeJournal::Redone, Step::Redone);
}

TxnResult DrawingSession::Flush() {
    return Followed(m_store.FlushHistory(), &ChangeJournal::Flushed, Step::Flushed);
}

DrawingFile DrawingSession::Snapshot(HistoryBound bound) const {
    assert(m_root && !InTransaction());
    return m_journal.Snapshot(bound);
}

DrawingSession::Scope::Scope(DrawingSession& session, bool cancelAtEnd)
    : m_session(session), m_cancelAtEnd(cancelAtEnd) {
    if (!session.InTransaction() && TxnSucceeded(session.Begin()))
        m_number = session.OpenNumber();
}

DrawingSession::Scope::~Scope() noexcept(false) {
    if (m_number == 0)
        return;
    if (m_session.OpenNumber() != m_number)
        std::abort();
    // The scope's own transaction is the open one, so the engine accepts
    // either end.
    Accepted(m_cancelAtEnd ? m_session.Cancel() : m_session.Commit());
}
