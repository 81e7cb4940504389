// StoreTable, PageRegistry and the two counters: plain process-wide state,
// reached by the fault filter without arguments of its own.
#include "engine/internal/store_table.h"

#include "platform/os/vm.h"

namespace {

struct Tables {
    std::map<StoreId, StoreRecord> stores;
    std::map<uintptr_t, StoreId> pages;    // page address -> owning store
    std::map<uintptr_t, uint32_t> regions; // start -> size, of every store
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

// Built on first use, so that other objects' constructors may create stores.
Tables& TheTables() {
    static Tables tables;
    return tables;
}

} // namespace

void FreeDeltas(const TxnRecord& record) {
    for (const auto& [page, delta] : record.pages)
        delete[] static_cast<const uint8_t*>(delta);
}

StoreRecord* FindStore(StoreId id) {
    auto& stores = TheTables().stores;
    auto it = stores.find(id);
    return it == stores.end() ? nullptr : &it->second;
}

StoreRecord* FindStoreOwning(const void* address) {
    auto& pages = TheTables().pages;
    auto it = pages.find(PageOf(reinterpret_cast<uintptr_t>(address)));
    return it == pages.end() ? nullptr : FindStore(it->second);
}

namespace {

void ForgetRegion(uintptr_t start, uint32_t size) {
    auto& pages = TheTables().pages;
    pages.erase(pages.lower_bound(start), pages.lower_bound(start + size));
    TheTables().regions.erase(start);
}

} // namespace

void RegisterRegion(StoreRecord& store, uintptr_t start, uint32_t size) {
    auto& regions = store.history.front().regions;
    try {
        regions.emplace(start, size);
        TheTables().regions.emplace(start, size);
        auto& pages = TheTables().pages;
        for (uintptr_t offset = 0; offset < size; offset += kPageSize)
            pages.emplace_hint(pages.end(), start + offset, store.id);
    } catch (...) {
        regions.erase(start);
        ForgetRegion(start, size);
        throw;
    }
}

void ReleaseRegion(uintptr_t start, uint32_t size) {
    // A region that cannot be given back is lost to the store either way.
    VirtualFree(reinterpret_cast<void*>(start), 0, MEM_RELEASE);
    ForgetRegion(start, size);
}

uintptr_t NextRegionStart(uintptr_t after) {
    const auto& regions = TheTables().regions;
    auto it = regions.upper_bound(after);
    return it == regions.end() ? UINTPTR_MAX : it->first;
}

int32_t NextTxnNumber() {
    return ++TheTables().txnCounter;
}

size_t RegisteredPages(StoreId id) {
    size_t n = 0;
    for (const auto& [page, owner] : TheTables().pages)
        n += owner == id;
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
