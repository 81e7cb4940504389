// The engine's records and process-wide tables, shared by the engine's own
// files and white-box tests. Not part of any interface: the heap reaches the
// engine through engine/region.h only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>

#include "engine/txn.h"

inline constexpr uintptr_t kPageSize = 4096;

inline uintptr_t PageOf(uintptr_t address) {
    return address & ~(kPageSize - 1);
}

// The before image of every page of a region obtained in the open
// transaction: 4096 zero bytes, read-only. Never a snapshot of the pool.
const void* ZeroImage();

struct TxnRecord {
    // Page address -> before image while the transaction is open (a read-only
    // snapshot), its delta after commit (a byte array that ends itself).
    std::map<uintptr_t, const void*> pages;
    // Region start -> size, for every region this record is answerable for.
    std::map<uintptr_t, uint32_t> regions;
    int32_t number = 0;
    int64_t deltaBytes = 0; // the deltas' sizes, summed at commit
};

struct StoreRecord {
    std::deque<TxnRecord> history; // front: newest, the open one while inTransaction
    std::deque<TxnRecord> redo;    // front: most recently undone
    std::deque<TxnRecord> archive; // flushed, kept only to be released
    bool inTransaction = false;
    StoreId id = 0;
    uintptr_t heapHeader = 0; // 0: none yet
    // Regions obtained by the open transaction: start -> size. Their before
    // image is known, zeros, so they stay writable until commit, which
    // records their written pages against the zero page and closes them.
    std::map<uintptr_t, uint32_t> fresh;
    // Grows whenever the store's pages are set back or forward other than
    // by writes: cancel, undo, redo, release.
    uint32_t rewinds = 0;
    // The number of a record whose pages a refused protection change may
    // have left writable outside a transaction, or 0. They are made
    // read-only again before the store's next begin, undo or redo.
    int32_t unsealed = 0;
};

// Frees the page deltas of a committed record (not the before images of an
// open one).
void FreeDeltas(const TxnRecord& record);

std::map<StoreId, StoreRecord>& StoreTable();
StoreRecord* FindStore(StoreId id);
// Removes the store from StoreTable; stores leave it only this way.
void EraseStore(StoreId id);
// The store that owns the page of address, through the PageRegistry.
StoreRecord* FindStoreOwning(const void* address);

// Records a region obtained inside the open transaction: every page in the
// PageRegistry, the region in the open record's regions and among the
// store's fresh regions. Raises std::bad_alloc, having recorded nothing,
// when a table cannot grow or the region lies outside the range that holds
// every store region (vm.h).
void RegisterRegion(StoreRecord& store, uintptr_t start, uint32_t size);

// Gives a region back to the system and drops its PageRegistry entries.
void ReleaseRegion(uintptr_t start, uint32_t size);

// Hands a region of a discarded transaction to the reclaimer that the heap
// installed (engine/region.h), if it has.
void ReclaimRegion(StoreId store, uintptr_t start, uint32_t size);

// Whether every page after the registered page `from` up to `to` lies in
// from's region.
bool InOneRegion(uintptr_t from, uintptr_t to);

int32_t NextTxnNumber();

// Number of PageRegistry entries that name the store.
size_t RegisteredPages(StoreId id);
