// A block that owns at most one transaction of a store: it begins one when
// none is open and ends it with the block, also when an exception leaves the
// block. Work done under a scope that found a transaction open joins that one.
#pragma once

#include "engine/txn.h"

class TxnScope {
public:
    explicit TxnScope(StoreId store, bool cancelAtEnd = false);
    // Commits (or cancels) what it began. Its transaction having been ended
    // by anyone else is a broken invariant: the program stops at once.
    ~TxnScope() noexcept(false);
    TxnScope(const TxnScope&) = delete;
    TxnScope& operator=(const TxnScope&) = delete;

private:
    StoreId m_store;
    int32_t m_number = 0; // the transaction it began, 0 = none
    bool m_cancelAtEnd;
};
