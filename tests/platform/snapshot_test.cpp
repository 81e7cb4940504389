
/*
 * Exercises a pool of read-only page copies: SnapshotPage copies a page into a slot,
 * SnapshotRelease frees the slot and SnapshotTrim gives the memory of free slots back to the
 * system. Fill writes a pattern that follows from a seed, so a test can rebuild what a snapshot
 * should hold long after its source page has changed. Resident then shows how many slots still
 * occupy memory after a trim.
 */
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/probe.h"
#include "tests/platform/resident_pages.h"

namespace {

// Seed 1 starts with 31, 38, 45. Only the low byte is kept, so seeds 256 apart give the same page.
void Fill(char* page, int seed) {
    for (int i = 0; i < 4096; ++i)
        page[i] = static_cast<char>(seed * 31 + i * 7);
}

TEST(Snapshot, HoldsThePageAsItWas) {
    Region page(4096);
    Fill(page.bytes, 1);
    const void* before = SnapshotPage(page.bytes);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(before) % 4096, 0u);
    EXPECT_EQ(std::memcmp(before, page.bytes, 4096), 0);
    char expected[4096];
    std::memcpy(expected, page.bytes, 4096);
    // Overwriting the source would show through if the snapshot shared its memory.
    Fill(page.bytes, 2);
    EXPECT_EQ(std::memcmp(before, expected, 4096), 0);
    SnapshotRelease(before);
}

TEST(Snapshot, IsReadOnly) {
    Region page(4096);
    Fill(page.bytes, 3);
    const char* before = static_cast<const char*>(SnapshotPage(page.bytes));
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(FaultKind(before + 100, false), -1);
    EXPECT_EQ(FaultKind(before + 100, true), 1);
    EXPECT_EQ(std::memcmp(before, page.bytes, 4096), 0);
    SnapshotRelease(before);
}

TEST(Snapshot, ManyAtOnceStayDistinctAndIntact) {
    constexpr int kCount = 700; // more than one chunk of the pool
    Region pages(4096 * 4);
    std::vector<const void*> taken;
    for (int i = 0; i < kCount; ++i) {
        // Four source pages are used in turn, so nearly all the snapshots outlive the content they
        // were taken from by the time they are checked.
        char* page = pages.bytes + 4096 * (i % 4);
        Fill(page, i);
        taken.push_back(SnapshotPage(page));
        ASSERT_NE(taken.back(), nullptr);
    }
    // Patterns repeat after 256 seeds, so comparing contents cannot prove that the slots differ;
    // counting distinct addresses does.
    EXPECT_EQ(std::set<const void*>(taken.begin(), taken.end()).size(), taken.size());
    char expected[4096];
    for (int i = 0; i < kCount; ++i) {
        Fill(expected, i);
        ASSERT_EQ(std::memcmp(taken[i], expected, 4096), 0) << i;
    }
    for (const void* s : taken)
        SnapshotRelease(s);
}

TEST(Snapshot, StrayReleasesLeaveThePoolSound) {
    Region page(4096);
    const void* first = SnapshotPage(page.bytes);
    ASSERT_NE(first, nullptr);
    SnapshotRelease(first);
    // A repeated release, null, a page from outside the pool and an address inside a slot must all
    // be ignored. If the second release freed the slot again, a and b below could be the same
    // slot.
    SnapshotRelease(first);
    SnapshotRelease(nullptr);
    SnapshotRelease(page.bytes);
    SnapshotRelease(static_cast<const char*>(first) + 8);
    const void* a = SnapshotPage(page.bytes);
    const void* b = SnapshotPage(page.bytes);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    SnapshotRelease(a);
    SnapshotRelease(b);
}

TEST(Snapshot, TrimGivesFreeSlotsBackAndTheyFillAfresh) {
    constexpr int kCount = 600;
    Region page(4096);
    char expected[4096];
    auto takeAll = [&](int seed) {
        std::vector<const void*> taken;
        for (int i = 0; i < kCount; ++i) {
            Fill(page.bytes, seed + i);
            taken.push_back(SnapshotPage(page.bytes));
        }
        return taken;
    };
    const std::vector<const void*> first = takeAll(0);
    for (const void* s : first)
        SnapshotRelease(s);
    SnapshotTrim(100);
    EXPECT_LE(Resident(first), 100u);

    // Slots whose memory went back hold their new copies like any other.
    const std::vector<const void*> second = takeAll(1000);
    for (int i = 0; i < kCount; ++i) {
        Fill(expected, 1000 + i);
        ASSERT_NE(second[i], nullptr);
        ASSERT_EQ(std::memcmp(second[i], expected, 4096), 0) << i;
    }
    // A trim leaves snapshots that are still held alone.
    SnapshotTrim(0);
    EXPECT_EQ(Resident(second), size_t(kCount));
    for (const void* s : second)
        SnapshotRelease(s);
    SnapshotTrim(0);
    // Resident also expects mincore to succeed, which it does only for mapped addresses, so
    // trimmed slots must lose their memory but keep their place in the address space.
    EXPECT_EQ(Resident(second), 0u);
    EXPECT_EQ(Resident(first), 0u);
}

TEST(Snapshot, TwoThreadsNeverShareASlot) {
    auto churn = [](int seed, bool* sound) {
        Region page(4096);
        *sound = page.bytes != nullptr;
        for (int i = 0; i < 3000 && *sound; ++i) {
            Fill(page.bytes, seed + i);
            const void* s = SnapshotPage(page.bytes);
            *sound = s && std::memcmp(s, page.bytes, 4096) == 0;
            // The yield lets the other thread take and release slots between the two comparisons.
            // At equal steps the seeds differ by 5000, which is 136 modulo 256, so a shared slot
            // would show a foreign pattern.
            std::this_thread::yield();
            *sound = *sound && std::memcmp(s, page.bytes, 4096) == 0;
            SnapshotRelease(s);
        }
    };
    bool sound[2] = {};
    std::thread a(churn, 0, &sound[0]);
    std::thread b(churn, 5000, &sound[1]);
    a.join();
    b.join();
    EXPECT_TRUE(sound[0]);
    EXPECT_TRUE(sound[1]);
}

} // namespace
