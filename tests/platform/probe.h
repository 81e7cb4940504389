// Small helpers of the platform tests: a region that frees itself and a probe
// that tells whether an access faults.
#pragma once

#include "platform/os/seh.h"
#include "platform/os/snapshot.h"
#include "platform/os/vm.h"

struct Region {
    explicit Region(SIZE_T size, DWORD protect = PAGE_READWRITE)
        : bytes(static_cast<char*>(VirtualAlloc(nullptr, size, MEM_COMMIT, protect))) {}
    ~Region() {
        if (bytes)
            VirtualFree(bytes, 0, MEM_RELEASE);
    }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    char* bytes;
};

// The access kind an access violation reported for the access, or -1 when
// the access ran.
inline int FaultKind(const volatile char* at, bool write) {
    int kind = -1;
    SehGuard(
        [&] {
            if (write)
                *const_cast<volatile char*>(at) = 1;
            else
                (void)*at;
        },
        [&](EXCEPTION_POINTERS* info) {
            const EXCEPTION_RECORD* r = info->ExceptionRecord;
            if (r->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
                return EXCEPTION_CONTINUE_SEARCH;
            kind = static_cast<int>(r->ExceptionInformation[0]);
            return EXCEPTION_EXECUTE_HANDLER;
        });
    return kind;
}
