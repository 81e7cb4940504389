#include <gtest/gtest.h>

#include <cstring>

#include "platform/os/vm.h"

namespace {

TEST(Vm, RegionIsZeroFilledInsideTheRange) {
    auto* p =
        static_cast<unsigned char*>(VirtualAlloc(nullptr, 3 * 4096, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(p, nullptr);
    uintptr_t offset = reinterpret_cast<uintptr_t>(p) - VirtualRangeBase();
    EXPECT_GT(offset, 0u);
    EXPECT_LT(offset, uintptr_t{1} << 32);
    for (int i = 0; i < 3 * 4096; ++i)
        ASSERT_EQ(p[i], 0);
    EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
}

} // namespace

namespace {

TEST(Snapshot, CopiesThePage) {
    auto* p = static_cast<unsigned char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 4096; ++i)
        p[i] = static_cast<unsigned char>(i * 7);
    const void* s = SnapshotPage(p);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(memcmp(s, p, 4096), 0);
    SnapshotRelease(s);
    VirtualFree(p, 0, MEM_RELEASE);
}

} // namespace
