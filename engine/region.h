// The engine's region service: the memory that a store's heap lives in.
//
// The engine obtains regions from the system, registers their pages to a
// store, makes the open transaction answer for them and gives them back
// when that transaction is cancelled or the store is released. The heap
// (heap/) sits on this service and on nothing else of the engine's; the
// engine knows nothing of the heap beyond the reclaimer it installs here.
//
// Everything here runs on the thread that writes store memory, like the
// rest of the engine.
#pragma once

#include <cstdint>

#include "engine/txn.h"

// ---------------------------------------------------------------------------
// Regions
// ---------------------------------------------------------------------------

// Obtains a zero-filled region of `size` bytes (a multiple of 4096) and
// registers every page of it to the store; the store's open transaction
// answers for the region from now on. Its before image is zeros, so it
// stays writable, without a fault, until that transaction ends. Returns the
// region's start, or null when the system refuses it or the store has no
// open transaction. Raises std::bad_alloc (and keeps nothing) when the engine's
// tables cannot grow.
void* RegionObtain(StoreId store, uint32_t size);

// The store that owns the page of `address`, or 0 when no store does.
StoreId RegionOwner(const void* address);

// ---------------------------------------------------------------------------
// The heap's header
// ---------------------------------------------------------------------------

// The address the heap last set as the store's header page, or 0 (also for
// an id that names no store). The engine sets it back to 0 itself when it
// gives back the region that holds it: at the cancel of the transaction
// that obtained it, and when it releases the store.
uintptr_t StoreHeapHeader(StoreId store);

// Sets it. Precondition: `store` names a store and `header` is 0 or the
// start of one of its regions.
void SetStoreHeapHeader(StoreId store, uintptr_t header);

// A count that grows whenever the engine sets the store's pages back or
// forward other than by writes (cancel, undo, redo, release), so that what
// the heap learnt from them may no longer hold; 0 for an id that names no
// store.
uint32_t StoreRewinds(StoreId store);

// ---------------------------------------------------------------------------
// Reclaiming regions
// ---------------------------------------------------------------------------

// Called once for each region of every undone transaction that a commit
// discards, while the committing transaction is still open, so that its
// writes are captured into it. The region's pages are zeros then and
// nothing in the store refers to them; the committing transaction answers
// for the region afterwards. A fault that the reclaimer's writes leave to
// the guards' next handler leaves the undone transactions as they were.
using RegionReclaimer = void (*)(StoreId store, uintptr_t start, uint32_t size);

// Installs the reclaimer (one per process). Without one, discarded regions
// stay unused until the store is released.
void RegionSetReclaimer(RegionReclaimer reclaimer);
