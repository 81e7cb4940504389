/*
 * Begins a transaction only if the store has none open, and at destruction ends just that one.
 */
#include "view/txn_scope.h"

#include <cstdlib>

#include "drawing/change_journal.h"

TxnScope::TxnScope(StoreId store, bool cancelAtEnd) : m_store(store), m_cancelAtEnd(cancelAtEnd) {
    // A failed begin leaves m_number at 0, so the destructor does nothing.
    if (TxnOpenNumber(store) == 0 && TxnSucceeded(TxnBegin(store)))
        m_number = TxnOpenNumber(store);
}

TxnScope::~TxnScope() noexcept(false) {
    if (m_number == 0)
        return;
    if (TxnOpenNumber(m_store) != m_number)
        std::abort();
    if (m_cancelAtEnd)
        JournaledCancel(m_store);
    else
        JournaledCommit(m_store);
}
