// The region service that the heap sits on.
#include "engine/region.h"

#include "engine/internal/store_table.h"
#include "platform/os/vm.h"

namespace {

RegionReclaimer s_reclaimer = nullptr;

} // namespace

void* RegionObtain(StoreId id, uint32_t size) {
    StoreRecord* store = FindStore(id);
    // RegisterRegion records into history.front(), which is the open record only while a
    // transaction is open.
    if (!store || !store->inTransaction)
        return nullptr;
    void* region = VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    if (!region)
        return nullptr;
    try {
        RegisterRegion(*store, reinterpret_cast<uintptr_t>(region), size);
    } catch (...) {
        // After a failed registration no record lists the region, so nothing else would give it
        // back.
        VirtualFree(region, 0, MEM_RELEASE);
        throw;
    }
    return region;
}

StoreId RegionOwner(const void* address) {
    const StoreRecord* store = FindStoreOwning(address);
    // 0 can stand for no owner because TxnCreateStore counts ids up from 1.
    return store ? store->id : 0;
}

uintptr_t StoreHeapHeader(StoreId id) {
    const StoreRecord* store = FindStore(id);
    return store ? store->heapHeader : 0;
}

void SetStoreHeapHeader(StoreId id, uintptr_t header) {
    FindStore(id)->heapHeader = header;
}

uint32_t StoreRewinds(StoreId id) {
    const StoreRecord* store = FindStore(id);
    return store ? store->rewinds : 0;
}

void RegionSetReclaimer(RegionReclaimer reclaimer) {
    s_reclaimer = reclaimer;
}

void ReclaimRegion(StoreId store, uintptr_t start, uint32_t size) {
    // With no reclaimer the region is not lost: DiscardRedo then merges it into the open record,
    // which answers for its release.
    if (s_reclaimer)
        s_reclaimer(store, start, size);
}
