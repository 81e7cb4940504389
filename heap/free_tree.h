// The AVL tree over a heap's free chunks, keyed by address, with its links
// and balance inside the chunks. It only answers which free chunk lies just
// below an address.
#pragma once

#include <cstdint>

// Greatest chunk strictly below offset, or 0.
uint32_t HeapTreeBelow(uint32_t root, uint32_t offset);

// Both record their path in 31 direction bits; a deeper tree throws
// std::out_of_range before anything changes.
void HeapTreeInsert(uint32_t& root, uint32_t chunk);
void HeapTreeRemove(uint32_t& root, uint32_t chunk);
