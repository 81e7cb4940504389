// Begin, commit and cancel of a store's one open transaction.
#include <cstring>

#include "engine/history.h"
#include "engine/page_runs.h"
#include "engine/store_table.h"
#include "platform/os/snapshot.h"
#include "platform/os/vm.h"

namespace {

// The worst page delta is 4372 bytes; encoding writes here, one page at a
// time, so that it needs no allocation of its own.
alignas(64) uint8_t s_scratch[8192];
// The difference goes beside the before image rather than into it: the
// image stays read-only and commit changes no protection for it.
alignas(64) uint64_t s_difference[kPageSize / 8];

// Turns a page's before image into its delta and gives the image back.
const void* EncodePage(uintptr_t page, const void* before) {
    const uint64_t* now = reinterpret_cast<const uint64_t*>(page);
    const uint64_t* then = static_cast<const uint64_t*>(before);
    for (size_t k = 0; k < kPageSize / 8; ++k)
        s_difference[k] = now[k] ^ then[k];
    const int n = DeltaEncode(s_difference, s_scratch);
    uint8_t* delta = new uint8_t[n];
    std::memcpy(delta, s_scratch, n);
    SnapshotRelease(before);
    return delta;
}

// Regions obtained inside a cancelled transaction hold nothing that the
// store still refers to, so they go back to the system now; nothing else
// would ever list them again.
void ReleaseObtainedRegions(StoreRecord& store, const TxnRecord& cancelled) {
    for (const auto& [start, size] : cancelled.regions) {
        if (start == store.heapHeader)
            store.heapHeader = 0;
        ReleaseRegion(start, size);
    }
}

} // namespace

TxnResult TxnBegin(StoreId id) {
    StoreRecord* store = FindStore(id);
    if (!store)
        return {TxnErrNoStore};
    if (store->inTransaction)
        return {TxnErrInTransaction};
    store->history.emplace_front().number = NextTxnNumber();
    store->inTransaction = true;
    return {TxnOk};
}

TxnResult TxnCommit(StoreId id) {
    StoreRecord* store = FindStore(id);
    if (!store)
        return {TxnErrNoStore};
    if (!store->inTransaction)
        return {TxnErrNotInTransaction};
    DiscardRedo(*store);
    // Nothing below writes store memory, so no fault can add to pages.
    auto& pages = store->history.front().pages;
    for (auto& [page, image] : pages) {
        if (!image)
            throw TxnException("missing 'before' page");
        image = EncodePage(page, image);
    }
    if (!ProtectPageRuns(pages, PAGE_READONLY))
        throw TxnException("virtual protect failed");
    store->inTransaction = false;
    return {TxnOk};
}

TxnResult TxnCancel(StoreId id) {
    StoreRecord* store = FindStore(id);
    if (!store)
        return {TxnErrNoStore};
    if (!store->inTransaction)
        return {TxnErrNotInTransaction};
    TxnRecord& open = store->history.front();
    for (const auto& [page, before] : open.pages)
        if (!before)
            throw TxnException("missing 'backup' page");
    if (!ProtectPageRuns(open.pages, PAGE_READWRITE))
        throw TxnException("virtual protect failed in cancel backup");
    for (const auto& [page, before] : open.pages)
        std::memcpy(reinterpret_cast<void*>(page), before, kPageSize);
    if (!ProtectPageRuns(open.pages, PAGE_READONLY))
        throw TxnException("virtual protect failed in cancel backup");
    for (const auto& [page, before] : open.pages)
        SnapshotRelease(before);
    ReleaseObtainedRegions(*store, open);
    store->history.pop_front();
    store->inTransaction = false;
    return {TxnOk};
}
