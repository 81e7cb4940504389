// StoreTable, PageRegistry and the two counters: plain process-wide state,
// reached by the fault filter without arguments of its own.
#include "engine/internal/store_table.h"

#include <algorithm>
#include <new>

#include "platform/os/seh.h"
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

    // A program that ends with stores left (an open transaction makes
    // TxnShutdown keep them) leaves their regions to the process's end, but
    // the deltas are the tables' own and go with them.
    ~Tables() {
        for (const auto& [id, store] : stores) {
            for (const auto* list : {&store.history, &store.redo, &store.archive}) {
                for (const TxnRecord& record : *list) {
                    if (!(store.inTransaction && &record == &store.history.front()))
                        FreeDeltas(record);
                }
            }
        }
    }
};

// The store found last: most lookups in a row are for the same one. Plain
// zero-initialised state, so that a hit needs nothing built first.
StoreId s_lastId = 0;
StoreRecord* s_last = nullptr;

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

void FreeDeltas(const TxnRecord& record) {
    for (const auto& [page, delta] : record.pages)
        delete[] static_cast<const uint8_t*>(delta);
}

StoreRecord* FindStore(StoreId id) {
    if (id == s_lastId && id != 0)
        return s_last;
    auto& stores = TheTables().stores;
    auto it = stores.find(id);
    if (it == stores.end())
        return nullptr;
    s_lastId = id;
    s_last = &it->second;
    return s_last;
}

void EraseStore(StoreId id) {
    if (id == s_lastId) {
        s_lastId = 0;
        s_last = nullptr;
    }
    TheTables().stores.erase(id);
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

bool InOneRegion(uintptr_t from, uintptr_t to) {
    for (uintptr_t page = from + kPageSize; page <= to; page += kPageSize) {
        const uint32_t* entry = OwnerEntry(page);
        if (!entry || *entry == 0 || (*entry & kRegionStart))
            return false;
    }
    return true;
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
    // From the first store on, a thread that writes store memory needs no
    // guard of its own.
    static const bool offered = (SehOfferUnguardedFaults(TxnFaultFilter), true);
    (void)offered;
    // The initial size is not used: a store owns no memory until its first
    // allocation.
    const StoreId id = ++TheTables().storeCounter;
    StoreRecord& store = TheTables().stores[id];
    store.id = id;
    return id;
}
