// Checks of a heap's bookkeeping, read straight from store memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/txn.h"

// The tree under root: empty when it is a valid AVL tree (order, balance
// factors, heights), else what is wrong. Collects the keys in order.
std::string TreeFault(uint32_t root, std::vector<uint32_t>& inOrder);

// The store's heap: the free list ascending with no two chunks touching,
// every chunk inside the store's own pages, the tree over the same chunks.
std::string HeapFault(StoreId store);
