// First fit over a store's free list, with a hint that skips the start of
// the list a request has no use for. The answers are those of a walk from
// the list's head; the hint only saves the walk.
//
// The hint lives outside the store and is not undone with it, so it holds
// only while the engine has not set the store's pages back or forward
// (StoreRewinds in engine/region.h) and while every change of the list is
// reported here.
#pragma once

#include <cstdint>

#include "engine/txn.h"
#include "heap/heap_layout.h"

// The link (the list head or a chunk's next) that holds the first free chunk
// of at least n bytes; it holds 0 when none is big enough.
uint32_t* HeapFirstFit(StoreId store, HeapHeader* header, uint32_t n);

// Report each chunk put into the list (before its merges), and the first
// fit's chunk when it is taken out of the list.
void HeapFitInserted(StoreId store, uint32_t chunk);
void HeapFitTaken(StoreId store, uint32_t chunk, uint32_t next);
