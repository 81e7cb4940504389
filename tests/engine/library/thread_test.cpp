// A program that links the engine library and writes no guard: its threads'
// store writes are captured all the same, one thread at a time, and a write
// outside a transaction still crashes with the signal it would have raised.
#include <signal.h>
#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>
#include <quillo/store.h>

#include "tests/engine/library/table.h"

namespace {

TEST(UnguardedThreads, AStoreChangedOnAnotherThreadIsUndoneAndRedoneOnTheMainOne) {
    quillo::Store store;
    Table* table = nullptr;
    std::thread([&] {
        quillo::Transaction create(store);
        table = store.New<Table>();
        (*table)[1] = 10;
        (*table)[2] = 20;
        ASSERT_TRUE(TxnSucceeded(create.Commit()));
    }).join();
    ASSERT_TRUE(TxnSucceeded(store.FlushHistory()));
    std::thread([&] {
        quillo::Transaction change(store);
        (*table)[1] = 11;
        table->erase(2);
        for (int k = 3; k < 300; ++k)
            (*table)[k] = k; // nodes on many pages
        ASSERT_TRUE(TxnSucceeded(change.Commit()));
    }).join();
    const Contents after = ContentsOf(*table);
    ASSERT_EQ(after.size(), 298u);

    ASSERT_TRUE(TxnSucceeded(store.Undo()));
    EXPECT_EQ(ContentsOf(*table), (Contents{{1, 10}, {2, 20}}));
    ASSERT_TRUE(TxnSucceeded(store.Redo()));
    EXPECT_EQ(ContentsOf(*table), after);
}

TEST(UnguardedThreads, ACancelOnTheWorkerRestoresWhatTheMainThreadCommitted) {
    quillo::Store store;
    Table* table = nullptr;
    {
        quillo::Transaction create(store);
        table = store.New<Table>();
        (*table)[1] = 1;
        ASSERT_TRUE(TxnSucceeded(create.Commit()));
    }
    std::thread([&] {
        quillo::Transaction change(store);
        (*table)[1] = 2;
        (*table)[2] = 2;
        // The scope ends without a commit.
    }).join();
    EXPECT_EQ(ContentsOf(*table), (Contents{{1, 1}}));
    EXPECT_EQ(store.OpenNumber(), 0);
}

// The handler a program had before its first store, which the write
// outside a transaction must reach with its own signal and address.
volatile int* g_target;

void EarlierHandler(int signal, siginfo_t* info, void*) {
    _exit(signal == SIGSEGV && info->si_addr == g_target ? 42 : 41);
}

void WriteOutsideATransaction(bool withEarlierHandler, bool onAnotherThread) {
    if (withEarlierHandler) {
        struct sigaction action = {};
        action.sa_sigaction = EarlierHandler;
        action.sa_flags = SA_SIGINFO;
        sigaction(SIGSEGV, &action, nullptr);
        sigaction(SIGBUS, &action, nullptr);
    }
    quillo::Store store;
    {
        quillo::Transaction create(store);
        g_target = store.New<int>();
        if (!TxnSucceeded(create.Commit()))
            _exit(2);
    }
    auto write = [] { *g_target = 1; };
    if (onAnotherThread)
        std::thread(write).join();
    else
        write();
    _exit(0);
}

class UnguardedWrites : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(UnguardedWrites, OutsideATransactionCrashAsWithoutTheLibrary) {
    for (bool onAnotherThread : {false, true}) {
        EXPECT_EXIT(WriteOutsideATransaction(false, onAnotherThread),
                    ::testing::KilledBySignal(SIGSEGV), "")
            << "on another thread: " << onAnotherThread;
        EXPECT_EXIT(WriteOutsideATransaction(true, onAnotherThread), ::testing::ExitedWithCode(42),
                    "")
            << "on another thread: " << onAnotherThread;
    }
}

} // namespace
