// How much of a set of pages the system really holds, for the tests that
// check memory is given back.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <vector>

// How many of the pages hold memory of their own.
inline size_t Resident(const std::vector<const void*>& pages) {
    size_t n = 0;
    for (const void* p : pages) {
        unsigned char in = 0;
        EXPECT_EQ(mincore(const_cast<void*>(p), 4096, &in), 0);
        n += in & 1;
    }
    return n;
}
