/*
 * Exercises the undo and redo lists of a store: stepping back and forth, refusals, step numbers
 * and costs, flushing, and what becomes of memory regions when steps are discarded or a store is
 * cleared, destroyed or shut down. The fixture's tests start from a committed 48-page block with
 * no step to undo. Store writes go inside RunOrUnwind between TxnBegin and TxnCommit or TxnCancel,
 * because committed pages are read-only and a write to one has to fault to be captured. Undo
 * passes a step to the redo list and redo passes it back, while a commit empties the redo list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "heap/heap_layout.h"
#include "tests/engine/platform_probe.h"
#include "tests/engine/store_fixture.h"

namespace {

// Region counts are compared around each test, so one that leaves a region behind fails in
// TearDown even if its own checks pass.
class History : public ::testing::Test {
protected:
    void SetUp() override {
        // Counted before the store exists, so that the regions it takes later show up as a
        // difference.
        regionsAtStart = LiveRegions().size();
        store = TxnCreateStore(24);
        block = CommittedBlock(store, 48 * 4096);
    }
    void TearDown() override {
        // Destroying is refused while a transaction is open, so each test has to commit or cancel
        // what it began.
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
        EXPECT_EQ(LiveRegions().size(), regionsAtStart);
        EXPECT_EQ(StrayReleases(), 0);
    }

    // One committed transaction that writes `value` over the given pages.
    int32_t CommitWrite(std::initializer_list<int> pages, uint8_t value) {
        // Read while the transaction is open, because TxnOpenNumber goes back to 0 once it has
        // ended.
        int32_t number = 0;
        EXPECT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            number = TxnOpenNumber(store);
            // Offsets count from the block, which need not start on a page, so one filled stretch
            // can touch two pages.
            for (int k : pages)
                std::memset(block + 4096 * k, value, 4096);
            EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
        }));
        return number;
    }

    bool AllReadOnly() { return AllPagesReadOnly(store); }

    size_t regionsAtStart = 0;
    StoreId store = 0;
    uint8_t* block = nullptr;
};

// Both transactions write page 1, so the first undo must bring back 0x11 there and not 0, while
// page 2, written by the second alone, returns to 0.
TEST_F(History, UndoAndRedoGiveBackEveryByte) {
    const std::vector<uint8_t> before = StoreBytes(store);
    CommitWrite({0, 1, 5}, 0x11);
    CommitWrite({1, 2}, 0x22);
    const std::vector<uint8_t> after = StoreBytes(store);

    ASSERT_TRUE(TxnSucceeded(TxnUndo(store)));
    EXPECT_EQ(block[4096 * 1], 0x11);
    EXPECT_EQ(block[4096 * 2], 0);
    ASSERT_TRUE(TxnSucceeded(TxnUndo(store)));
    EXPECT_EQ(StoreBytes(store), before);
    EXPECT_TRUE(AllReadOnly());
    ASSERT_TRUE(TxnSucceeded(TxnRedo(store)));
    ASSERT_TRUE(TxnSucceeded(TxnRedo(store)));
    EXPECT_EQ(StoreBytes(store), after);
    EXPECT_TRUE(AllReadOnly());
}

TEST_F(History, UndoAndRedoRefuseWhenOpenOrEmpty) {
    EXPECT_EQ(TxnUndo(store).code, TxnErrNothingToDo); // creation was flushed
    EXPECT_EQ(TxnRedo(store).code, TxnErrNothingToDo);
    CommitWrite({0}, 1);
    // Leaves one step to redo and none to undo. Inside the transaction below both calls must still
    // report the open transaction, which takes precedence over an empty list.
    EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        Poke<uint8_t>(block + 4096 * 3, 7);
        EXPECT_EQ(TxnUndo(store).code, TxnErrInTransaction);
        EXPECT_EQ(TxnRedo(store).code, TxnErrInTransaction);
        // A redo that had gone through would have set this byte to 1.
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[4096 * 3], 7);
        EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    }));
}

// Each case refuses one protection change partway through an undo or redo. A refusal while opening
// leaves the step where it was; one while closing comes after the deltas went onto the pages, so
// the step counts as done although the call throws. Each round ends with the committed write in
// place again, which the next round relies on.
TEST_F(History, RefusedUndoOrRedoLeavesListsThatMatchTheBytes) {
    struct Case {
        const char* what;
        bool redo;
        int protectsFirst; // protection changes that succeed before the refusal
        bool applied;      // whether the deltas went onto the pages
    };
    // Pages 0 and 1 and page 45 lie too far apart to share a call: two calls
    // to open, two to close.
    const Case cases[] = {
        {"undo, opening", false, 0, false}, {"undo, opening second run", false, 1, false},
        {"undo, closing", false, 2, true},  {"undo, closing second run", false, 3, true},
        {"redo, opening", true, 1, false},  {"redo, closing", true, 3, true},
    };
    const std::vector<uint8_t> before = StoreBytes(store);
    const int32_t number = CommitWrite({0, 1, 45}, 0x11);
    const std::vector<uint8_t> after = StoreBytes(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A redo case needs a step to redo. This undo runs before the refusal is armed, so it uses
        // up none of the counted calls.
        if (c.redo) {
            ASSERT_TRUE(TxnSucceeded(TxnUndo(store)));
        }
        Refuse(PlatformCall::VirtualProtect, c.protectsFirst);
        EXPECT_THROW(c.redo ? TxnRedo(store) : TxnUndo(store), TxnException);
        // Lifted first, since the capture and cancel below need protection changes of their own.
        RefuseNothing();
        // Undone exactly when the bytes say so.
        const bool undone = c.redo != c.applied;
        // For an undo refused at its third change, redo is false and applied is true, so undone is
        // true: the bytes equal before and the number moves to the redo side. For a redo refused
        // at its fourth, both are true, so undone is false and the bytes equal after.
        EXPECT_EQ(StoreBytes(store), undone ? before : after);
        EXPECT_EQ(TxnUndoNumber(store), undone ? 0 : number);
        EXPECT_EQ(TxnRedoNumber(store), undone ? number : 0);
        // The next transaction finds every page read-only again, so its
        // writes are captured and its cancel takes them back.
        ASSERT_TRUE(RunOrUnwind([&] {
            ASSERT_TRUE(TxnSucceeded(TxnBegin(store)));
            EXPECT_TRUE(AllReadOnly());
            for (int k : {0, 1, 45})
                Poke<uint8_t>(block + 4096 * k + 9, 0x77);
            EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
        }));
        EXPECT_EQ(StoreBytes(store), undone ? before : after);
        if (undone) {
            ASSERT_TRUE(TxnSucceeded(TxnRedo(store)));
        }
        EXPECT_EQ(StoreBytes(store), after);
        EXPECT_TRUE(AllReadOnly());
    }
}

TEST_F(History, NumbersFollowTheLists) {
    const int32_t first = CommitWrite({0}, 5);
    CommitWrite({0}, 6);
    CommitWrite({0}, 7);
    EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
    EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
    // With first, first + 1 and first + 2 committed, two undos leave first as the newest step to
    // undo and first + 1, the last one undone, as the next to redo.
    EXPECT_EQ(TxnUndoNumber(store), first);
    EXPECT_EQ(TxnRedoNumber(store), first + 1);
    EXPECT_EQ(block[0], 5);

    EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
    // The open transaction already heads the undo side, so TxnUndoNumber names it until it ends.
    EXPECT_EQ(TxnOpenNumber(store), TxnUndoNumber(store));
    // Beginning and cancelling leaves the redo list alone, so first + 1 is still there below. A
    // commit here would have emptied it.
    EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    EXPECT_EQ(TxnOpenNumber(store), 0);

    // A flush drops the steps behind the current state and keeps those ahead, so the redo below
    // still takes the byte from 5 to 6.
    ASSERT_TRUE(TxnSucceeded(TxnFlushHistory(store)));
    EXPECT_EQ(TxnUndoNumber(store), 0);
    EXPECT_EQ(TxnUndo(store).code, TxnErrNothingToDo);
    EXPECT_EQ(TxnRedoNumber(store), first + 1);
    EXPECT_TRUE(TxnSucceeded(TxnRedo(store)));
    EXPECT_EQ(block[0], 6);
}

// The size of the delta that a page difference encodes to.
int64_t DeltaSize(const std::vector<uint8_t>& difference) {
    std::vector<uint8_t> out(4372);
    return DeltaEncode(difference.data(), out.data());
}

TEST_F(History, StepCostsFollowTheRecordsThroughUndoRedoAndOpenTransactions) {
    // The block holds zeros before these commits, so a page's difference is just the bytes written
    // to it, and the encoder itself can supply the expected sizes.
    std::vector<uint8_t> filled(4096, 0x11), word(4096, 0);
    word[100] = 0x22;
    const int64_t full = DeltaSize(filled), one = DeltaSize(word);
    // With equal sizes the checks could not tell the one-byte step from a full page.
    ASSERT_NE(full, one);
    // Whole pages inside the block, which need not start on a page.
    uint8_t* pages = reinterpret_cast<uint8_t*>(PageOfPointer(block) + 4096);
    auto commit = [&](auto&& write) {
        ASSERT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            write();
            EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
        }));
    };
    // The three commits write separate pages, 0 to 2, then 5, then 3, so each one starts from
    // zeros.
    commit([&] { std::memset(pages, 0x11, 3 * 4096); });          // oldest
    commit([&] { Poke<uint8_t>(pages + 4096 * 5 + 100, 0x22); }); // one byte
    commit([&] { std::memset(pages + 4096 * 3, 0x11, 4096); });   // newest
    ASSERT_TRUE(TxnSucceeded(TxnUndo(store)));

    struct Case {
        TxnList list;
        uint32_t back;
        TxnCost cost;
    };
    // back counts from the newest step of a list. After the undo above, the undo list has the
    // one-byte step at 0 and the three-page step at 1, and the redo list has the last commit at 0.
    const Case present[] = {
        {TxnList::Undo, 0, {1, one}},
        {TxnList::Undo, 1, {3, 3 * full}},
        {TxnList::Redo, 0, {1, full}},
    };
    auto expectCosts = [&](const char* when) {
        for (const Case& c : present) {
            TxnCost cost{-1, -1};
            EXPECT_TRUE(TxnSucceeded(TxnStepCost(store, c.list, c.back, &cost))) << when;
            EXPECT_EQ(cost.pages, c.cost.pages) << when << " back " << c.back;
            EXPECT_EQ(cost.deltaBytes, c.cost.deltaBytes) << when << " back " << c.back;
        }
        // Two undo steps and one redo step exist, so back 2 and back 1 are each one past the end.
        // A failed call must leave the caller's struct as it was.
        TxnCost untouched{-1, -1};
        EXPECT_EQ(TxnStepCost(store, TxnList::Undo, 2, &untouched).code, TxnErrNothingToDo);
        EXPECT_EQ(TxnStepCost(store, TxnList::Redo, 1, &untouched).code, TxnErrNothingToDo);
        EXPECT_EQ(untouched.pages, -1);
    };
    expectCosts("after undo");
    ASSERT_TRUE(RunOrUnwind([&] { // an open transaction is no step yet
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        Poke<uint8_t>(pages + 4096 * 7, 1);
        expectCosts("while open");
        EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    }));
    ASSERT_TRUE(TxnSucceeded(TxnRedo(store)));
    ASSERT_TRUE(TxnSucceeded(TxnUndo(store)));
    expectCosts("after redo and undo again");

    TxnCost cost{};
    EXPECT_EQ(TxnStepCost(store + 1000, TxnList::Undo, 0, &cost).code, TxnErrNoStore);
    ASSERT_TRUE(TxnSucceeded(TxnFlushHistory(store)));
    EXPECT_EQ(TxnStepCost(store, TxnList::Undo, 0, &cost).code, TxnErrNothingToDo);
    EXPECT_TRUE(TxnSucceeded(TxnStepCost(store, TxnList::Redo, 0, &cost)));
}

TEST_F(History, UndoOfANewRegionZeroesItAndRedoBringsItBack) {
    uint8_t* big = nullptr;
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        big = static_cast<uint8_t*>(TxnAlloc(100000, store));
        std::memset(big, 0x3C, 100000);
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    const size_t pages = RegisteredPages(store);
    EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
    const std::vector<uint8_t> zeros(100000, 0);
    // Starts at the size word 4 bytes before the block, which undo must zero as well.
    EXPECT_EQ(std::memcmp(big - 4, zeros.data(), 100000), 0);
    // The undone region stays registered, because redo writes its bytes back at the same address.
    EXPECT_EQ(RegisteredPages(store), pages);
    EXPECT_TRUE(TxnSucceeded(TxnRedo(store)));
    EXPECT_EQ(big[0], 0x3C);
    EXPECT_EQ(big[99999], 0x3C);
}

// The heap's free chunks, walked through the header page.
std::vector<uintptr_t> FreeChunkAddresses(StoreId store) {
    std::vector<uintptr_t> chunks;
    const auto* header = reinterpret_cast<const HeapHeader*>(StoreHeapHeader(store));
    // The links are 32-bit values that ChunkAt turns into pointers, and 0 ends the list. The store
    // must already have a heap header.
    for (uint32_t c = header->freeHead; c != 0; c = ChunkAt(c)->next)
        chunks.push_back(reinterpret_cast<uintptr_t>(ChunkAt(c)));
    return chunks;
}

// An undone allocation leaves its region with the redo list. When the next commit discards that
// list, the region goes to the heap as one free chunk and stays with the store.
TEST_F(History, DiscardedRegionsBecomeFreeChunksOfTheCommittingTransaction) {
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        TxnAlloc(100000, store); // a 131072-byte region, used up whole
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    const int32_t freeBytes = TxnFreeBytes(store), freeChunks = TxnFreeChunks(store);
    EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
    ASSERT_TRUE(RunOrUnwind([&] {
        // A commit with no writes of its own is enough to discard the redo list.
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    EXPECT_EQ(TxnRedoNumber(store), 0);
    // The chunk is the 131072-byte region less a 4-byte size word, 131068. The earlier count was
    // taken while the block filled the region, so it included none of it.
    EXPECT_EQ(TxnFreeBytes(store), freeBytes + 131068);
    EXPECT_EQ(TxnFreeChunks(store), freeChunks + 1);
    // The committing transaction now answers for the region: undoing it takes
    // the chunk out of the free list again, and redoing puts it back.
    EXPECT_EQ(FrontRecord(store).regions.size(), 1u);
    EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
    EXPECT_EQ(TxnFreeBytes(store), freeBytes);
    EXPECT_TRUE(TxnSucceeded(TxnRedo(store)));
    EXPECT_EQ(TxnFreeBytes(store), freeBytes + 131068);
}

// Undoing a store's first allocation leaves both the header page and the segment to the next
// commit's discard. The header page holds the head of the free list, so if it became a chunk
// itself, an allocation could hand it out and overwrite the list.
TEST(HistoryDiscard, HeaderPageNeverEntersItsOwnFreeList) {
    const size_t regions = LiveRegions().size();
    const StoreId store = TxnCreateStore(24);
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        TxnAlloc(24, store); // creates the header page and a segment
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    const uintptr_t header = StoreHeapHeader(store);
    EXPECT_TRUE(TxnSucceeded(TxnUndo(store))); // back to an empty heap
    EXPECT_EQ(TxnFreeChunks(store), 0);
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    EXPECT_EQ(StoreHeapHeader(store), header);
    // The segment alone: 65536 - 4 = 65532. A header page in the list would make the sum larger.
    EXPECT_EQ(TxnFreeBytes(store), 65532);
    for (uintptr_t chunk : FreeChunkAddresses(store))
        EXPECT_NE(PageOf(chunk), header);
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        EXPECT_NE(TxnAlloc(24, store), nullptr);
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    // The block takes 24 bytes and a 4-byte size word: 65532 - 28 = 65504.
    EXPECT_EQ(TxnFreeBytes(store), 65504);
    EXPECT_TRUE(TxnSucceeded(TxnClearStore(store)));
    EXPECT_EQ(LiveRegions().size(), regions);
    EXPECT_EQ(StrayReleases(), 0);
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
}

TEST_F(History, ClearGivesEveryRegionBackOnceAndLeavesAUsableStore) {
    // Regions listed in history, redo and archive alike.
    ASSERT_TRUE(RunOrUnwind([&] {
        for (uint32_t size : {70000u, 140000u, 200000u}) {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            TxnAlloc(size, store);
            EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
        }
    }));
    // Moves the 200000-byte step to the redo list, so that clearing has to find its region there.
    EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
    // The undone allocation still holds its region: the header page, the block's region and the
    // three new ones come to more than four.
    EXPECT_GT(LiveRegions().size(), regionsAtStart + 4);
    ASSERT_TRUE(TxnSucceeded(TxnClearStore(store)));
    EXPECT_EQ(LiveRegions().size(), regionsAtStart);
    EXPECT_EQ(StrayReleases(), 0);
    EXPECT_EQ(RegisteredPages(store), 0u);
    EXPECT_EQ(StoreHeapHeader(store), 0u);
    EXPECT_EQ(TxnFreeBytes(store), 0);
    EXPECT_EQ(TxnUndoNumber(store), 0);
    EXPECT_EQ(TxnRedoNumber(store), 0);
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        EXPECT_NE(TxnAlloc(24, store), nullptr);
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    // The same figure as for one 24-byte block in a new 65536-byte segment, so nothing of the old
    // heap is left in the count.
    EXPECT_EQ(TxnFreeBytes(store), 65504);
}

TEST(StoreLifetime, DestroyRemovesTheStore) {
    const StoreId store = TxnCreateStore(24);
    CommittedBlock(store, 64);
    EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
    EXPECT_EQ(TxnDestroyStore(store).code, TxnErrInTransaction);
    EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
    EXPECT_EQ(FindStore(store), nullptr);
    EXPECT_EQ(TxnBegin(store).code, TxnErrNoStore);
}

TEST(StoreLifetime, ShutdownReleasesAllOrNothing) {
    const StoreId a = TxnCreateStore(24), b = TxnCreateStore(24);
    CommittedBlock(a, 64);
    CommittedBlock(b, 64);
    auto owned = AllRegions(a);
    owned.merge(AllRegions(b));
    // A header page and a segment for each store. A region listed for both would be merged once
    // and make the count smaller.
    ASSERT_EQ(owned.size(), 4u);
    const size_t regions = LiveRegions().size();
    EXPECT_TRUE(TxnSucceeded(TxnBegin(b)));
    // The open transaction in b stops the whole shutdown before a region is released, so a keeps
    // its heap too.
    EXPECT_EQ(TxnShutdown().code, TxnErrInTransaction);
    EXPECT_EQ(LiveRegions().size(), regions);
    EXPECT_NE(TxnFreeBytes(a), 0);
    EXPECT_TRUE(TxnSucceeded(TxnCancel(b)));
    ASSERT_TRUE(TxnSucceeded(TxnShutdown()));
    EXPECT_EQ(RegisteredPages(a) + RegisteredPages(b), 0u);
    for (const auto& [start, size] : owned)
        EXPECT_EQ(LiveRegions().count(start), 0u);
    // The stores stay, empty and usable.
    EXPECT_TRUE(TxnSucceeded(TxnBegin(a)));
    EXPECT_TRUE(TxnSucceeded(TxnCancel(a)));
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(a)));
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(b)));
}

} // namespace
