/*
 * Checks how VirtualAlloc, VirtualProtect and VirtualFree manage regions inside one 4 GiB range
 * that starts at VirtualRangeBase. Protection is tested by its effect: FaultKind touches a byte
 * and reports -1 if the access ran, 0 for a read fault and 1 for a write fault. Several tests rely
 * on first fit placing new regions side by side, so regions must be given back before the next
 * test starts, by Region or by an explicit VirtualFree.
 */
#include <algorithm>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/probe.h"

namespace {

constexpr uintptr_t kRange = uintptr_t{1} << 32;

// An address below the base wraps round to a huge offset instead of a negative one.
uintptr_t OffsetOf(const void* p) {
    return reinterpret_cast<uintptr_t>(p) - VirtualRangeBase();
}

TEST(Vm, RegionsAreZeroFilledPageAlignedAndInsideTheRange) {
    const SIZE_T sizes[] = {1, 4096, 4097, 3 * 65536 + 5};
    for (DWORD protect : {PAGE_READONLY, PAGE_READWRITE}) {
        for (SIZE_T size : sizes) {
            SCOPED_TRACE(::testing::Message() << "size " << size << ", protect " << protect);
            Region region(size, protect);
            ASSERT_NE(region.bytes, nullptr);
            uintptr_t offset = OffsetOf(region.bytes);
            // Offset 0 is never handed out, so a valid region always has an offset above zero.
            EXPECT_GT(offset, 0u);
            EXPECT_LE(offset + size, kRange);
            EXPECT_EQ(offset % 4096, 0u);
            // Rounds up to whole pages: 1 gives 4096, and 4097 gives 8192. The bytes past the
            // requested size belong to the region too, so they must be zero and carry the same
            // protection.
            SIZE_T rounded = (size + 4095) / 4096 * 4096;
            EXPECT_TRUE(
                std::all_of(region.bytes, region.bytes + rounded, [](char c) { return c == 0; }));
            EXPECT_EQ(FaultKind(region.bytes + rounded - 1, true),
                      protect == PAGE_READONLY ? 1 : -1);
        }
    }
}

TEST(Vm, RefusedRequestsReturnNull) {
    char somewhere[1];
    // Refused in turn are an empty size, an address chosen by the caller, a request without
    // MEM_COMMIT, a protection value that is not supported, and a size that would need the whole
    // range including its first page.
    EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(VirtualAlloc(somewhere, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_RELEASE, PAGE_READWRITE), nullptr);
    EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_COMMIT, 0x40), nullptr);
    EXPECT_EQ(VirtualAlloc(nullptr, kRange, MEM_COMMIT, PAGE_READONLY), nullptr);
}

TEST(Vm, ReleasedSpaceIsReusedAndCoalesced) {
    constexpr SIZE_T k = 65536;
    char* a = static_cast<char*>(VirtualAlloc(nullptr, k, MEM_COMMIT, PAGE_READWRITE));
    char* b = static_cast<char*>(VirtualAlloc(nullptr, k, MEM_COMMIT, PAGE_READWRITE));
    char* c = static_cast<char*>(VirtualAlloc(nullptr, k, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_TRUE(a && b && c);
    // First fit in an otherwise empty range: one after the other.
    ASSERT_EQ(b, a + k);
    ASSERT_EQ(c, b + k);
    // Leaves a mark, so that the zero read after the space is reused proves the page was cleared.
    b[10] = 1;

    ASSERT_TRUE(VirtualFree(b, 0, MEM_RELEASE));
    EXPECT_EQ(FaultKind(b + 10, false), 0); // released pages are gone
    char* again = static_cast<char*>(VirtualAlloc(nullptr, k, MEM_COMMIT, PAGE_READWRITE));
    EXPECT_EQ(again, b);
    EXPECT_EQ(again[10], 0);

    ASSERT_TRUE(VirtualFree(a, 0, MEM_RELEASE));
    ASSERT_TRUE(VirtualFree(c, 0, MEM_RELEASE));
    // The middle region goes last, so its space has to merge with the free space on both sides.
    // Left in three pieces of 65536 bytes, the hole could not take the request for 3 * k at a.
    ASSERT_TRUE(VirtualFree(again, 0, MEM_RELEASE));
    char* whole = static_cast<char*>(VirtualAlloc(nullptr, 3 * k, MEM_COMMIT, PAGE_READWRITE));
    EXPECT_EQ(whole, a);
    ASSERT_TRUE(VirtualFree(whole, 0, MEM_RELEASE));
}

TEST(Vm, FreeRefusesWhatIsNoWholeRegion) {
    Region region(2 * 4096);
    ASSERT_NE(region.bytes, nullptr);
    // A region is released only by its start address, with size 0 and MEM_RELEASE; a partial size,
    // another type, an inner address and null all fail and leave it usable.
    EXPECT_FALSE(VirtualFree(region.bytes, 4096, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(region.bytes, 0, MEM_COMMIT));
    EXPECT_FALSE(VirtualFree(region.bytes + 4096, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(nullptr, 0, MEM_RELEASE));
    EXPECT_EQ(FaultKind(region.bytes, true), -1); // still there
    EXPECT_TRUE(VirtualFree(region.bytes, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(region.bytes, 0, MEM_RELEASE));
    // The region is already released, so the destructor must not release that address again.
    region.bytes = nullptr;
}

TEST(Vm, ProtectChangesEveryPageTouched) {
    Region region(3 * 4096, PAGE_READONLY);
    ASSERT_NE(region.bytes, nullptr);
    DWORD old = 0;
    // 200 bytes from near the end of page 0 reach into page 1.
    ASSERT_TRUE(VirtualProtect(region.bytes + 4000, 200, PAGE_READWRITE, &old));
    EXPECT_EQ(old, PAGE_READONLY);
    // Bytes 4000 to 4199 cross the border at 4096, so pages 0 and 1 become writable as a whole
    // while page 2 stays read-only.
    EXPECT_EQ(FaultKind(region.bytes, true), -1);
    EXPECT_EQ(FaultKind(region.bytes + 4096 + 4095, true), -1);
    EXPECT_EQ(FaultKind(region.bytes + 2 * 4096, true), 1);

    ASSERT_TRUE(VirtualProtect(region.bytes + 4096, 4096, PAGE_NOACCESS, &old));
    EXPECT_EQ(old, PAGE_READWRITE);
    EXPECT_EQ(FaultKind(region.bytes + 4096, false), 0);
    EXPECT_TRUE(VirtualProtect(region.bytes + 4096, 4096, PAGE_READONLY, &old));
    EXPECT_EQ(old, PAGE_NOACCESS);

    EXPECT_FALSE(VirtualProtect(region.bytes, 4096, 0x40, &old));
    EXPECT_FALSE(VirtualProtect(region.bytes, 0, PAGE_READWRITE, &old));
}

TEST(Vm, ProtectRefusesReleasedPages) {
    char* gone = static_cast<char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(gone, nullptr);
    ASSERT_TRUE(VirtualFree(gone, 0, MEM_RELEASE));
    DWORD old;
    EXPECT_FALSE(VirtualProtect(gone, 4096, PAGE_READWRITE, &old));
    EXPECT_EQ(FaultKind(gone, true), 1);
    // Nor may a request run from a region into released pages.
    Region region(4096);
    // The region is one page long and the request covers two, so it must fail although its first
    // page is valid.
    EXPECT_FALSE(VirtualProtect(region.bytes, 2 * 4096, PAGE_READONLY, &old));
    // The page that offset 0 names, alone or reached from below the range.
    char* base = reinterpret_cast<char*>(VirtualRangeBase());
    EXPECT_FALSE(VirtualProtect(base, 4096, PAGE_READWRITE, &old));
    // The run starts one page below the range and ends with the page at offset 0, so a check of
    // its last page alone would not be enough to place it.
    EXPECT_FALSE(VirtualProtect(base - 4096, 2 * 4096, PAGE_READWRITE, &old));
}

TEST(Vm, ProtectRefusesARunOverTwoRegions) {
    constexpr SIZE_T k = 2 * 4096;
    Region a(k, PAGE_READONLY);
    Region b(k, PAGE_READONLY);
    ASSERT_TRUE(a.bytes && b.bytes);
    // Neighbours in the range, as first fit hands out regions.
    char* low = std::min(a.bytes, b.bytes);
    char* high = std::max(a.bytes, b.bytes);
    ASSERT_EQ(high, low + k);
    DWORD old;
    // These two pages are the last of low and the first of high. Both are checked afterwards,
    // because a refused request must not have changed the part it could have reached.
    EXPECT_FALSE(VirtualProtect(low + 4096, 2 * 4096, PAGE_READWRITE, &old));
    EXPECT_EQ(FaultKind(low + 4096, true), 1);
    EXPECT_EQ(FaultKind(high, true), 1);
    // Each region alone is fine, its first page and its last.
    EXPECT_TRUE(VirtualProtect(high, k, PAGE_READWRITE, &old));
    EXPECT_EQ(old, PAGE_READONLY);
    EXPECT_TRUE(VirtualProtect(low + 4096, 4096, PAGE_READWRITE, &old));
    EXPECT_EQ(FaultKind(low + 4096, true), -1);
    EXPECT_EQ(FaultKind(high, true), -1);
}

TEST(Vm, ExhaustedRangeRefusesAndRecovers) {
    constexpr SIZE_T kGiB = SIZE_T{1} << 30;
    std::vector<void*> big;
    // The regions are read-only and never touched, so the loop uses up address space without
    // writing to gigabytes of memory. It ends at the first null.
    while (void* p = VirtualAlloc(nullptr, kGiB, MEM_COMMIT, PAGE_READONLY))
        big.push_back(p);
    // The first page is never handed out, so a fourth GiB cannot fit.
    EXPECT_EQ(big.size(), 3u);
    for (void* p : big)
        EXPECT_LT(OffsetOf(p) + kGiB, kRange + 1);
    // Nearly 1 GiB is still free, so the failed large request must not keep a small one from
    // succeeding.
    void* small = VirtualAlloc(nullptr, 65536, MEM_COMMIT, PAGE_READWRITE);
    EXPECT_NE(small, nullptr);
    for (void* p : big)
        EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
    EXPECT_TRUE(VirtualFree(small, 0, MEM_RELEASE));
    // Succeeds only if the space released above can be used again.
    Region again(kGiB, PAGE_READONLY);
    EXPECT_NE(again.bytes, nullptr);
}

TEST(Vm, ThreadsGetDisjointRegions) {
    auto churn = [](char mark, bool* sound) {
        *sound = true;
        for (int i = 0; i < 2000 && *sound; ++i) {
            char* p = static_cast<char*>(VirtualAlloc(nullptr, 8192, MEM_COMMIT, PAGE_READWRITE));
            if (!p) {
                *sound = false;
                break;
            }
            p[0] = mark;
            // Index 8191 is the last byte of the two pages. With a mark at both ends, a region
            // that overlaps the other thread's from either side can show the wrong letter after
            // the yield.
            p[8191] = mark;
            std::this_thread::yield();
            *sound = p[0] == mark && p[8191] == mark && VirtualFree(p, 0, MEM_RELEASE);
        }
    };
    bool sound[2] = {};
    std::thread a(churn, 'a', &sound[0]);
    std::thread b(churn, 'b', &sound[1]);
    // Both threads write into sound on this stack, so they must be joined before it is read or
    // goes away.
    a.join();
    b.join();
    EXPECT_TRUE(sound[0]);
    EXPECT_TRUE(sound[1]);
}

} // namespace
