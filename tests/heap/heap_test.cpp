/*
 * Exercises the heap inside a transactional store: how segments are obtained and split, how freed
 * blocks merge, and what cancel, undo and refused memory leave behind. The fixture gives a test
 * its own store, and InTransaction wraps the test's work in begin and commit, with a heap
 * soundness check before the commit and another at teardown. Expected numbers follow from one
 * layout: a segment is a multiple of 65536 bytes, and each block or free chunk in it spends 4
 * bytes on a size word that its own size does not count. Tests that repeat a scenario on one store
 * use TxnUndo between rounds to get the starting heap back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "heap/heap_layout.h"
#include "tests/engine/platform_probe.h"
#include "tests/engine/store_fixture.h"
#include "tests/heap/heap_invariants.h"

namespace {

// Reads the size word in the four bytes just below the block. Sizes are not rounded to a multiple
// of four, so the word may be unaligned, which is why it is copied out rather than dereferenced.
// The pointer must not be null.
uint32_t BlockSize(const void* p) {
    uint32_t size;
    std::memcpy(&size, static_cast<const uint8_t*>(p) - 4, 4);
    return size;
}

// A fresh store with a transaction open; the body runs guarded.
class Heap : public ::testing::Test {
protected:
    void SetUp() override { store = TxnCreateStore(24); }
    // Refusals are disarmed first, so that one left armed by a failed test cannot disturb the
    // cleanup. A transaction still open after an early exit is cancelled before the store is
    // destroyed.
    void TearDown() override {
        RefuseNothing();
        EXPECT_EQ(HeapFault(store), "");
        if (TxnOpenNumber(store) != 0) {
            EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
        }
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
    }

    // A fatal assertion inside body returns from body alone, so the soundness check and the commit
    // still run after it.
    template <class Body> void InTransaction(Body&& body) {
        ASSERT_TRUE(RunOrUnwind([&] {
            ASSERT_TRUE(TxnSucceeded(TxnBegin(store)));
            body();
            EXPECT_EQ(HeapFault(store), "");
            EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
        }));
    }

    void* Alloc(uint32_t size) { return TxnAlloc(size, store); }

    StoreId store = 0;
};

TEST_F(Heap, FirstAllocationSplitsTheTopOffANewSegment) {
    InTransaction([&] {
        uint8_t* block = static_cast<uint8_t*>(Alloc(24));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(BlockSize(block), 24u);
        // The segment's chunk starts with 65536 - 4 = 65532 bytes; the block takes 24 and its size
        // word 4, leaving 65504.
        EXPECT_EQ(TxnFreeBytes(store), 65504);
        EXPECT_EQ(TxnFreeChunks(store), 1);
        // One header page and one 65536-byte segment; the block ends where
        // the segment ends, and the links are offsets into the range.
        const auto& regions = FrontRecord(store).regions;
        ASSERT_EQ(regions.size(), 2u);
        const uintptr_t header = StoreHeapHeader(store);
        EXPECT_EQ(regions.at(header), 4096u);
        uintptr_t segment = 0;
        for (const auto& [start, size] : regions)
            if (start != header) {
                EXPECT_EQ(size, 65536u);
                segment = start;
            }
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) + 24, segment + 65536);
        // Cutting from the top leaves the rest of the chunk at the segment's start, so the list
        // head is that address as an offset.
        EXPECT_EQ(reinterpret_cast<const HeapHeader*>(header)->freeHead,
                  segment - VirtualRangeBase());
    });
}

TEST_F(Heap, AFreshChunkIsSplitOnlyWhenMoreThanTwiceTheRequestAndFortyIsLeft) {
    // The first segment's chunk has 65532 bytes: 2 x 32745 + 40 is below
    // that, 2 x 32746 + 40 is exactly that.
    InTransaction([&] {
        EXPECT_EQ(BlockSize(Alloc(32745)), 32745u);
        EXPECT_EQ(TxnFreeBytes(store), 65532 - 32745 - 4);
        EXPECT_EQ(TxnFreeChunks(store), 1);
    });
}

TEST_F(Heap, RequestsUpToTwentyBytesGetTwenty) {
    InTransaction([&] {
        // Zero is a valid request and gets a real block; 21 is the first size handed out as asked.
        for (uint32_t n = 0; n <= 21; ++n)
            EXPECT_EQ(BlockSize(Alloc(n)), n <= 20 ? 20u : n) << n;
    });
}

TEST(HeapSegments, BigRequestsTakeWholeSegmentsBigEnoughForThem) {
    struct Case {
        uint32_t request;
        uint32_t block; // size word of the block handed out
    };
    // A new segment holds the request plus its size word, rounded up to 65536: 65533 + 4 = 65537
    // needs 131072 bytes, and less the size word that is a block of 131068.
    const Case cases[] = {
        {32746, 65532},   // not split: 65532 is not greater than 2 x 32746 + 40
        {32768, 65532},   //
        {65532, 65532},   // fills the first segment exactly
        {65533, 131068},  // would not fit a 65536-byte segment
        {65535, 131068},  //
        {65536, 131068},  // a 131072-byte segment
        {131068, 131068}, // fills a 131072-byte segment exactly
        {131069, 196604}, // would not fit 131072
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // A new store per case makes the request obtain its own segment instead of reusing a chunk
        // from the case before.
        const StoreId store = TxnCreateStore(24);
        ASSERT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            uint8_t* block = static_cast<uint8_t*>(TxnAlloc(c.request, store));
            EXPECT_EQ(BlockSize(block), c.block);
            EXPECT_EQ(TxnFreeChunks(store), 0);
            // Every byte asked for is the caller's to write.
            std::memset(block, 0xAB, c.request);
            EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
        }));
        EXPECT_EQ(HeapFault(store), "");
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
    }
}

TEST(HeapStatistics, FreeBytesStopAtTheLargestInt32) {
    struct Case {
        uint32_t freed; // one block, the whole of its segment
        int32_t bytes;
    };
    // 0x7FFF0000 + 4 rounds up to 0x80000000, so the freed chunk has 0x7FFFFFFC bytes and still
    // fits. 0x80000000 + 4 rounds up to 0x80010000, and its 0x8000FFFC bytes exceed a signed
    // 32-bit count, which must stop at the maximum, not turn negative.
    const Case cases[] = {
        {0x7FFF0000u, 0x7FFFFFFC}, // a 2 GiB segment: still exact
        {0x80000000u, INT32_MAX},  // 64 KiB more than 2 GiB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freed);
        const StoreId store = TxnCreateStore(24);
        ASSERT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            TxnFree(TxnAlloc(c.freed, store));
            EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
        }));
        EXPECT_EQ(TxnFreeBytes(store), c.bytes);
        EXPECT_EQ(TxnFreeChunks(store), 1);
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
    }
}

TEST_F(Heap, NewSegmentWhenNoChunkIsBigEnough) {
    InTransaction([&] {
        Alloc(24);
        uint8_t* big = static_cast<uint8_t*>(Alloc(65536));
        EXPECT_EQ(BlockSize(big), 131068u);
        // The new segment stays out of the free list: the old chunk is all.
        EXPECT_EQ(TxnFreeBytes(store), 65504);
        EXPECT_EQ(TxnFreeChunks(store), 1);
    });
}

// Five blocks of 100 bytes cut from the top of the first segment, highest
// first: b[0] ends the segment, b[4] borders the rest of the free chunk.
class HeapMerges : public Heap {
protected:
    // The blocks are committed in a transaction of their own, so undoing a test's transaction
    // brings back all five. The baseline is 65532 - 5 x 104 = 65012 free bytes.
    void SetUp() override {
        Heap::SetUp();
        InTransaction([&] {
            for (auto*& b : blocks)
                b = Alloc(100);
        });
        freeBytes = TxnFreeBytes(store);
    }
    void* blocks[5] = {};
    int32_t freeBytes = 0;
};

TEST_F(HeapMerges, NeighboursMergeInEitherOrder) {
    for (bool lowerFirst : {false, true}) {
        SCOPED_TRACE(lowerFirst);
        InTransaction([&] {
            // blocks[2] lies below blocks[1], since later blocks are cut from lower addresses.
            TxnFree(blocks[lowerFirst ? 2 : 1]);
            TxnFree(blocks[lowerFirst ? 1 : 2]);
            EXPECT_EQ(TxnFreeChunks(store), 2);
            // Merging also frees the upper block's size word, hence the extra 4.
            EXPECT_EQ(TxnFreeBytes(store), freeBytes + 100 + 100 + 4);
        });
        // Without the undo the second round would free the same two blocks again.
        EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
    }
}

TEST_F(HeapMerges, BlockBetweenTwoFreeChunksMergesAllThree) {
    InTransaction([&] {
        TxnFree(blocks[1]);
        TxnFree(blocks[3]);
        // The three chunks are blocks[1], blocks[3] and the rest of the segment, which blocks[4]
        // keeps apart.
        EXPECT_EQ(TxnFreeChunks(store), 3);
        TxnFree(blocks[2]);
        EXPECT_EQ(TxnFreeChunks(store), 2);
        EXPECT_EQ(TxnFreeBytes(store), freeBytes + 3 * 100 + 2 * 4);
    });
}

TEST_F(HeapMerges, FreeingEverythingLeavesOneChunk) {
    InTransaction([&] {
        // The order covers different merges: 0 and 2 find no free neighbour, 4 joins the chunk
        // below it, and 1 and 3 each close a gap between two free chunks. All five size words
        // return too: 65012 + 5 x 104 = 65532.
        for (int k : {0, 4, 2, 1, 3})
            TxnFree(blocks[k]);
        EXPECT_EQ(TxnFreeChunks(store), 1);
        EXPECT_EQ(TxnFreeBytes(store), 65532);
    });
}

TEST_F(Heap, ReusedMemoryStartsWithSixteenZeroBytes) {
    void* whole = nullptr;
    InTransaction([&] {
        whole = Alloc(32768); // the whole first segment
        std::memset(whole, 0xEE, BlockSize(whole));
        TxnFree(whole);
    });
    struct Case {
        uint32_t request;
        bool split; // cut from the top of the chunk, or the chunk itself
    };
    // 65532 exceeds 2 x 100 + 40, so the small request gets the top of the chunk; 2 x 32768 + 40 =
    // 65576 does not fit below it, so the large one gets the chunk itself.
    for (const Case c : {Case{100, true}, Case{32768, false}}) {
        SCOPED_TRACE(c.request);
        InTransaction([&] {
            uint8_t* block = static_cast<uint8_t*>(Alloc(c.request));
            EXPECT_EQ(block == whole, !c.split);
            for (int k = 0; k < 16; ++k)
                EXPECT_EQ(block[k], 0) << k;
            // The old fill survives from byte 16 on, so callers cannot count on zeroed memory
            // beyond that.
            EXPECT_EQ(block[16], 0xEE);
        });
        EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
    }
}

TEST_F(Heap, AllocationNeedsAnOpenTransactionOfAKnownStore) {
    EXPECT_EQ(Alloc(24), nullptr);
    int onStack = 0;
    InTransaction([&] {
        EXPECT_EQ(TxnAllocNear(&onStack, 24), nullptr);
        uint8_t* first = static_cast<uint8_t*>(Alloc(24));
        // The store is found from an address inside the block, which need not be the block's
        // start.
        uint8_t* near = static_cast<uint8_t*>(TxnAllocNear(first + 10, 40));
        ASSERT_NE(near, nullptr);
        EXPECT_EQ(RegionOwner(near), store);
        EXPECT_EQ(BlockSize(near), 40u);
    });
    // The address belongs to the store, but its transaction has been committed, so this is null as
    // well.
    EXPECT_EQ(TxnAllocNear(reinterpret_cast<void*>(StoreHeapHeader(store)), 24), nullptr);
}

TEST_F(Heap, FreeingNullOrUnmanagedMemory) {
    InTransaction([&] { Alloc(24); });
    const int32_t freeBytes = TxnFreeBytes(store);
    int onStack = 0;
    std::string raised;
    InTransaction([&] {
        TxnFree(nullptr);
        // Caught inside the body, so the transaction goes on to its commit.
        try {
            TxnFree(&onStack);
        } catch (const TxnException& e) {
            raised = e.what();
        }
    });
    EXPECT_EQ(raised, "attempt to deallocate unmanaged memory");
    EXPECT_EQ(TxnFreeBytes(store), freeBytes);
    EXPECT_TRUE(FrontRecord(store).pages.empty());
}

TEST_F(Heap, CancelRestoresTheFreeListAndTree) {
    InTransaction([&] {
        for (int k = 0; k < 10; ++k)
            Alloc(200);
    });
    const int32_t freeBytes = TxnFreeBytes(store), freeChunks = TxnFreeChunks(store);
    // Opens the transaction by hand because InTransaction would commit it. The steps split the old
    // chunk, add a segment, merge a block back and split again, so the cancel has several kinds of
    // change to revert.
    ASSERT_TRUE(RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        void* a = Alloc(500);
        Alloc(70000);
        TxnFree(a);
        TxnAlloc(30, store);
        EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    }));
    EXPECT_EQ(TxnFreeBytes(store), freeBytes);
    EXPECT_EQ(TxnFreeChunks(store), freeChunks);
}

TEST_F(Heap, RefusedRegionsRaiseVirtualAllocFailed) {
    struct Case {
        const char* what;
        int allowed; // VirtualAlloc calls that succeed first
        uint32_t request;
    };
    // A new store's first allocation asks for the header page and then the segment, so allowing 0
    // or 1 calls picks which one fails. 99 arms no refusal; that row fails by its size alone.
    const Case cases[] = {
        {"header page refused", 0, 24},
        {"segment refused", 1, 24},
        {"more than the range can hold", 99, 0xFFFF0000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StoreId s = TxnCreateStore(24);
        std::string raised;
        ASSERT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(s)));
            if (c.allowed < 99)
                Refuse(PlatformCall::VirtualAlloc, c.allowed);
            try {
                TxnAlloc(c.request, s);
            } catch (const TxnException& e) {
                raised = e.what();
            }
            // Disarmed before the retry, which needs the regions that were just refused.
            RefuseNothing();
            // The transaction stays open and usable.
            EXPECT_NE(TxnOpenNumber(s), 0);
            EXPECT_NE(TxnAlloc(24, s), nullptr);
            EXPECT_TRUE(TxnSucceeded(TxnCommit(s)));
        }));
        EXPECT_EQ(raised, "virtual alloc failed");
        EXPECT_EQ(HeapFault(s), "");
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(s)));
    }
}

} // namespace
