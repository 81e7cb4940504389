// How the heap lays out its bookkeeping inside store pages. Links are 32-bit
// offsets into the range that holds every store region, so that sizes and
// numbers stay those of the 32-bit original; offset 0 means none.
#pragma once

#include <cstdint>

#include "platform/os/vm.h"

// A free chunk. A block in use keeps only size; the caller's bytes follow it.
struct FreeChunk {
    uint32_t size; // bytes after this word
    uint32_t next; // next free chunk in address order
    uint32_t less; // tree child with lower addresses
    uint32_t greater;
    int32_t balance; // height of greater minus height of less
};
static_assert(sizeof(FreeChunk) == 20, "the smallest block is as big as a free chunk");

// The start of the heap header page.
struct HeapHeader {
    uint32_t freeHead; // free chunk with the lowest address
    uint32_t treeRoot;
};

inline constexpr uint32_t kMinBlock = sizeof(FreeChunk);
inline constexpr uint32_t kHeaderPageSize = 4096;

inline uintptr_t RangeBase() {
    static const uintptr_t base = VirtualRangeBase();
    return base;
}

inline FreeChunk* ChunkAt(uint32_t offset) {
    return reinterpret_cast<FreeChunk*>(RangeBase() + offset);
}

inline uint32_t OffsetOf(const void* p) {
    return uint32_t(reinterpret_cast<uintptr_t>(p) - RangeBase());
}
