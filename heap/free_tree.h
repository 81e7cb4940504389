// The AVL tree over a heap's free chunks, keyed by address, with its links
// and balance inside the chunks. It only serves to find, for a chunk being
// freed, the free chunk just below it.
#pragma once

#include <cstdint>

// Both record their path in 31 direction bits; a deeper tree throws
// std::out_of_range before anything changes. Insertion returns the greatest
// chunk below the inserted one, or 0: it lies on the insertion's own path.
uint32_t HeapTreeInsert(uint32_t& root, uint32_t chunk);
void HeapTreeRemove(uint32_t& root, uint32_t chunk);
