#include "tests/engine/platform_probe.h"

#include "platform/os/snapshot.h"
#include "platform/os/vm.h"

// The linker sends the engine's calls here (--wrap of the mangled names).
extern "C" {
void* __real__Z12VirtualAllocPvmjj(void*, SIZE_T, DWORD, DWORD);
BOOL __real__Z11VirtualFreePvmj(void*, SIZE_T, DWORD);
BOOL __real__Z14VirtualProtectPvmjPj(void*, SIZE_T, DWORD, DWORD*);
const void* __real__Z12SnapshotPagePKv(const void*);
}

namespace {

std::map<uintptr_t, size_t> s_live;
int s_stray = 0;
int s_protects = 0;
// Successful calls still allowed before a refusal, per kind; -1: none due.
int s_countdown[3] = {-1, -1, -1};

bool Refused(PlatformCall call) {
    int& left = s_countdown[int(call)];
    if (left < 0)
        return false;
    return left-- == 0;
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
    if (s_live.erase(reinterpret_cast<uintptr_t>(address)) == 0)
        ++s_stray;
    return __real__Z11VirtualFreePvmj(address, size, type);
}

BOOL __wrap__Z14VirtualProtectPvmjPj(void* address, SIZE_T size, DWORD protect, DWORD* old) {
    ++s_protects;
    if (Refused(PlatformCall::VirtualProtect))
        return FALSE;
    return __real__Z14VirtualProtectPvmjPj(address, size, protect, old);
}

const void* __wrap__Z12SnapshotPagePKv(const void* page) {
    if (Refused(PlatformCall::SnapshotPage))
        return nullptr;
    return __real__Z12SnapshotPagePKv(page);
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

void Refuse(PlatformCall call, int after) {
    s_countdown[int(call)] = after;
}

void RefuseNothing() {
    for (int& left : s_countdown)
        left = -1;
}
