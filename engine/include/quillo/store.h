// The engine's calls (quillo/txn.h) tied to C++ scopes: a handle that owns
// a store, and a transaction that cancels unless it was committed.
//
// Everything here is inline over the Txn* calls: the results, failures and
// threading rules are theirs.
#pragma once

#include <cassert>
#include <new>
#include <utility>

#include <quillo/txn.h>

namespace quillo {

// ---------------------------------------------------------------------------
// An owning store handle
// ---------------------------------------------------------------------------

// Owns one store from TxnCreateStore to TxnDestroyStore. Move-only; a
// moved-from handle owns nothing (Id() 0) and its calls return
// TxnErrNoStore.
class Store {
public:
    Store() : m_id(TxnCreateStore(0)) {}
    // Cancels a transaction still open, then gives every byte back.
    // Precondition: no pointer into the store is used afterwards.
    ~Store() { Release(); }

    Store(Store&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
    Store& operator=(Store&& other) noexcept {
        if (this != &other) {
            Release();
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    StoreId Id() const { return m_id; }
    // Gives the store up without ending it: the caller owns the id, and
    // this handle owns nothing.
    StoreId Detach() noexcept { return std::exchange(m_id, 0); }

    // The calls of the same names in quillo/txn.h.
    [[nodiscard]] TxnResult Begin() { return TxnBegin(m_id); }
    [[nodiscard]] TxnResult Commit() { return TxnCommit(m_id); }
    [[nodiscard]] TxnResult Cancel() { return TxnCancel(m_id); }
    [[nodiscard]] TxnResult Undo() { return TxnUndo(m_id); }
    [[nodiscard]] TxnResult Redo() { return TxnRedo(m_id); }
    [[nodiscard]] TxnResult FlushHistory() { return TxnFlushHistory(m_id); }
    [[nodiscard]] TxnResult Clear() { return TxnClearStore(m_id); }

    int32_t UndoNumber() const { return TxnUndoNumber(m_id); }
    int32_t RedoNumber() const { return TxnRedoNumber(m_id); }
    int32_t OpenNumber() const { return TxnOpenNumber(m_id); }
    bool InTransaction() const { return OpenNumber() != 0; }
    bool CanUndo() const { return UndoNumber() != 0 && !InTransaction(); }
    bool CanRedo() const { return RedoNumber() != 0 && !InTransaction(); }

    // A T built in the store's heap from args, or null outside a
    // transaction of the store. Precondition: T's own allocations, if any,
    // go to the same store (StoreAllocator does). Undo of the transaction
    // takes it away again; the destructor is never run by the engine.
    template <class T, class... Args> T* New(Args&&... args) {
        void* block = TxnAlloc(static_cast<uint32_t>(sizeof(T)), m_id);
        return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
    }

private:
    void Release() noexcept {
        if (m_id == 0)
            return;
        if (InTransaction())
            (void)TxnCancel(m_id);
        (void)TxnDestroyStore(m_id);
    }

    StoreId m_id;
};

// ---------------------------------------------------------------------------
// A transaction scope
// ---------------------------------------------------------------------------

// Begins a transaction of the store and, unless Commit succeeded, cancels it
// when the scope ends, also when an exception leaves the scope: a change
// is kept only when the code that made it got to the end.
// Began() is false when the store had a transaction open already; the scope
// then leaves that one alone.
class Transaction {
public:
    explicit Transaction(Store& store) : m_handle(&store), m_open(TxnSucceeded(store.Begin())) {}
    ~Transaction() {
        if (m_open)
            (void)m_handle->Cancel();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Began() const { return m_open; }

    // Precondition: Began(). TxnOk ends the scope's work; a failure leaves
    // the transaction open, to be committed again or cancelled at the end.
    [[nodiscard]] TxnResult Commit() {
        assert(m_open);
        const TxnResult result = m_handle->Commit();
        m_open = m_open && !TxnSucceeded(result);
        return result;
    }
    // Precondition: Began(). Ends the transaction now, as the end of the
    // scope would.
    [[nodiscard]] TxnResult Cancel() {
        assert(m_open);
        const TxnResult result = m_handle->Cancel();
        m_open = m_open && !TxnSucceeded(result);
        return result;
    }

private:
    Store* m_handle;
    bool m_open;
};

} // namespace quillo
