// Begin, commit and cancel of a store's one open transaction.
#include <cstring>
#include <memory>
#include <vector>

#include "engine/internal/delta_format.h"
#include "engine/internal/history.h"
#include "engine/internal/image_reserve.h"
#include "engine/internal/page_runs.h"
#include "engine/internal/store_table.h"
#include "platform/os/snapshot.h"
#include "platform/os/vm.h"

namespace {

// The worst page delta is 4372 bytes; encoding writes here, one page at a
// time, so that it needs no allocation of its own.
alignas(64) uint8_t s_scratch[8192];

// The delta of a page against its before image, in a byte array of its
// exact size, which is added to *bytes. The difference is taken on the way
// into the encoder, so the image stays read-only and commit changes no
// protection for it.
std::unique_ptr<uint8_t[]> EncodePage(uintptr_t page, const void* before, int64_t* bytes) {
    const void* now = reinterpret_cast<const void*>(page);
    const int n = before == ZeroImage() ? DeltaEncode(now, s_scratch)
                                        : DeltaEncodeChange(now, before, s_scratch);
    *bytes += n;
    std::unique_ptr<uint8_t[]> delta(new uint8_t[n]);
    std::memcpy(delta.get(), s_scratch, n);
    return delta;
}

// Every page's delta, in the order of pages, their sizes summed in *bytes.
// The before images are left as they are, so that a commit that fails later
// leaves a transaction that can still be cancelled or committed.
std::vector<std::unique_ptr<uint8_t[]>> EncodePages(const std::map<uintptr_t, const void*>& pages,
                                                    int64_t* bytes) {
    std::vector<std::unique_ptr<uint8_t[]>> deltas;
    deltas.reserve(pages.size());
    for (const auto& [page, before] : pages) {
        if (!before)
            throw TxnException("missing 'before' page");
        deltas.push_back(EncodePage(page, before, bytes));
    }
    return deltas;
}

bool IsZeroPage(uintptr_t page) {
    const uint64_t* words = reinterpret_cast<const uint64_t*>(page);
    uint64_t any = 0;
    for (size_t k = 0; k < kPageSize / 8; ++k)
        any |= words[k];
    return any == 0;
}

// Gives the pages of the fresh regions that were written the zero page as
// before image. A page still all zeros needs no delta: undo would leave it
// as it is. Reading an untouched page maps the system's zero page, which
// costs no memory.
void RecordFreshPages(StoreRecord& store) {
    auto& pages = store.history.front().pages;
    for (const auto& [start, size] : store.fresh)
        for (uintptr_t page = start; page < start + uintptr_t{size}; page += kPageSize)
            if (!IsZeroPage(page))
                pages.emplace(page, ZeroImage());
}

// Makes every page of the transaction read-only: the fresh regions whole,
// one change each, and the captured pages in spans.
bool ClosePages(const StoreRecord& store) {
    DWORD old;
    for (const auto& [start, size] : store.fresh)
        if (!VirtualProtect(reinterpret_cast<void*>(start), size, PAGE_READONLY, &old))
            return false;
    return ProtectPageSpans(store.history.front().pages, PAGE_READONLY, store.fresh);
}

// Gives a before image back; true when it was a snapshot of the pool.
bool ReleaseImage(const void* image) {
    if (image == ZeroImage())
        return false;
    SnapshotRelease(image);
    return true;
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
    // A write to a page left writable would not be captured.
    Seal(*store, "virtual protect failed");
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
    RecordFreshPages(*store);
    auto& pages = store->history.front().pages;
    int64_t deltaBytes = 0;
    auto deltas = EncodePages(pages, &deltaBytes);
    if (!ClosePages(*store))
        throw TxnException("virtual protect failed");
    // Only now, with nothing left to fail, do the deltas take the images'
    // place.
    auto delta = deltas.begin();
    size_t snapshots = 0;
    for (auto& [page, image] : pages) {
        snapshots += ReleaseImage(image);
        image = (delta++)->release();
    }
    store->history.front().deltaBytes = deltaBytes;
    store->fresh.clear();
    store->inTransaction = false;
    TrimImagesAfterTransaction(snapshots);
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
    ++store->rewinds;
    if (!ProtectPageRuns(open.pages, PAGE_READWRITE))
        throw TxnException("virtual protect failed in cancel backup");
    for (const auto& [page, before] : open.pages)
        std::memcpy(reinterpret_cast<void*>(page), before, kPageSize);
    if (!ProtectPageRuns(open.pages, PAGE_READONLY))
        throw TxnException("virtual protect failed in cancel backup");
    size_t snapshots = 0;
    for (const auto& [page, before] : open.pages)
        snapshots += ReleaseImage(before);
    // The fresh regions are given back whole: nothing to copy into them.
    ReleaseObtainedRegions(*store, open);
    store->fresh.clear();
    store->history.pop_front();
    store->inTransaction = false;
    TrimImagesAfterTransaction(snapshots);
    return {TxnOk};
}
