// The write-fault filter: the first write of a transaction to a store page
// keeps the page's before image and opens the page for writing.
#include "engine/internal/store_table.h"
#include "platform/os/snapshot.h"
#include "platform/os/vm.h"

namespace {

// The access kind of an access violation that wrote (0 reads, 8 executes).
constexpr uintptr_t kWriteAccess = 1;

// Records the before image of page in the open transaction, unless it has
// one already; false when no image can be had.
bool Capture(StoreRecord& store, uintptr_t page) {
    auto& pages = store.history.front().pages;
    // The page faults again when a protection change was refused after its
    // image was taken, or when a commit that failed closed it again. Either
    // way the first image is the one from before the transaction.
    if (pages.count(page))
        return true;
    // The snapshot arrives read-only, so a stray write to it faults like any
    // write to memory that no store owns.
    const void* before = SnapshotPage(reinterpret_cast<const void*>(page));
    if (!before)
        return false;
    try {
        pages.emplace(page, before);
    } catch (...) {
        SnapshotRelease(before);
        return false;
    }
    return true;
}

} // namespace

int TxnFaultFilter(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    // Only writes are the filter's. Store pages are always readable, and code
    // run from one faults for a reason that opening the page for writing
    // would not remove.
    if (record->ExceptionInformation[0] != kWriteAccess)
        return EXCEPTION_CONTINUE_SEARCH;
    const uintptr_t page = PageOf(record->ExceptionInformation[1]);
    StoreRecord* store = FindStoreOwning(reinterpret_cast<const void*>(page));
    // Writes outside a transaction are never captured: the fault goes on to
    // the program's next handler.
    if (!store || !store->inTransaction || !Capture(*store, page))
        return EXCEPTION_CONTINUE_SEARCH;
    DWORD old;
    if (!VirtualProtect(reinterpret_cast<void*>(page), kPageSize, PAGE_READWRITE, &old))
        return EXCEPTION_CONTINUE_SEARCH;
    return EXCEPTION_CONTINUE_EXECUTION;
}
