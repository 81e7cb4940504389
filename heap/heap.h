// What the engine asks of the heap beyond the public Txn operations.
#pragma once

#include <cstdint>

#include "engine/store_table.h"

// Makes a whole region, whose pages are zeros, one free chunk of the store's
// heap. Runs inside the store's open transaction, which captures the writes.
void HeapReclaimRegion(StoreRecord& store, uintptr_t start, uint32_t size);
