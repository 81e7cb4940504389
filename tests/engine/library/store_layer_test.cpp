// quillo/store.h: a store handle that owns its store, and a transaction
// scope that keeps a change only when it was committed.
#include <stdexcept>

#include <gtest/gtest.h>
#include <quillo/store.h>

#include "tests/engine/library/table.h"

namespace {

// A store holding a committed table {1: 1}, its creation flushed.
struct TableStore {
    quillo::Store store;
    Table* table = nullptr;

    // The commit comes before the flush, which then leaves nothing to undo, so CanUndo in the
    // tests speaks only of their own changes.
    TableStore() {
        quillo::Transaction create(store);
        table = store.New<Table>();
        (*table)[1] = 1;
        EXPECT_TRUE(TxnSucceeded(create.Commit()));
        EXPECT_TRUE(TxnSucceeded(store.FlushHistory()));
    }
};

// FallOff reaches the closing brace with neither a commit nor a cancel.
enum class ScopeEnd { Commit, FallOff, Throw, Cancel };

struct ScopeCase {
    ScopeEnd end;
    Contents expected;
    bool undoable;
};

TEST(StoreLayer, ATransactionScopeKeepsOnlyWhatWasCommitted) {
    const ScopeCase cases[] = {
        {ScopeEnd::Commit, {{1, 2}, {2, 2}}, true},
        {ScopeEnd::FallOff, {{1, 1}}, false},
        {ScopeEnd::Throw, {{1, 1}}, false},
        {ScopeEnd::Cancel, {{1, 1}}, false},
    };
    for (const ScopeCase& c : cases) {
        TableStore s;
        // The try block is the transaction's scope: change is destroyed at its end or while the
        // exception unwinds, so the checks after it see the settled store.
        try {
            quillo::Transaction change(s.store);
            ASSERT_TRUE(change.Began());
            (*s.table)[1] = 2;
            (*s.table)[2] = 2;
            if (c.end == ScopeEnd::Commit) {
                ASSERT_TRUE(TxnSucceeded(change.Commit()));
            }
            if (c.end == ScopeEnd::Cancel) {
                ASSERT_TRUE(TxnSucceeded(change.Cancel()));
            }
            if (c.end == ScopeEnd::Throw)
                throw std::runtime_error("left early");
        } catch (const std::runtime_error&) {
        }
        const int end = static_cast<int>(c.end);
        EXPECT_EQ(ContentsOf(*s.table), c.expected) << "end " << end;
        EXPECT_EQ(s.store.OpenNumber(), 0) << "end " << end;
        EXPECT_EQ(s.store.CanUndo(), c.undoable) << "end " << end;
    }
}

TEST(StoreLayer, AScopeOnAStoreWithATransactionOpenLeavesThatOneAlone) {
    TableStore s;
    quillo::Transaction outer(s.store);
    (*s.table)[1] = 2;
    {
        // inner began nothing, so its end must not cancel outer, whose commit below still keeps
        // the 2.
        quillo::Transaction inner(s.store);
        EXPECT_FALSE(inner.Began());
    }
    // The open transaction heads the undo side, so the numbers match, yet CanUndo is false until
    // it is committed.
    EXPECT_EQ(s.store.OpenNumber(), s.store.UndoNumber());
    EXPECT_FALSE(s.store.CanUndo());
    ASSERT_TRUE(TxnSucceeded(outer.Commit()));
    EXPECT_EQ(ContentsOf(*s.table), (Contents{{1, 2}}));
    EXPECT_TRUE(s.store.CanUndo());
}

// A store with an open transaction refuses to be destroyed, so the handle has to cancel first or
// the id would stay known.
TEST(StoreLayer, ADestroyedHandleCancelsAndGivesItsStoreBack) {
    StoreId id = 0;
    {
        quillo::Store store;
        id = store.Id();
        ASSERT_TRUE(TxnSucceeded(store.Begin()));
        ASSERT_NE(store.New<Table>(), nullptr);
    }
    EXPECT_EQ(TxnBegin(id).code, TxnErrNoStore);
}

TEST(StoreLayer, AMovedHandleOwnsTheStoreAndTheOldOneNothing) {
    TableStore s;
    const StoreId id = s.store.Id();
    quillo::Store moved(std::move(s.store));
    EXPECT_EQ(moved.Id(), id);
    // Id 0 names no store, so calls through the moved-from handle fail with TxnErrNoStore.
    EXPECT_EQ(s.store.Id(), 0);
    EXPECT_EQ(s.store.Begin().code, TxnErrNoStore);

    quillo::Store other;
    const StoreId otherId = other.Id();
    other = std::move(moved);
    EXPECT_EQ(other.Id(), id);
    EXPECT_EQ(TxnBegin(otherId).code, TxnErrNoStore) << "the store it owned before is gone";
    // The table lives in the store's memory and not in the handle, so the pointer outlasts both
    // moves.
    EXPECT_EQ(ContentsOf(*s.table), (Contents{{1, 1}}));
}

// Without an open transaction New returns null and does not throw, so callers have to check the
// result.
TEST(StoreLayer, NothingIsBuiltOutsideATransaction) {
    quillo::Store store;
    EXPECT_EQ(store.New<Table>(), nullptr);
}

} // namespace
