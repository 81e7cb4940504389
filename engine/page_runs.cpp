/*
 * Turns a record's page keys, which the map yields in address order, into protection calls over
 * runs of pages. Both public functions share one loop, which grows a run and changes it once a
 * wide gap or a region start ends it. A refusal returns at once and leaves the earlier runs
 * changed.
 */
#include "engine/internal/page_runs.h"

#include "engine/internal/store_table.h"
#include "platform/os/vm.h"

namespace {

bool Protect(uintptr_t first, uintptr_t end, DWORD protect) {
    DWORD old;
    return VirtualProtect(reinterpret_cast<void*>(first), end - first, protect, &old);
}

bool Within(const std::map<uintptr_t, uint32_t>& regions, uintptr_t page) {
    // Only the last region starting at or before page can hold it: one at 0x10000 of size 0x2000
    // holds 0x11000, not 0x12000.
    auto it = regions.upper_bound(page);
    return it != regions.begin() && page - std::prev(it)->first < std::prev(it)->second;
}

// Calls stop where a region starts: the system may refuse to change two
// regions in one call.
bool Protect(const std::map<uintptr_t, const void*>& pages, DWORD protect,
             const std::map<uintptr_t, uint32_t>& except, uintptr_t gap) {
    uintptr_t first = 0, end = 0;
    for (const auto& entry : pages) {
        const uintptr_t page = entry.first;
        if (!except.empty() && Within(except, page))
            continue;
        // With gap 0, only page == end extends the run.
        if (end != first && page - end <= gap && InOneRegion(end - kPageSize, page)) {
            end = page + kPageSize;
            continue;
        }
        if (end != first && !Protect(first, end, protect))
            return false;
        first = page;
        end = page + kPageSize;
    }
    // first == end means no page was left to change, which counts as success.
    return end == first || Protect(first, end, protect);
}

} // namespace

bool ProtectPageRuns(const std::map<uintptr_t, const void*>& pages, DWORD protect) {
    return Protect(pages, protect, {}, 0);
}

bool ProtectPageSpans(const std::map<uintptr_t, const void*>& pages, DWORD protect,
                      const std::map<uintptr_t, uint32_t>& except) {
    return Protect(pages, protect, except, kProtectionSpanGap);
}
