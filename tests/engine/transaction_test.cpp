/*
 * Checks how a store's transactions begin, commit, cancel, undo and redo, and what is left when a
 * page protection change is refused midway. The usual test makes a store, puts a flushed block in
 * it with CommittedBlock, writes through plain pointers inside RunOrUnwind, ends the transaction
 * and compares bytes, page protection and region counts with those noted before. A write to a
 * read-only page faults, and the fault filter records the page with its before image, so writes
 * have to run where that filter is in place. A transaction must be closed before its store is
 * destroyed, or the destruction is refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/platform_probe.h"
#include "tests/engine/store_fixture.h"

namespace {

TEST(TxnResults, OnlyOkSucceeds) {
    EXPECT_TRUE(TxnSucceeded({TxnOk}));
    for (int32_t code : {TxnErrInTransaction, 0x2000, TxnErrNotInTransaction, 0x4000, 0x5000,
                         TxnErrNothingToDo, TxnErrNoStore})
        EXPECT_FALSE(TxnSucceeded({code})) << std::hex << code;
}

TEST(TxnResults, EveryOperationOnAMissingStoreSaysNoStore) {
    // A destroyed store's id stands for a missing store; the loop further down adds 0, an id given
    // here without creating a store.
    const StoreId gone = TxnCreateStore(24);
    ASSERT_TRUE(TxnSucceeded(TxnDestroyStore(gone)));
    const std::function<TxnResult(StoreId)> ops[] = {TxnBegin,      TxnCommit,      TxnCancel,
                                                     TxnUndo,       TxnRedo,        TxnFlushHistory,
                                                     TxnClearStore, TxnDestroyStore};
    for (const auto& op : ops)
        EXPECT_EQ(op(gone).code, TxnErrNoStore);
    for (StoreId id : {gone, StoreId(0)}) {
        EXPECT_EQ(TxnUndoNumber(id), 0);
        EXPECT_EQ(TxnRedoNumber(id), 0);
        EXPECT_EQ(TxnOpenNumber(id), 0);
        EXPECT_EQ(TxnAlloc(24, id), nullptr);
    }
}

TEST(TxnResults, StateErrorsChangeNothing) {
    const StoreId store = TxnCreateStore(24);
    EXPECT_EQ(TxnCommit(store).code, TxnErrNotInTransaction);
    EXPECT_EQ(TxnCancel(store).code, TxnErrNotInTransaction);
    ASSERT_TRUE(TxnSucceeded(TxnBegin(store)));
    // The number is kept so that the refused calls below can be shown to have neither closed this
    // transaction nor opened another.
    const int32_t open = TxnOpenNumber(store);
    EXPECT_EQ(TxnBegin(store).code, TxnErrInTransaction);
    for (auto op : {TxnUndo, TxnRedo, TxnFlushHistory, TxnClearStore, TxnDestroyStore})
        EXPECT_EQ(op(store).code, TxnErrInTransaction);
    EXPECT_EQ(TxnOpenNumber(store), open);
    EXPECT_EQ(FindStore(store)->history.size(), 1u);
    EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    // Cancelling takes the record out of the history, so nothing is left to undo.
    EXPECT_TRUE(FindStore(store)->history.empty());
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
}

// One counter serves both stores. Store a takes first and cancels it, b then gets first + 1, and
// a's second transaction gets first + 2, so a cancelled number is not handed out again.
TEST(Transactions, NumbersGrowAcrossStoresAndCancelledOnesAreUsedUp) {
    const StoreId a = TxnCreateStore(24), b = TxnCreateStore(24);
    EXPECT_TRUE(TxnSucceeded(TxnBegin(a)));
    const int32_t first = TxnOpenNumber(a);
    EXPECT_TRUE(TxnSucceeded(TxnCancel(a)));
    EXPECT_TRUE(TxnSucceeded(TxnBegin(b)));
    EXPECT_EQ(TxnOpenNumber(b), first + 1);
    EXPECT_TRUE(TxnSucceeded(TxnBegin(a)));
    EXPECT_EQ(TxnOpenNumber(a), first + 2);
    EXPECT_TRUE(TxnSucceeded(TxnCommit(a)));
    EXPECT_TRUE(TxnSucceeded(TxnCommit(b)));
    EXPECT_EQ(TxnUndoNumber(a), first + 2);
    // The open number is 0 once nothing is open, while the undo number names the newest committed
    // transaction.
    EXPECT_EQ(TxnOpenNumber(a), 0);
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(a)));
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(b)));
}

TEST(Transactions, EmptyTransactionIsKeptAndUndoesWithoutEffect) {
    const StoreId store = TxnCreateStore(24);
    CommittedBlock(store, 100);
    EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
    const int32_t number = TxnOpenNumber(store);
    ASSERT_TRUE(TxnSucceeded(TxnCommit(store)));
    EXPECT_EQ(TxnUndoNumber(store), number);
    // No page was written, so the record holds no before images, yet undo still moves it to the
    // redo side under its number.
    EXPECT_TRUE(FrontRecord(store).pages.empty());
    EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
    EXPECT_EQ(TxnRedoNumber(store), number);
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
}

TEST(Transactions, CommitLeavesEveryPageReadOnlyWithItsNewContents) {
    const StoreId store = TxnCreateStore(24);
    uint8_t* block = CommittedBlock(store, 5 * 4096);
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        // One byte in each of five pages, so the commit has five separate pages to make read-only
        // again.
        for (int k = 0; k < 5; ++k)
            Poke<uint8_t>(block + 4096 * k + 7, uint8_t(k + 1));
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(block[4096 * k + 7], k + 1);
        EXPECT_FALSE(IsWritable(block + 4096 * k));
    }
    // With no transaction open the write is not let through, and RunOrUnwind reports that by
    // returning false.
    EXPECT_FALSE(RunOrUnwind([&] { Poke<uint8_t>(block, 9); }));
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
}

TEST(Transactions, CancelRestoresEveryByteIncludingTheHeap) {
    const StoreId store = TxnCreateStore(24);
    uint8_t* block = CommittedBlock(store, 3 * 4096);
    // The bytes cover the store's whole regions, so the heap's own bookkeeping is compared along
    // with the block.
    const std::vector<uint8_t> was = StoreBytes(store);
    const int32_t freeBytes = TxnFreeBytes(store), freeChunks = TxnFreeChunks(store);
    const size_t regions = LiveRegions().size();

    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        std::memset(block, 0x5A, 3 * 4096);
        void* small = TxnAlloc(40, store);
        std::memset(small, 0x77, 40);
        void* big = TxnAlloc(70000, store); // a new region
        std::memset(big, 0x66, 70000);
        TxnFree(small);
        // The block was committed before this transaction, so cancel has to bring back both its
        // contents and its place as an allocated block.
        TxnFree(block);
        // Checked before the cancel, to prove that the large allocation really took a region which
        // the cancel then has to return.
        EXPECT_EQ(LiveRegions().size(), regions + 1);
        EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    }));
    EXPECT_EQ(StoreBytes(store), was);
    EXPECT_EQ(TxnFreeBytes(store), freeBytes);
    EXPECT_EQ(TxnFreeChunks(store), freeChunks);
    EXPECT_TRUE(AllPagesReadOnly(store));
    // The region obtained inside the cancelled transaction went back.
    EXPECT_EQ(LiveRegions().size(), regions);
    // One heap header page and the sixteen pages of the 65536-byte segment; the pages of the
    // cancelled 70000-byte region are no longer registered.
    EXPECT_EQ(RegisteredPages(store), 1u + 16u);
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
}

TEST(Transactions, CancelOfTheHeapsFirstTransactionGivesEverythingBack) {
    const StoreId store = TxnCreateStore(24);
    // Taken after the store exists, so the comparison covers just what the heap's first allocation
    // obtains.
    const size_t regions = LiveRegions().size();
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        ASSERT_NE(TxnAlloc(24, store), nullptr);
        EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    }));
    EXPECT_EQ(LiveRegions().size(), regions);
    EXPECT_EQ(RegisteredPages(store), 0u);
    // A header of 0 means that the store has no heap, so a leftover address here would point into
    // a region already given back.
    EXPECT_EQ(StoreHeapHeader(store), 0u);
    EXPECT_EQ(TxnFreeBytes(store), 0);
    // The next allocation builds a new heap.
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        EXPECT_NE(TxnAlloc(24, store), nullptr);
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    // Sixteen pages are 65536 bytes; the block takes the 24 asked for and 8 more, which leaves
    // 65504.
    EXPECT_EQ(TxnFreeBytes(store), 65504);
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
    EXPECT_EQ(LiveRegions().size(), regions);
    // The count runs from the start of the program, so a second release in an earlier test would
    // show here too.
    EXPECT_EQ(StrayReleases(), 0);
}

TEST(Transactions, CancelLeavesRedoAloneAndCommitEmptiesIt) {
    const StoreId store = TxnCreateStore(24);
    uint8_t* block = CommittedBlock(store, 64);
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        Poke<uint8_t>(block + 20, 1);
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    // After the undo this same number must be offered for redo, which is how the test knows that
    // the cancelled transaction left the redo list alone.
    const int32_t undone = TxnUndoNumber(store);
    EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
    EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
    EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    EXPECT_EQ(TxnRedoNumber(store), undone);
    EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
    // Even a commit that wrote nothing discards what could be redone.
    EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    EXPECT_EQ(TxnRedoNumber(store), 0);
    // The undo put the byte back, and neither the cancel nor the empty commit may bring the 1
    // back.
    EXPECT_EQ(block[20], 0);
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
}

// Pages of one region a few apart share a call; those far apart do not.
TEST(Transactions, ProtectionIsChangedOncePerSpanOfNearbyPages) {
    const StoreId store = TxnCreateStore(24);
    uint8_t* block = CommittedBlock(store, 100 * 4096);
    struct Case {
        std::vector<int> pages;
        int runs;
    };
    // Pages 3 and 7 are four apart and still share a call, while 0 and 50 do not. The last case
    // falls into 0 to 2, 60 to 61 and 99, which makes three runs.
    const Case cases[] = {
        {{0}, 1}, {{0, 1, 2, 3}, 1}, {{0, 2, 3, 7}, 1}, {{0, 50}, 2}, {{0, 2, 60, 61, 99}, 3}};
    for (const Case& c : cases) {
        ASSERT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            for (int k : c.pages)
                Poke<uint8_t>(block + 4096 * k + 100, 1);
        }));
        // Read after the writes, so that protection changes made while the pages are captured stay
        // out of the count.
        int before = ProtectCalls();
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
        EXPECT_EQ(ProtectCalls() - before, c.runs);
        before = ProtectCalls();
        EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
        // Undo makes each run writable, copies the images back and makes it read-only again: two
        // calls a run, so the three-run case takes six.
        EXPECT_EQ(ProtectCalls() - before, 2 * c.runs);
        EXPECT_TRUE(TxnSucceeded(TxnRedo(store)));
    }
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
}

TEST(Transactions, RefusedProtectionChangesRaiseTheirTexts) {
    struct Case {
        const char* text;
        std::function<void(StoreId)> step; // runs with one page captured
    };
    const Case cases[] = {
        {"virtual protect failed",
         [](StoreId s) {
             // Armed after the page was written, so the refusal falls on the commit's own
             // protection change and not on the capture.
             Refuse(PlatformCall::VirtualProtect);
             EXPECT_TRUE(TxnSucceeded(TxnCommit(s)));
         }},
        {"virtual protect failed in cancel backup",
         [](StoreId s) {
             Refuse(PlatformCall::VirtualProtect);
             EXPECT_TRUE(TxnSucceeded(TxnCancel(s)));
         }},
        {"",
         [](StoreId s) {
             // The commit has to succeed before the refusal is armed, or it would use up the
             // refusal meant for the undo.
             EXPECT_TRUE(TxnSucceeded(TxnCommit(s)));
             Refuse(PlatformCall::VirtualProtect);
             EXPECT_TRUE(TxnSucceeded(TxnUndo(s)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const StoreId store = TxnCreateStore(24);
        uint8_t* block = CommittedBlock(store, 64);
        // A marker that differs from the empty text, since a refused undo raises an exception
        // whose text is empty.
        std::string raised = "(nothing)";
        ASSERT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            Poke<uint8_t>(block + 30, 1);
            try {
                (void)c.step(store);
            } catch (const TxnException& e) {
                raised = e.what();
            }
        }));
        // Disarmed before the clean-up, which changes protection itself and would otherwise meet a
        // refusal that has not fired.
        RefuseNothing();
        EXPECT_EQ(raised, c.text);
        // A commit or cancel that raised leaves its transaction open, and an open transaction
        // would make the destruction fail.
        if (TxnOpenNumber(store) != 0) {
            EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
        }
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
    }
}

// A store with a transaction open that has written five pages in at least
// two runs, so that both protection changes of a commit or a cancel come in
// more than one call: the header page and pages 0, 1, 3 and 4 of the
// segment, past the heap's own words.
struct OpenWrites {
    OpenWrites() {
        uint8_t* block = CommittedBlock(store, 64);
        const uintptr_t header = StoreHeapHeader(store);
        // The small block lies in the last of the segment's sixteen pages, so stepping back
        // fifteen pages gives the segment's start.
        const uintptr_t segment = PageOfPointer(block) - 15 * 4096;
        before = StoreBytes(store);
        EXPECT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            // The header lies in a region of its own and makes one run; pages 0, 1, 3 and 4 are
            // near enough to share the other. Offsets start at 24 to spare the heap's own words,
            // and the value depends on page and offset, so that a page restored from the wrong
            // image shows.
            for (uintptr_t page :
                 {header, segment, segment + 4096, segment + 3 * 4096, segment + 4 * 4096})
                for (uint32_t k = 24; k < 4096; k += 8)
                    Poke<uint8_t>(reinterpret_cast<uint8_t*>(page + k), uint8_t(page / 4096 + k));
        }));
        EXPECT_EQ(FrontRecord(store).pages.size(), 5u);
        // Read while the transaction is still open: these are the bytes that a later commit has to
        // keep.
        after = StoreBytes(store);
    }
    // The test must have closed the transaction by now. The image count is for the whole program,
    // so it also proves that no snapshot outlives the store, its history included.
    ~OpenWrites() {
        RefuseNothing();
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
        EXPECT_EQ(LiveImages(), 0);
    }

    // Runs step with the protection change after `protectsFirst` successful
    // ones refused; the text raised.
    std::string Refused(int protectsFirst, TxnResult (*step)(StoreId)) {
        Refuse(PlatformCall::VirtualProtect, protectsFirst);
        std::string raised = "(nothing)";
        try {
            (void)step(store);
        } catch (const TxnException& e) {
            raised = e.what();
        }
        RefuseNothing();
        return raised;
    }

    bool AllReadOnly() { return AllPagesReadOnly(store); }

    // The initializer runs before the constructor's body, which already uses the store.
    StoreId store = TxnCreateStore(24);
    std::vector<uint8_t> before, after;
};

TEST(FailedEnds, CancelAfterAFailedCommitOrCancelRestoresEveryByte) {
    struct Case {
        const char* what;
        TxnResult (*step)(StoreId);
        int protectsFirst; // protection changes that succeed before the refusal
    };
    // A commit changes protection once per run, a cancel twice as often.
    const Case cases[] = {
        {"commit, first run", TxnCommit, 0}, {"commit, second run", TxnCommit, 1},
        {"cancel, opening", TxnCancel, 0},   {"cancel, opening second run", TxnCancel, 1},
        {"cancel, closing", TxnCancel, 2},   {"cancel, closing second run", TxnCancel, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWrites open;
        EXPECT_NE(open.Refused(c.protectsFirst, c.step), "(nothing)");
        EXPECT_NE(TxnOpenNumber(open.store), 0);
        // One image for each of the five written pages: the failed step must not release any,
        // since the cancel that follows restores from them.
        EXPECT_EQ(LiveImages(), 5);
        // A cancel that raised can be repeated, and so can one after a
        // commit that raised.
        ASSERT_TRUE(TxnSucceeded(TxnCancel(open.store)));
        EXPECT_EQ(StoreBytes(open.store), open.before);
        EXPECT_TRUE(open.AllReadOnly());
        EXPECT_EQ(LiveImages(), 0);
    }
}

TEST(FailedEnds, CommitAfterAFailedCommitKeepsTheChangesAndUndoesThem) {
    OpenWrites open;
    // One change succeeds and the second is refused, so the run with the lowest page is already
    // read-only while the other run is still writable.
    EXPECT_EQ(open.Refused(1, TxnCommit), "virtual protect failed");
    ASSERT_TRUE(RunOrUnwind([&] {
        // The lowest page, which the failed commit made read-only again, is
        // written once more; its before image must stay the one from before
        // the transaction.
        const uintptr_t lowest = FrontRecord(open.store).pages.begin()->first;
        EXPECT_FALSE(IsWritable(reinterpret_cast<void*>(lowest)));
        Poke<uint8_t>(reinterpret_cast<uint8_t*>(lowest + 100), 0xEE);
        // StoreBytes joins the regions in address order and the lowest page lies in the first one,
        // so its distance from that region's start is also its index in the vector.
        open.after[lowest - AllRegions(open.store).begin()->first + 100] = 0xEE;
        ASSERT_TRUE(TxnSucceeded(TxnCommit(open.store)));
    }));
    EXPECT_EQ(StoreBytes(open.store), open.after);
    EXPECT_TRUE(open.AllReadOnly());
    ASSERT_TRUE(TxnSucceeded(TxnUndo(open.store)));
    // This fails if the second write to the lowest page had replaced its image with one taken
    // after the first writes.
    EXPECT_EQ(StoreBytes(open.store), open.before);
    ASSERT_TRUE(TxnSucceeded(TxnRedo(open.store)));
    EXPECT_EQ(StoreBytes(open.store), open.after);
}

TEST(Transactions, EntriesWithoutAnImageRaiseTheirTexts) {
    // The filter never records such an entry; the texts guard that.
    struct Case {
        const char* text;
        TxnResult (*step)(StoreId);
    };
    for (const Case& c :
         {Case{"missing 'before' page", TxnCommit}, Case{"missing 'backup' page", TxnCancel}}) {
        const StoreId store = TxnCreateStore(24);
        uint8_t* block = CommittedBlock(store, 64);
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        // The null image is put into the record by hand; nothing was written in this transaction,
        // so it is the sole entry.
        FrontRecord(store).pages[PageOfPointer(block)] = nullptr;
        std::string raised = "(nothing)";
        try {
            (void)c.step(store);
        } catch (const TxnException& e) {
            raised = e.what();
        }
        EXPECT_EQ(raised, c.text);
        // Without the entry the cancel has nothing to restore and can close the transaction, which
        // the destruction needs.
        FrontRecord(store).pages.clear();
        EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
    }
}

} // namespace
