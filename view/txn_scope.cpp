#include "view/txn_scope.h"

#include <cstdlib>

TxnScope::TxnScope(StoreId store, bool cancelAtEnd) : m_store(store), m_cancelAtEnd(cancelAtEnd) {
    if (TxnOpenNumber(store) == 0 && TxnSucceeded(TxnBegin(store)))
        m_number = TxnOpenNumber(store);
}

TxnScope::~TxnScope() noexcept(false) {
    if (m_number == 0)
        return;
    if (TxnOpenNumber(m_store) != m_number)
        std::abort();
    if (m_cancelAtEnd)
        TxnCancel(m_store);
    else
        TxnCommit(m_store);
}
