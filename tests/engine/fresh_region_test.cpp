// Regions obtained inside the open transaction: zeros that no one else
// refers to, so they are written without a fault and their pages commit
// against zeros.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/engine/platform_probe.h"
#include "tests/engine/store_fixture.h"

namespace {

constexpr uintptr_t kPage = 4096;
// Bigger than the free chunk left in the first segment, smaller than the
// 131072-byte segment it gets, which it takes whole.
constexpr uint32_t kBig = 70000;

// A store with a heap and one committed block, its transaction flushed; a
// new transaction open in which a big block took a new segment.
struct FreshSegment {
    FreshSegment() {
        old = CommittedBlock(store, 64);
        regions = LiveRegions().size();
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        EXPECT_TRUE(RunOrUnwind([&] { big = static_cast<uint8_t*>(TxnAlloc(kBig, store)); }));
        segment = PageOfPointer(big);
        EXPECT_EQ(LiveRegions().size(), regions + 1);
    }
    ~FreshSegment() {
        RefuseNothing();
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
        EXPECT_EQ(LiveImages(), 0);
    }

    uint8_t* Page(int k) const { return reinterpret_cast<uint8_t*>(segment + k * kPage); }
    bool SegmentIsZeros() const {
        const uint8_t* p = Page(0);
        return std::all_of(p, p + 32 * kPage, [](uint8_t b) { return b == 0; });
    }
    size_t EntriesInSegment() const {
        size_t n = 0;
        for (const auto& [page, image] : FrontRecord(store).pages)
            n += page >= segment && page < segment + 32 * kPage;
        return n;
    }

    StoreId store = TxnCreateStore(24);
    uint8_t* old = nullptr;
    uint8_t* big = nullptr;
    uintptr_t segment = 0;
    size_t regions = 0;
};

TEST(FreshRegions, AreWrittenWithoutAFaultAndCommitTheirWrittenPagesAgainstZeros) {
    FreshSegment fresh;
    // Page 0 holds the block's size word already; pages 2 and 5 get bytes.
    for (int k : {2, 5}) {
        EXPECT_TRUE(IsWritable(fresh.Page(k)));
        fresh.Page(k)[100] = uint8_t(k);
    }
    EXPECT_EQ(fresh.EntriesInSegment(), 0u);
    EXPECT_EQ(LiveImages(), 0);
    const std::vector<uint8_t> after(fresh.Page(0), fresh.Page(32));

    const int protects = ProtectCalls();
    ASSERT_TRUE(TxnSucceeded(TxnCommit(fresh.store)));
    // The whole segment in one change; only its written pages have deltas.
    EXPECT_EQ(ProtectCalls() - protects, 1);
    EXPECT_EQ(fresh.EntriesInSegment(), 3u);
    EXPECT_TRUE(AllPagesReadOnly(fresh.store));
    EXPECT_FALSE(RunOrUnwind([&] { Poke<uint8_t>(fresh.Page(9), 1); }));

    ASSERT_TRUE(TxnSucceeded(TxnUndo(fresh.store)));
    EXPECT_TRUE(fresh.SegmentIsZeros());
    ASSERT_TRUE(TxnSucceeded(TxnRedo(fresh.store)));
    EXPECT_TRUE(std::equal(after.begin(), after.end(), fresh.Page(0)));
    EXPECT_TRUE(AllPagesReadOnly(fresh.store));
}

TEST(FreshRegions, CancelGivesTheRegionBack) {
    FreshSegment fresh;
    std::memset(fresh.big, 0x3C, kBig);
    ASSERT_TRUE(TxnSucceeded(TxnCancel(fresh.store)));
    EXPECT_EQ(LiveRegions().size(), fresh.regions);
    EXPECT_EQ(RegionOwner(fresh.big), 0);
}

// After a commit that closed the segment and then raised, the segment's pages
// fault again when written; their before image must still be zeros, whether
// the failed commit saw them written or not.
TEST(FreshRegions, WritesAfterAFailedCommitKeepZerosAsTheBeforeImage) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "commit");
        FreshSegment fresh;
        const std::vector<uint8_t> before(fresh.old, fresh.old + 64);
        ASSERT_TRUE(RunOrUnwind([&] {
            Poke<uint8_t>(fresh.old, 0x11); // a captured page, closed after the segment
            fresh.Page(3)[8] = 0x33;
        }));
        Refuse(PlatformCall::VirtualProtect, 1);
        std::string raised;
        try {
            EXPECT_TRUE(TxnSucceeded(TxnCommit(fresh.store)));
        } catch (const TxnException& e) {
            raised = e.what();
        }
        RefuseNothing();
        ASSERT_EQ(raised, "virtual protect failed");
        ASSERT_FALSE(IsWritable(fresh.Page(3)));
        ASSERT_TRUE(RunOrUnwind([&] {
            Poke<uint8_t>(fresh.Page(3) + 9, 0x34); // written before the failed commit
            Poke<uint8_t>(fresh.Page(7) + 9, 0x77); // still zeros then
        }));
        if (cancel) {
            ASSERT_TRUE(TxnSucceeded(TxnCancel(fresh.store)));
            EXPECT_EQ(LiveRegions().size(), fresh.regions);
        } else {
            ASSERT_TRUE(TxnSucceeded(TxnCommit(fresh.store)));
            EXPECT_EQ(fresh.Page(7)[9], 0x77);
            ASSERT_TRUE(TxnSucceeded(TxnUndo(fresh.store)));
            EXPECT_TRUE(fresh.SegmentIsZeros());
        }
        EXPECT_TRUE(std::equal(before.begin(), before.end(), fresh.old));
        EXPECT_TRUE(AllPagesReadOnly(fresh.store));
    }
}

} // namespace

namespace {

// The page right after a fresh region, written in the same transaction: a
// captured page of an older region that the range placed just behind the
// hole the fresh one fills. Commit must close it with the rest.
TEST(FreshRegions, CommitClosesTheCapturedPageRightAfterAFreshRegion) {
    constexpr uint32_t kFull = 65000; // fills a 65536-byte segment
    const StoreId store = TxnCreateStore(24), other = TxnCreateStore(24);
    CommittedBlock(store, kFull);
    CommittedBlock(other, kFull);
    const uint8_t* gap = CommittedBlock(other, kFull); // a segment of its own
    uint8_t* behind = CommittedBlock(store, kFull);
    const auto hole = LiveRegions().find(PageOfPointer(gap));
    ASSERT_NE(hole, LiveRegions().end());
    const uintptr_t holeStart = hole->first;
    ASSERT_EQ(PageOfPointer(behind), holeStart + hole->second) << "not placed in a row";
    ASSERT_TRUE(TxnSucceeded(TxnDestroyStore(other)));
    // A third store takes the earlier hole the other store left, so that the
    // fresh region goes into the one before `behind`.
    const StoreId filler = TxnCreateStore(24);
    CommittedBlock(filler, kFull);

    ASSERT_TRUE(TxnSucceeded(TxnBegin(store)));
    uint8_t* fresh = nullptr;
    ASSERT_TRUE(RunOrUnwind([&] {
        fresh = static_cast<uint8_t*>(TxnAlloc(kFull, store));
        Poke<uint8_t>(behind, 0x5A);
    }));
    ASSERT_EQ(PageOfPointer(fresh), holeStart) << "the fresh region went elsewhere";
    ASSERT_TRUE(TxnSucceeded(TxnCommit(store)));
    EXPECT_FALSE(IsWritable(behind));
    EXPECT_TRUE(AllPagesReadOnly(store));
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(filler)));
}

} // namespace
