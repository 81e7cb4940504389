// Write protection by userfaultfd, for the regions of the reserved range:
// the pages stay mapped read-write and the kernel's write-protect bit keeps
// them read-only, so changing a page's protection is one ioctl that neither
// splits the mapping nor flushes more than that page. A write to a
// protected page raises SIGBUS on the writing thread (no thread reads the
// descriptor); fault.cpp makes it the same access violation as a SIGSEGV.
#pragma once

#include <cstddef>
#include <cstdint>

// Opens the process's descriptor on the first call. False when the kernel
// does not give an unprivileged process write protection with SIGBUS
// delivery (UFFD_USER_MODE_ONLY) on fresh anonymous pages, and after
// WriteProtectForget.
bool WriteProtectOpen();

// Closes the descriptor, in a child after fork: the child's mappings carry
// no enrolment (the kernel drops it, and with it every protection), and
// its copy of the descriptor would act on the parent's memory.
void WriteProtectForget();

// Enrols a fresh mapping of whole pages for write protection; its pages
// are writable until protected. False when refused.
bool WriteProtectEnrol(uintptr_t start, size_t size);

// Sets or clears the write protection of whole pages of an enrolled
// mapping. False when refused.
bool WriteProtect(uintptr_t start, size_t size, bool protect);

// For the fault handler (implemented with the page table in vm.cpp): when
// address lies in a region of the reserved range that is write-protected,
// hands the region over to mprotect, each page keeping its protection, so
// that a write to it raises SIGSEGV, and returns true. Async-signal-safe.
bool VirtualGiveUpWriteProtect(uintptr_t address);
