// TxnScope on a bare store: what it begins it ends, what it found open it
// leaves alone, and a transaction ended behind its back stops the program.
#include "view/txn_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Gives each test a store of its own, so transaction numbers from one test do not show in another.
class TxnScopeTest : public ::testing::Test {
protected:
    void SetUp() override { m_store = TxnCreateStore(0); }
    void TearDown() override {
        // A test may end with its transaction still open, as the joining test does on purpose. It
        // is cancelled before the store is destroyed.
        if (TxnOpenNumber(m_store) != 0)
            EXPECT_TRUE(TxnSucceeded(TxnCancel(m_store)));
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(m_store)));
    }
    StoreId m_store = 0;
};

TEST_F(TxnScopeTest, EndsWhatItBeganByCommitOrCancel) {
    for (bool cancelAtEnd : {false, true}) {
        SCOPED_TRACE(cancelAtEnd);
        // Both rounds use the same store, so in the cancel round this is the number the commit
        // round left behind, and the cancel must not disturb it.
        const int32_t undoBefore = TxnUndoNumber(m_store);
        int32_t began = 0;
        {
            TxnScope scope(m_store, cancelAtEnd);
            began = TxnOpenNumber(m_store);
            EXPECT_NE(began, 0);
        }
        EXPECT_EQ(TxnOpenNumber(m_store), 0);
        EXPECT_EQ(TxnUndoNumber(m_store), cancelAtEnd ? undoBefore : began);
    }
}

TEST_F(TxnScopeTest, JoinsAnOpenTransactionAndLeavesItOpen) {
    EXPECT_TRUE(TxnSucceeded(TxnBegin(m_store)));
    // The scope below asks for a cancel at its end. If it took the open transaction for its own,
    // the open number would no longer be this one.
    const int32_t open = TxnOpenNumber(m_store);
    { TxnScope scope(m_store, true); }
    EXPECT_EQ(TxnOpenNumber(m_store), open);
}

TEST_F(TxnScopeTest, AnExceptionCommitsTheWorkAndGoesOn) {
    // Declared outside the block because unwinding destroys the scope before the checks run.
    int32_t began = 0;
    EXPECT_THROW(
        {
            TxnScope scope(m_store);
            began = TxnOpenNumber(m_store);
            throw std::runtime_error("kind failed");
        },
        std::runtime_error);
    EXPECT_EQ(TxnOpenNumber(m_store), 0);
    EXPECT_EQ(TxnUndoNumber(m_store), began);
}

TEST_F(TxnScopeTest, ATransactionEndedByAnotherStopsTheProgram) {
    // The block runs in a child process, so its commit leaves the store of this process untouched
    // for TearDown.
    EXPECT_DEATH(
        {
            TxnScope scope(m_store);
            EXPECT_TRUE(TxnSucceeded(TxnCommit(m_store)));
        },
        "");
}

} // namespace
