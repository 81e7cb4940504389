// Protection changes for the pages of a record, one call per run of pages of
// one region rather than one per page.
#pragma once

#include <cstdint>
#include <map>

#include "platform/os/wintypes.h"

// One protection change costs several microseconds, nearly all of it for the
// call itself (the mapping split or joined, the TLB flushed); a span of up
// to this many bytes of pages between two of a record's pages costs next to
// nothing more.
inline constexpr uintptr_t kProtectionSpanGap = 32 * 4096;

// Gives every page among the keys of pages the protection, one call per run
// of neighbouring pages; false as soon as the system refuses one run.
bool ProtectPageRuns(const std::map<uintptr_t, const void*>& pages, DWORD protect);

// The same, but pages of one region a few pages apart share a call, the
// pages between them changed too; pages inside the regions of except
// (start -> size) are left out. Only for records of a store whose pages
// outside the record are all read-only and stay unwritten meanwhile (no
// transaction open, or a commit closing its pages), so that changing the
// pages between changes nothing for them.
bool ProtectPageSpans(const std::map<uintptr_t, const void*>& pages, DWORD protect,
                      const std::map<uintptr_t, uint32_t>& except = {});
