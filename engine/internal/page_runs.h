// Protection changes for the pages of a record, one call per run of
// neighbouring pages of one region rather than one per page.
#pragma once

#include <cstdint>
#include <map>

#include "platform/os/wintypes.h"

// Gives every page among the keys of pages the protection, leaving out the
// pages inside the regions of except (start -> size); false as soon as the
// system refuses one run.
bool ProtectPageRuns(const std::map<uintptr_t, const void*>& pages, DWORD protect,
                     const std::map<uintptr_t, uint32_t>& except = {});
