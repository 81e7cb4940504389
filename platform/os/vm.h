// Virtual memory under the Windows names the engine is written against.
// Failures are reported through results, never thrown.
#pragma once

#include <cstdint>

#include "platform/os/wintypes.h"

inline constexpr DWORD MEM_COMMIT = 0x00001000;
inline constexpr DWORD MEM_RELEASE = 0x00008000;

inline constexpr DWORD PAGE_NOACCESS = 0x01;
inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;

// A new zero-filled, committed, page-aligned region with the given protection.
// Every region lies inside one process-wide reserved range of 4 GiB (see
// VirtualRangeBase), so that an address in it fits a 32-bit offset. The
// system chooses the address (address must be null); the size is rounded up
// to whole pages. Returns null when refused or when the range is used up;
// released space is handed out again.
void* VirtualAlloc(void* address, SIZE_T size, DWORD allocationType, DWORD protect);

// Changes the protection of the pages that [address, address + size) touches.
// Inside the reserved range every such page must belong to one and the same
// region (a run across two regions is refused, as Windows refuses it), and
// *oldProtect (when given) receives the first page's earlier protection;
// elsewhere the change is the system's alone and *oldProtect is 0.
BOOL VirtualProtect(void* address, SIZE_T size, DWORD newProtect, DWORD* oldProtect);

// Gives back a whole region from VirtualAlloc (size 0, MEM_RELEASE); its
// pages are dropped at once. FALSE for anything else.
BOOL VirtualFree(void* address, SIZE_T size, DWORD freeType);

// Start of the reserved range. Offset 0 is never handed out, so 0 can mean none.
uintptr_t VirtualRangeBase();

// How the read-only pages of a region are kept from being written. Either
// way a write to one is an access violation with a write access kind for
// the guards (seh.h), and a fault that every guard passes on reaches the
// earlier disposition as the SIGSEGV of a read-only page.
enum class VirtualProtection {
    // The mapping's protection (mprotect); a write raises SIGSEGV.
    Mprotect,
    // userfaultfd write protection over a read-write mapping; a write
    // raises SIGBUS on the writing thread. A forked child's regions go over
    // to Mprotect, since the kernel does not carry the protection over.
    WriteProtect,
};

// The way regions allocated from now on get, chosen on first use:
// WriteProtect where the kernel gives it to an unprivileged process
// (UFFD_USER_MODE_ONLY, SIGBUS delivery, protection of untouched pages),
// unless the environment variable QUILLO_CAPTURE is "mprotect"; otherwise
// Mprotect. A region keeps the way it was allocated with until a fault on
// it that every guard passes on, or a fork, hands it over to Mprotect; one
// whose enrolment the kernel refuses is on Mprotect from the start.
VirtualProtection VirtualProtectionInUse();

// Sets the way for regions allocated from now on, so that both can be
// compared in one process. False, changing nothing, when WriteProtect is
// asked for and the kernel does not offer it.
bool VirtualChooseProtection(VirtualProtection way);
