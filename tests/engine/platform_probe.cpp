/*
 * Counts the engine's calls into the platform layer and fails chosen ones, so that tests can check
 * what the engine does with regions, page protection and snapshots. The linker turns a call into
 * its __wrap_ function; four of the five ask Refused first, which steps two countdowns, and then
 * forward to the __real_ function, while the release of a snapshot cannot be refused. The state is
 * shared by the whole test program: the counters are not reset between tests, and a countdown
 * stays armed until it fires, is set again or is cleared by RefuseNothing.
 */
#include "tests/engine/platform_probe.h"

#include "platform/os/snapshot.h"
#include "platform/os/vm.h"

// The linker sends the engine's calls here (--wrap of the mangled names).
extern "C" {
void* __real__Z12VirtualAllocPvmjj(void*, SIZE_T, DWORD, DWORD);
BOOL __real__Z11VirtualFreePvmj(void*, SIZE_T, DWORD);
BOOL __real__Z14VirtualProtectPvmjPj(void*, SIZE_T, DWORD, DWORD*);
const void* __real__Z12SnapshotPagePKv(const void*);
void __real__Z15SnapshotReleasePKv(const void*);
}

namespace {

std::map<uintptr_t, size_t> s_live;
int s_stray = 0;
int s_protects = 0;
// Plain counts: SnapshotPage runs inside the fault filter, where nothing
// may allocate.
int s_images = 0;
// Successful calls still allowed before a refusal, per kind and of any
// kind; -1: none due.
int s_countdown[4] = {-1, -1, -1, -1};
int s_anyCountdown = -1;
bool s_fired = false;

// With left at 2 the calls see 2, 1 and 0: the third returns true and leaves -1, which disarms the
// countdown, so one arming refuses one call.
bool CountDown(int& left) {
    if (left < 0)
        return false;
    return left-- == 0;
}

bool Refused(PlatformCall call) {
    // Both count every call, so that each refusal lands where it was aimed.
    const bool ofKind = CountDown(s_countdown[int(call)]);
    const bool any = CountDown(s_anyCountdown);
    s_fired = s_fired || any;
    return ofKind || any;
}

} // namespace

extern "C" {

void* __wrap__Z12VirtualAllocPvmjj(void* address, SIZE_T size, DWORD type, DWORD protect) {
    if (Refused(PlatformCall::VirtualAlloc))
        return nullptr;
    void* region = __real__Z12VirtualAllocPvmjj(address, size, type, protect);
    if (region)
        s_live[reinterpret_cast<uintptr_t>(region)] = size;
    return region;
}

BOOL __wrap__Z11VirtualFreePvmj(void* address, SIZE_T size, DWORD type) {
    // A refused release returns before the bookkeeping, so the region still counts as live.
    if (Refused(PlatformCall::VirtualFree))
        return FALSE;
    if (s_live.erase(reinterpret_cast<uintptr_t>(address)) == 0)
        ++s_stray;
    return __real__Z11VirtualFreePvmj(address, size, type);
}

BOOL __wrap__Z14VirtualProtectPvmjPj(void* address, SIZE_T size, DWORD protect, DWORD* old) {
    // Counted before the refusal, so a refused change is included.
    ++s_protects;
    if (Refused(PlatformCall::VirtualProtect))
        return FALSE;
    return __real__Z14VirtualProtectPvmjPj(address, size, protect, old);
}

const void* __wrap__Z12SnapshotPagePKv(const void* page) {
    if (Refused(PlatformCall::SnapshotPage))
        return nullptr;
    const void* snapshot = __real__Z12SnapshotPagePKv(page);
    s_images += snapshot != nullptr;
    return snapshot;
}

void __wrap__Z15SnapshotReleasePKv(const void* snapshot) {
    s_images -= snapshot != nullptr;
    __real__Z15SnapshotReleasePKv(snapshot);
}
}

const std::map<uintptr_t, size_t>& LiveRegions() {
    return s_live;
}
int StrayReleases() {
    return s_stray;
}
int ProtectCalls() {
    return s_protects;
}
int LiveImages() {
    return s_images;
}

void Refuse(PlatformCall call, int after) {
    s_countdown[int(call)] = after;
}

void RefuseAnyCall(int after) {
    s_anyCountdown = after;
    s_fired = false;
}

bool RefusalFired() {
    return s_fired;
}

// s_fired is left as it is, so RefusalFired can still be asked after disarming.
void RefuseNothing() {
    for (int& left : s_countdown)
        left = -1;
    s_anyCountdown = -1;
}
