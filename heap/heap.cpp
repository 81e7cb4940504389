// The managed heap: first fit over an address-ordered free list, every word
// of its bookkeeping in store pages, so allocations undo with the data. It
// sits on the engine's region service and on nothing else of the engine's.
#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/region.h"
#include "heap/fit_hint.h"
#include "heap/free_tree.h"
#include "heap/heap_layout.h"

namespace {

constexpr uint64_t kSegmentGranularity = 65536;

void HeapReclaimRegion(StoreId store, uintptr_t start, uint32_t size);

// A region from the engine, registered to the store's open transaction.
void* ObtainRegion(StoreId store, uint64_t size) {
    // Regions exist only once the heap has asked for one, so this is early
    // enough for the engine to hand discarded regions back.
    static const bool reclaiming = (RegionSetReclaimer(HeapReclaimRegion), true);
    (void)reclaiming;
    void* region = size < (uint64_t(1) << 32) ? RegionObtain(store, uint32_t(size)) : nullptr;
    if (!region)
        throw TxnException("virtual alloc failed");
    return region;
}

HeapHeader* HeapEnsureHeader(StoreId store) {
    if (uintptr_t header = StoreHeapHeader(store))
        return reinterpret_cast<HeapHeader*>(header);
    // Without a header page no allocation can go on, so a refusal is the
    // same failure as a refused segment.
    HeapHeader* header = static_cast<HeapHeader*>(ObtainRegion(store, kHeaderPageSize));
    // Captured like every other write, so cancelling or undoing this
    // transaction brings the page back to zeros: again an empty heap.
    header->freeHead = 0;
    header->treeRoot = 0;
    SetStoreHeapHeader(store, reinterpret_cast<uintptr_t>(header));
    return header;
}

// A new segment for a request of n bytes, as one chunk in no list.
FreeChunk* HeapNewSegment(StoreId store, uint32_t n) {
    uint64_t size = (n / kSegmentGranularity + 1) * kSegmentGranularity;
    // Below 3 bytes short of a boundary the chunk (size - 4) would still be
    // smaller than n and the caller would write past its block.
    if (n % kSegmentGranularity >= kSegmentGranularity - 3)
        size += kSegmentGranularity;
    FreeChunk* chunk = static_cast<FreeChunk*>(ObtainRegion(store, size));
    std::memset(chunk, 0, sizeof(FreeChunk));
    chunk->size = uint32_t(size - 4);
    return chunk;
}

// Cuts a block of n bytes from the high end of c, so c keeps its address.
FreeChunk* HeapSplit(FreeChunk* c, uint32_t n) {
    FreeChunk* block = reinterpret_cast<FreeChunk*>(reinterpret_cast<uint8_t*>(c) + c->size - n);
    std::memset(block, 0, sizeof(FreeChunk));
    block->size = n;
    c->size -= n + 4;
    return block;
}

// Merges x with the chunk after it in the list when the two touch.
void MergeWithNext(HeapHeader* header, FreeChunk* x) {
    if (x->next == 0 || uint64_t(OffsetOf(x)) + 4 + x->size != x->next)
        return;
    FreeChunk* y = ChunkAt(x->next);
    HeapTreeRemove(header->treeRoot, x->next);
    x->size += y->size + 4;
    x->next = y->next;
}

void HeapInsertFree(StoreId store, HeapHeader* header, FreeChunk* c) {
    const uint32_t offset = OffsetOf(c);
    HeapFitInserted(store, offset);
    c->next = c->less = c->greater = 0;
    c->balance = 0;
    if (header->freeHead == 0) {
        header->freeHead = offset;
        HeapTreeInsert(header->treeRoot, offset);
        return;
    }
    if (offset < header->freeHead) {
        c->next = header->freeHead;
        header->freeHead = offset;
        HeapTreeInsert(header->treeRoot, offset);
        MergeWithNext(header, c);
        return;
    }
    // The tree insertion finds the chunk just below on its way down, and
    // raises before the list changes.
    FreeChunk* p = ChunkAt(HeapTreeInsert(header->treeRoot, offset));
    c->next = p->next;
    p->next = offset;
    MergeWithNext(header, c);
    MergeWithNext(header, p);
}

// Takes the first fit's chunk, which link holds, out of the list and the
// tree.
FreeChunk* Unlink(StoreId store, HeapHeader* header, uint32_t* link) {
    FreeChunk* c = ChunkAt(*link);
    HeapTreeRemove(header->treeRoot, *link);
    HeapFitTaken(store, *link, c->next);
    *link = c->next;
    c->next = c->less = c->greater = 0;
    c->balance = 0;
    return c;
}

// A chunk gives a block of n bytes from its top when it is more than twice
// as big and 40 bytes over; else the whole chunk becomes the block.
bool Splits(const FreeChunk* c, uint32_t n) {
    return c->size > 2 * uint64_t(n) + 40;
}

// A block of n bytes from a new segment's chunk, which is in no list.
FreeChunk* BlockFromSegment(StoreId store, HeapHeader* header, FreeChunk* c, uint32_t n) {
    if (!Splits(c, n))
        return c;
    FreeChunk* block = HeapSplit(c, n);
    HeapInsertFree(store, header, c);
    return block;
}

// Makes a whole region of a discarded transaction, whose pages are zeros,
// one free chunk. The header page stays out: it never enters its own list.
void HeapReclaimRegion(StoreId store, uintptr_t start, uint32_t size) {
    HeapHeader* header = HeapEnsureHeader(store);
    if (start == reinterpret_cast<uintptr_t>(header))
        return;
    FreeChunk* chunk = reinterpret_cast<FreeChunk*>(start);
    chunk->size = size - 4;
    HeapInsertFree(store, header, chunk);
}

template <class Visit> void ForEachFreeChunk(StoreId store, Visit visit) {
    const uintptr_t header = StoreHeapHeader(store);
    if (header == 0)
        return;
    for (uint32_t c = reinterpret_cast<const HeapHeader*>(header)->freeHead; c != 0;
         c = ChunkAt(c)->next)
        visit(*ChunkAt(c));
}

} // namespace

void* TxnAlloc(uint32_t size, StoreId store) {
    if (TxnOpenNumber(store) == 0)
        return nullptr;
    const uint32_t n = size < kMinBlock ? kMinBlock : size;
    HeapHeader* header = HeapEnsureHeader(store);
    if (header->freeHead == 0)
        HeapInsertFree(store, header, HeapNewSegment(store, n));
    uint32_t* link = HeapFirstFit(store, header, n);
    FreeChunk* block;
    if (*link == 0)
        block = BlockFromSegment(store, header, HeapNewSegment(store, n), n);
    else if (Splits(ChunkAt(*link), n))
        // The rest keeps its address, so it stays where it is in the list
        // and the tree: only its size word changes.
        block = HeapSplit(ChunkAt(*link), n);
    else
        block = Unlink(store, header, link);
    return reinterpret_cast<uint8_t*>(block) + 4;
}

void* TxnAllocNear(const void* near, uint32_t size) {
    const StoreId store = RegionOwner(near);
    return store ? TxnAlloc(size, store) : nullptr;
}

void TxnFree(void* block) {
    if (!block)
        return;
    const StoreId store = RegionOwner(block);
    if (!store)
        throw TxnException("attempt to deallocate unmanaged memory");
    HeapInsertFree(store, reinterpret_cast<HeapHeader*>(StoreHeapHeader(store)),
                   reinterpret_cast<FreeChunk*>(static_cast<uint8_t*>(block) - 4));
}

int32_t TxnFreeBytes(StoreId id) {
    // A store can hold more free bytes than the result type can count; the
    // count stops at its largest value rather than wrap to a negative one.
    uint64_t bytes = 0;
    ForEachFreeChunk(id, [&](const FreeChunk& c) { bytes += c.size; });
    return int32_t(std::min<uint64_t>(bytes, INT32_MAX));
}

int32_t TxnFreeChunks(StoreId id) {
    int32_t chunks = 0;
    ForEachFreeChunk(id, [&](const FreeChunk&) { ++chunks; });
    return chunks;
}
