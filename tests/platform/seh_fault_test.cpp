#include <gtest/gtest.h>

#include "platform/os/seh.h"
#include "platform/os/vm.h"

namespace {

int MakeWritable(EXCEPTION_POINTERS* info) {
    if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
        return EXCEPTION_CONTINUE_SEARCH;
    void* page =
        reinterpret_cast<void*>(info->ExceptionRecord->ExceptionInformation[1] & ~uintptr_t{4095});
    return VirtualProtect(page, 4096, PAGE_READWRITE, nullptr) ? EXCEPTION_CONTINUE_EXECUTION
                                                               : EXCEPTION_CONTINUE_SEARCH;
}

TEST(SehFault, WriteResumedAfterFilterOpensPage) {
    auto* page = static_cast<volatile int*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READONLY));
    ASSERT_NE(page, nullptr);
    bool returned = SehGuard([&] { page[3] = 42; }, MakeWritable);
    EXPECT_TRUE(returned);
    EXPECT_EQ(page[3], 42);
    EXPECT_TRUE(VirtualFree(const_cast<int*>(page), 0, MEM_RELEASE));
}

} // namespace
