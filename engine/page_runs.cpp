#include "engine/internal/page_runs.h"

#include "engine/internal/store_table.h"
#include "platform/os/vm.h"

namespace {

bool Protect(uintptr_t first, uintptr_t end, DWORD protect) {
    DWORD old;
    return VirtualProtect(reinterpret_cast<void*>(first), end - first, protect, &old);
}

} // namespace

bool ProtectPageRuns(const std::map<uintptr_t, const void*>& pages, DWORD protect) {
    if (pages.empty())
        return true;
    uintptr_t first = pages.begin()->first;
    uintptr_t end = first;
    // A run stops where a region starts: the system may refuse to change two
    // regions in one call.
    for (const auto& entry : pages) {
        if (entry.first != end || (entry.first != first && IsRegionStart(entry.first))) {
            if (!Protect(first, end, protect))
                return false;
            first = entry.first;
        }
        end = entry.first + kPageSize;
    }
    return Protect(first, end, protect);
}
