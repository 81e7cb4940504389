// Undo and redo of committed transactions, the end of undone ones, flushing,
// releasing stores, and the queries behind the Undo and Redo menu texts and
// a history's costs.
#include "engine/internal/history.h"
#include "engine/internal/image_reserve.h"

#include "engine/internal/page_runs.h"
#include "platform/os/vm.h"

namespace {

void ReleaseList(std::deque<TxnRecord>& list) {
    for (const TxnRecord& record : list) {
        for (const auto& [start, size] : record.regions)
            ReleaseRegion(start, size);
        FreeDeltas(record);
    }
    list.clear();
}

void ReleaseStore(StoreRecord& store) {
    ++store.rewinds;
    ReleaseList(store.redo);
    ReleaseList(store.history);
    ReleaseList(store.archive);
    store.heapHeader = 0;
    store.unsealed = 0;
}

const TxnRecord* FindRecord(const StoreRecord& store, int32_t number) {
    for (const auto* list : {&store.history, &store.redo, &store.archive})
        for (const TxnRecord& record : *list)
            if (record.number == number)
                return &record;
    return nullptr;
}

// Looks the store up and checks that no transaction is open; 0 when it may go on.
int32_t Refusal(const StoreRecord* store) {
    if (!store)
        return TxnErrNoStore;
    return store->inTransaction ? TxnErrInTransaction : 0;
}

// Applies the front record of from and moves it to the front of to. No
// transaction is open, so the writes are not captured; the pages are opened
// and closed explicitly instead. A refused protection change raises an
// error without text and leaves the record in the list that matches the
// bytes, its pages marked for sealing.
TxnResult Replay(StoreId id, std::deque<TxnRecord> StoreRecord::*from,
                 std::deque<TxnRecord> StoreRecord::*to) {
    StoreRecord* store = FindStore(id);
    if (int32_t code = Refusal(store))
        return {code};
    auto& source = store->*from;
    auto& destination = store->*to;
    if (source.empty())
        return {TxnErrNothingToDo};
    Seal(*store, "");
    ++store->rewinds;
    // Room first, so that nothing can fail between applying the deltas and
    // moving the record.
    destination.emplace_front();
    TxnRecord& record = source.front();
    store->unsealed = record.number;
    if (!ProtectPageSpans(record.pages, PAGE_READWRITE)) {
        destination.pop_front();
        throw TxnException("");
    }
    for (const auto& [page, delta] : record.pages)
        DeltaApply(reinterpret_cast<void*>(page), delta);
    destination.front() = std::move(record);
    source.pop_front();
    if (!ProtectPageSpans(destination.front().pages, PAGE_READONLY))
        throw TxnException("");
    store->unsealed = 0;
    return {TxnOk};
}

} // namespace

void Seal(StoreRecord& store, const char* text) {
    if (store.unsealed == 0)
        return;
    if (const TxnRecord* record = FindRecord(store, store.unsealed))
        if (!ProtectPageSpans(record->pages, PAGE_READONLY))
            throw TxnException(text);
    store.unsealed = 0;
}

void DiscardRedo(StoreRecord& store) {
    // The heap's writes come first and the records' bookkeeping after them,
    // so that a fault passed on in between leaves every record as it was.
    // The regions' pages were brought back to zeros by the undo.
    for (const TxnRecord& record : store.redo)
        for (const auto& [start, size] : record.regions)
            ReclaimRegion(store.id, start, size);
    // The committing transaction answers for these regions from now on, so
    // that releasing the store gives each back exactly once.
    TxnRecord& open = store.history.front();
    for (TxnRecord& record : store.redo) {
        open.regions.merge(record.regions);
        FreeDeltas(record);
    }
    store.redo.clear();
}

TxnResult TxnUndo(StoreId id) {
    return Replay(id, &StoreRecord::history, &StoreRecord::redo);
}

TxnResult TxnRedo(StoreId id) {
    return Replay(id, &StoreRecord::redo, &StoreRecord::history);
}

TxnResult TxnFlushHistory(StoreId id) {
    StoreRecord* store = FindStore(id);
    if (int32_t code = Refusal(store))
        return {code};
    for (TxnRecord& record : store->history)
        store->archive.push_back(std::move(record));
    store->history.clear();
    return {TxnOk};
}

TxnResult TxnClearStore(StoreId id) {
    StoreRecord* store = FindStore(id);
    if (int32_t code = Refusal(store))
        return {code};
    ReleaseStore(*store);
    TrimImagesAfterStore();
    return {TxnOk};
}

TxnResult TxnDestroyStore(StoreId id) {
    const TxnResult cleared = TxnClearStore(id);
    if (!TxnSucceeded(cleared))
        return cleared;
    EraseStore(id);
    return {TxnOk};
}

TxnResult TxnShutdown() {
    for (const auto& [id, store] : StoreTable())
        if (store.inTransaction)
            return {TxnErrInTransaction};
    for (auto& [id, store] : StoreTable())
        ReleaseStore(store);
    TrimAllImages();
    return {TxnOk};
}

int32_t TxnUndoNumber(StoreId id) {
    const StoreRecord* store = FindStore(id);
    return store && !store->history.empty() ? store->history.front().number : 0;
}

int32_t TxnRedoNumber(StoreId id) {
    const StoreRecord* store = FindStore(id);
    return store && !store->redo.empty() ? store->redo.front().number : 0;
}

int32_t TxnOpenNumber(StoreId id) {
    const StoreRecord* store = FindStore(id);
    return store && store->inTransaction ? store->history.front().number : 0;
}

TxnResult TxnStepCost(StoreId id, TxnList list, uint32_t back, TxnCost* cost) {
    const StoreRecord* store = FindStore(id);
    if (!store)
        return {TxnErrNoStore};
    const bool undo = list == TxnList::Undo;
    const auto& records = undo ? store->history : store->redo;
    // The open transaction sits at the front of the history.
    const size_t index = size_t{back} + (undo && store->inTransaction);
    if (index >= records.size())
        return {TxnErrNothingToDo};
    const TxnRecord& record = records[index];
    *cost = {static_cast<int32_t>(record.pages.size()), record.deltaBytes};
    return {TxnOk};
}
