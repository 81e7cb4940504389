// Read-only page snapshots for before images, from a pool of page slots.
#pragma once

#include <cstdint>

// A copy of the 4096 readable bytes at `page`, at an address that is never
// writable (a stray write to it is an access violation). Cheap enough to take
// inside a fault filter: no system call while the pool has a free slot ready.
// Returns null when refused.
const void* SnapshotPage(const void* page);

// Hands the snapshot's slot back to the pool. Releasing null, a released
// snapshot or anything else the pool did not hand out does nothing.
void SnapshotRelease(const void* snapshot);

// Gives the memory of free slots back to the system, keeping at most `keep`
// of them ready; the slots stay in the pool and are filled afresh when taken.
// Snapshots still held are not touched.
void SnapshotTrim(uint32_t keep);
