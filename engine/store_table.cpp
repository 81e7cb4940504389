// StoreTable, PageRegistry and the two counters: plain process-wide state,
// reached by the fault filter without arguments of its own.
#include "engine/internal/store_table.h"

#include <algorithm>
#include <new>

#include "platform/os/vm.h"

namespace {

constexpr uint64_t kRangeBytes = uint64_t{1} << 32;
constexpr size_t kRangePages = kRangeBytes / kPageSize;
// Marks the entry of a region's first page: protection runs stop there.
constexpr uint32_t kRegionStart = 0x80000000u;

struct Tables {
    std::map<StoreId, StoreRecord> stores;
    int32_t txnCounter = 0;
    int32_t storeCounter = 0;
    // The store found last: most lookups in a row are for the same one.
    StoreId lastId = 0;
    StoreRecord* last = nullptr;
};

// Built on first use, so that other objects' constructors may create stores.
Tables& TheTables() {
    static Tables tables;
    return tables;
}

// The PageRegistry, flat: the owning store's id for every page of the range
// that holds all store regions (vm.h), 0 for none; kRegionStart is added on
// each region's first page. A lookup is an index, which the fault filter and
// every address-based heap call make; only the pages of live regions are
// ever touched, so the table costs memory only where stores have it.
uint32_t s_owner[kRangePages];

uintptr_t RangeStart() {
    static const uintptr_t base = VirtualRangeBase();
    return base;
}

// The page's entry, or null outside the range.
uint32_t* OwnerEntry(uintptr_t page) {
    const uintptr_t base = RangeStart();
    if (base == 0 || page < base || page - base >= kRangeBytes)
        return nullptr;
    return &s_owner[(page - base) / kPageSize];
}

StoreId OwnerOf(uintptr_t page) {
    const uint32_t* entry = OwnerEntry(page);
    return entry ? StoreId(*entry & ~kRegionStart) : 0;
}

} // namespace

StoreRecord* FindStore(StoreId id) {
    Tables& tables = TheTables();
    if (id == tables.lastId && id != 0)
        return tables.last;
    auto it = tables.stores.find(id);
    if (it == tables.stores.end())
        return nullptr;
    tables.lastId = id;
    tables.last = &it->second;
    return tables.last;
}

void EraseStore(StoreId id) {
    Tables& tables = TheTables();
    if (id == tables.lastId) {
        tables.lastId = 0;
        tables.last = nullptr;
    }
    tables.stores.erase(id);
}

StoreRecord* FindStoreOwning(const void* address) {
    const StoreId id = OwnerOf(PageOf(reinterpret_cast<uintptr_t>(address)));
    return id == 0 ? nullptr : FindStore(id);
}

void RegisterRegion(StoreRecord& store, uintptr_t start, uint32_t size) {
    // Regions come from the reserved range; one outside it could not be
    // found again, which is as bad as a table that cannot grow.
    if (size == 0 || !OwnerEntry(start) || !OwnerEntry(start + size - 1))
        throw std::bad_alloc();
    auto& regions = store.history.front().regions;
    regions.emplace(start, size);
    try {
        store.fresh.emplace(start, size);
    } catch (...) {
        regions.erase(start);
        throw;
    }
    uint32_t* entry = OwnerEntry(start);
    for (uint32_t offset = 0; offset < size; offset += kPageSize)
        *entry++ = uint32_t(store.id);
    *OwnerEntry(start) |= kRegionStart;
}

void ReleaseRegion(uintptr_t start, uint32_t size) {
    // A region that cannot be given back is lost to the store either way.
    VirtualFree(reinterpret_cast<void*>(start), 0, MEM_RELEASE);
    if (uint32_t* entry = OwnerEntry(start))
        std::fill(entry, entry + size / kPageSize, 0u);
}

const void* ZeroImage() {
    alignas(4096) static const uint8_t zeros[kPageSize] = {};
    return zeros;
}

bool IsRegionStart(uintptr_t page) {
    const uint32_t* entry = OwnerEntry(page);
    return entry && (*entry & kRegionStart);
}

int32_t NextTxnNumber() {
    return ++TheTables().txnCounter;
}

size_t RegisteredPages(StoreId id) {
    size_t n = 0;
    for (uint32_t entry : s_owner)
        n += StoreId(entry & ~kRegionStart) == id;
    return n;
}

std::map<StoreId, StoreRecord>& StoreTable() {
    return TheTables().stores;
}

StoreId TxnCreateStore(uint32_t) {
    // The initial size is not used: a store owns no memory until its first
    // allocation.
    const StoreId id = ++TheTables().storeCounter;
    StoreRecord& store = TheTables().stores[id];
    store.id = id;
    return id;
}
