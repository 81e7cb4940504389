#include "engine/internal/page_runs.h"

#include "engine/internal/store_table.h"
#include "platform/os/vm.h"

namespace {

bool Protect(uintptr_t first, uintptr_t end, DWORD protect) {
    DWORD old;
    return VirtualProtect(reinterpret_cast<void*>(first), end - first, protect, &old);
}

bool Within(const std::map<uintptr_t, uint32_t>& regions, uintptr_t page) {
    auto it = regions.upper_bound(page);
    return it != regions.begin() && page - std::prev(it)->first < std::prev(it)->second;
}

} // namespace

bool ProtectPageRuns(const std::map<uintptr_t, const void*>& pages, DWORD protect,
                     const std::map<uintptr_t, uint32_t>& except) {
    uintptr_t first = 0, end = 0;
    // A run stops where a region starts: the system may refuse to change two
    // regions in one call.
    for (const auto& entry : pages) {
        if (!except.empty() && Within(except, entry.first))
            continue;
        if (entry.first != end || IsRegionStart(entry.first)) {
            if (end != first && !Protect(first, end, protect))
                return false;
            first = entry.first;
        }
        end = entry.first + kPageSize;
    }
    return end == first || Protect(first, end, protect);
}
