/*
 * Checks how the engine captures before images through write faults. Inside an open transaction
 * the first write to a store page faults; TxnFaultFilter then records an image, opens the page and
 * lets the write run again. A fault that is no such write is passed on, which RunOrUnwind reports
 * by returning false instead of ending the program. The fixture gives each of its tests a new
 * store with a committed block, and the tests read the open transaction's captures through
 * FrontRecord.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/os/vm.h"
#include "tests/engine/platform_probe.h"
#include "tests/engine/store_fixture.h"

namespace {

// The block need not start on a page border. If it starts 0x30 bytes into a page, it ends 0x30
// bytes into the fourth, so `page` and the page after it both lie wholly inside, as the write
// across their border needs.
constexpr uint32_t kThreePages = 3 * 4096;

class FaultCapture : public ::testing::Test {
protected:
    void SetUp() override {
        store = TxnCreateStore(24);
        block = CommittedBlock(store, kThreePages);
        ASSERT_NE(block, nullptr);
        // A page that lies wholly inside the block.
        page = reinterpret_cast<uint8_t*>(PageOfPointer(block) + 4096);
    }
    void TearDown() override {
        // Comes first, so that a refusal left by a test that stopped early cannot reach the
        // platform calls of the destroy.
        RefuseNothing();
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
    }

    // Counts pages, not writes, since the record is keyed by page address. The tests call it only
    // while the store has a transaction open.
    size_t CapturedPages() { return FrontRecord(store).pages.size(); }

    StoreId store = 0;
    uint8_t* block = nullptr;
    uint8_t* page = nullptr;
};

TEST_F(FaultCapture, ReadingNeverFaultsNorCaptures) {
    // Unguarded on purpose: a fault here would end the test program.
    EXPECT_EQ(page[100], 0);
    ASSERT_TRUE(RunOrUnwind([&] {
        ASSERT_TRUE(TxnSucceeded(TxnBegin(store)));
        EXPECT_EQ(page[100], 0);
        EXPECT_EQ(CapturedPages(), 0u);
        EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    }));
}

TEST_F(FaultCapture, FirstWriteKeepsOneReadOnlyBeforeImage) {
    ASSERT_TRUE(RunOrUnwind([&] {
        // This first transaction gives the page contents other than zero, so that the comparison
        // below cannot pass with an image that was merely zeroed.
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        Poke<uint32_t>(page + 8, 0xAABBCCDD);
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));

        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        const std::vector<uint8_t> was(page, page + 4096);
        Poke<uint32_t>(page + 8, 0x11111111);
        // Returns from the lambda before begin() is dereferenced on an empty record.
        ASSERT_EQ(CapturedPages(), 1u);
        const auto& [address, before] = *FrontRecord(store).pages.begin();
        EXPECT_EQ(address, reinterpret_cast<uintptr_t>(page));
        EXPECT_EQ(std::memcmp(before, was.data(), 4096), 0);
        EXPECT_FALSE(IsWritable(before));
        EXPECT_TRUE(IsWritable(page));

        // The page is already open, so these writes must not take a second image: it would hold
        // 0x11111111 at offset 8 and no longer the state before the transaction.
        Poke<uint32_t>(page + 12, 0x22222222);
        Poke<uint32_t>(page + 4000, 0x33333333);
        EXPECT_EQ(CapturedPages(), 1u);
        EXPECT_EQ(FrontRecord(store).pages.begin()->second, before);
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
}

TEST_F(FaultCapture, WritesOutsideAnOpenTransactionArePassedOn) {
    // Memory that no store owns, read-only like a store page.
    void* stray = VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READONLY);
    const StoreId other = TxnCreateStore(24);
    uint8_t* otherBlock = CommittedBlock(other, 64);

    struct Case {
        const char* what;
        uint8_t* target;
        StoreId openMeanwhile; // 0: no transaction anywhere
    };
    const Case cases[] = {
        {"store page, no transaction", page, 0},
        {"store page while another store has a transaction", otherBlock, store},
        {"page that no store owns", static_cast<uint8_t*>(stray), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.openMeanwhile) {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(c.openMeanwhile)));
        }
        // Adding one changes the byte whatever it holds, 255 wrapping to 0, so a write that
        // slipped through would show.
        const uint8_t was = c.target[0];
        EXPECT_FALSE(RunOrUnwind([&] { Poke<uint8_t>(c.target, uint8_t(was + 1)); }));
        EXPECT_EQ(c.target[0], was);
        EXPECT_FALSE(IsWritable(c.target));
        if (c.openMeanwhile) {
            // A fault on another store's page must not end up in the record of the transaction
            // that happens to be open.
            EXPECT_TRUE(FrontRecord(c.openMeanwhile).pages.empty());
            EXPECT_TRUE(TxnSucceeded(TxnCancel(c.openMeanwhile)));
        }
    }
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(other)));
    VirtualFree(stray, 0, MEM_RELEASE);
}

TEST_F(FaultCapture, FilterPassesOnReadsAndOtherExceptions) {
    EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
    // Calls the filter directly with a made-up record. For an access violation the first parameter
    // is 0 for a read, 1 for a write and 8 for execution, and the second is the address. The
    // context pointer is null, so the verdict has to come from the record alone.
    auto verdict = [](uint32_t code, uintptr_t kind, const void* address) {
        EXCEPTION_RECORD record = {};
        record.ExceptionCode = code;
        record.NumberParameters = 2;
        record.ExceptionInformation[0] = kind;
        record.ExceptionInformation[1] = reinterpret_cast<uintptr_t>(address);
        EXCEPTION_POINTERS info = {&record, nullptr};
        return TxnFaultFilter(&info);
    };
    EXPECT_EQ(verdict(EXCEPTION_ACCESS_VIOLATION, 0, page), EXCEPTION_CONTINUE_SEARCH);
    // This call and the next differ from the accepted one below only in the exception code.
    EXPECT_EQ(verdict(EXCEPTION_CPLUSPLUS, 1, page), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_EQ(verdict(0xC0000094 /* integer divide by zero */, 1, page), EXCEPTION_CONTINUE_SEARCH);
    // Code run from a store page is no write of the transaction.
    EXPECT_EQ(verdict(EXCEPTION_ACCESS_VIOLATION, 8, page), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_EQ(CapturedPages(), 0u);
    EXPECT_FALSE(IsWritable(page));
    // Kept for last, because it captures the page and would spoil the checks above that nothing
    // was captured.
    EXPECT_EQ(verdict(EXCEPTION_ACCESS_VIOLATION, 1, page), EXCEPTION_CONTINUE_EXECUTION);
    EXPECT_EQ(CapturedPages(), 1u);
    EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
}

TEST_F(FaultCapture, CodeRunFromAStorePageIsPassedOn) {
    // An instruction that returns at once, written through the engine.
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
#if defined(__x86_64__)
        Poke<uint8_t>(page, 0xC3);
#elif defined(__aarch64__)
        Poke<uint32_t>(page, 0xD65F03C0);
#endif
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    // Copied after the commit, so the cancel below has to bring back the instruction and not the
    // zeros before it.
    const std::vector<uint8_t> was(page, page + 4096);
    ASSERT_TRUE(RunOrUnwind([&] { EXPECT_TRUE(TxnSucceeded(TxnBegin(store))); }));
    // Taken as a write, the page would be captured again and opened for
    // writing, and the call would fault on it for ever.
    EXPECT_FALSE(RunOrUnwind([&] { reinterpret_cast<void (*)()>(page)(); }));
    EXPECT_EQ(CapturedPages(), 0u);
    EXPECT_FALSE(IsWritable(page));
    // A real write is still captured after the fault that was passed on, and the cancel puts its
    // page back.
    ASSERT_TRUE(RunOrUnwind([&] {
        Poke<uint8_t>(page + 1, 0x90);
        EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    }));
    EXPECT_EQ(std::vector<uint8_t>(page, page + 4096), was);
}

// The four bytes lie at 4094 to 4097, two on each page. Opening one page is not enough: the write,
// run again, faults on the other before it can finish. Stored little-endian, 0x01020304 puts 0x04
// at 4094 and 0x01 at 4097.
TEST_F(FaultCapture, WriteAcrossAPageBorderCapturesBothPages) {
    using Unaligned = uint32_t __attribute__((aligned(1)));
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        *reinterpret_cast<volatile Unaligned*>(page + 4094) = 0x01020304;
        EXPECT_EQ(CapturedPages(), 2u);
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    EXPECT_EQ(page[4094], 0x04);
    EXPECT_EQ(page[4097], 0x01);
}

TEST_F(FaultCapture, RefusedSnapshotOrProtectionLeavesTheWriteUndone) {
    ASSERT_TRUE(RunOrUnwind([&] { EXPECT_TRUE(TxnSucceeded(TxnBegin(store))); }));
    // Nothing here lifts a refusal, so the later steps rely on each being spent by the call it
    // refuses.
    Refuse(PlatformCall::SnapshotPage);
    EXPECT_FALSE(RunOrUnwind([&] { Poke<uint8_t>(page, 1); }));
    EXPECT_EQ(CapturedPages(), 0u);
    EXPECT_EQ(page[0], 0);

    // The image taken before the refused protection change stays recorded.
    Refuse(PlatformCall::VirtualProtect);
    EXPECT_FALSE(RunOrUnwind([&] { Poke<uint8_t>(page, 2); }));
    EXPECT_EQ(CapturedPages(), 1u);
    EXPECT_EQ(page[0], 0);
    EXPECT_FALSE(IsWritable(page));

    // With the platform willing again the write goes through, and both
    // commit and undo treat the page like any other.
    ASSERT_TRUE(RunOrUnwind([&] {
        Poke<uint8_t>(page, 3);
        EXPECT_EQ(CapturedPages(), 1u);
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    }));
    // The image dates from the refused attempt, when the page still held 0, so undoing the 3 must
    // give 0 again.
    EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
    EXPECT_EQ(page[0], 0);
}

TEST(Stores, NewStoresHaveGrowingIdsAndOwnNothing) {
    // Compared as a difference, since regions may be live before this test starts.
    const size_t regions = LiveRegions().size();
    const StoreId a = TxnCreateStore(24);
    const StoreId b = TxnCreateStore(1 << 20);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    for (StoreId id : {a, b}) {
        EXPECT_EQ(RegisteredPages(id), 0u);
        EXPECT_EQ(StoreHeapHeader(id), 0u);
        EXPECT_EQ(TxnFreeBytes(id), 0);
        EXPECT_EQ(TxnUndoNumber(id), 0);
    }
    EXPECT_EQ(LiveRegions().size(), regions);
}

} // namespace
