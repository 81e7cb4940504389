// The kernel's share of every captured page: a fault whose handler only
// makes the page writable, in either of the two ways regions are kept
// read-only (platform/os/vm.h). No transaction can capture a page for less.
#pragma once

#include <fcntl.h>
#include <linux/userfaultfd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/vm.h"

// The ways to measure in one run: the one the programs get, then mprotect
// when that is another.
inline std::vector<VirtualProtection> WaysToMeasure() {
    const VirtualProtection inUse = VirtualProtectionInUse();
    if (inUse == VirtualProtection::Mprotect)
        return {inUse};
    return {inUse, VirtualProtection::Mprotect};
}

// What benchmark names of that way end with: nothing for the way in use.
inline std::string WaySuffix(VirtualProtection way) {
    return way == VirtualProtectionInUse() ? "" : "/mprotect";
}

// 64 read-only pages, stride pages apart, with a handler that opens the
// page it faulted on, for as long as the object lives: a SIGSEGV handler
// and mprotect, or a SIGBUS handler and a userfaultfd write-protect ioctl.
class FaultFloorPages {
public:
    static constexpr int kPages = 64;

    explicit FaultFloorPages(int stride, VirtualProtection way = VirtualProtection::Mprotect)
        : m_stride(stride), m_size(size_t(kPages) * stride * kPage),
          m_signal(way == VirtualProtection::WriteProtect ? SIGBUS : SIGSEGV) {
        const bool writeProtect = m_signal == SIGBUS;
        m_memory = mmap(nullptr, m_size, writeProtect ? PROT_READ | PROT_WRITE : PROT_READ,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (writeProtect)
            EnrolForWriteProtect();
        struct sigaction action = {};
        action.sa_sigaction = writeProtect ? WriteProtectOff : OpenFaultingPage;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(m_signal, &action, &m_previous);
    }
    ~FaultFloorPages() {
        sigaction(m_signal, &m_previous, nullptr);
        munmap(m_memory, m_size);
        if (m_signal == SIGBUS) {
            close(s_descriptor);
            s_descriptor = -1;
        }
    }
    FaultFloorPages(const FaultFloorPages&) = delete;
    FaultFloorPages& operator=(const FaultFloorPages&) = delete;

    // Makes every page read-only again, then writes one byte to each; the
    // seconds the writes took.
    double FaultAll() {
        if (m_signal == SIGBUS)
            WriteProtect(reinterpret_cast<uintptr_t>(m_memory), m_size, true);
        else
            mprotect(m_memory, m_size, PROT_READ);
        auto* pages = static_cast<uint8_t*>(m_memory);
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kPages; ++k)
            *reinterpret_cast<volatile uint8_t*>(pages + size_t(k) * m_stride * kPage + 64) = 1;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    static constexpr uintptr_t kPage = 4096;

    static void OpenFaultingPage(int, siginfo_t* info, void*) {
        const uintptr_t page = reinterpret_cast<uintptr_t>(info->si_addr) & ~(kPage - 1);
        mprotect(reinterpret_cast<void*>(page), kPage, PROT_READ | PROT_WRITE);
    }

    static void WriteProtectOff(int, siginfo_t* info, void*) {
        WriteProtect(reinterpret_cast<uintptr_t>(info->si_addr) & ~(kPage - 1), kPage, false);
    }

    static void WriteProtect(uintptr_t start, size_t size, bool on) {
        uffdio_writeprotect change = {};
        change.range = {start, size};
        change.mode = on ? UFFDIO_WRITEPROTECT_MODE_WP : UFFDIO_WRITEPROTECT_MODE_DONTWAKE;
        ioctl(s_descriptor, UFFDIO_WRITEPROTECT, &change);
    }

    // As the platform layer does it: SIGBUS delivery, untouched pages too.
    void EnrolForWriteProtect() {
        s_descriptor = int(syscall(SYS_userfaultfd, O_CLOEXEC | O_NONBLOCK | UFFD_USER_MODE_ONLY));
        uffdio_api api = {};
        api.api = UFFD_API;
        api.features = UFFD_FEATURE_SIGBUS | UFFD_FEATURE_PAGEFAULT_FLAG_WP | (uint64_t{1} << 13);
        ioctl(s_descriptor, UFFDIO_API, &api);
        uffdio_register enrol = {};
        enrol.range = {reinterpret_cast<uintptr_t>(m_memory), m_size};
        enrol.mode = UFFDIO_REGISTER_MODE_WP;
        ioctl(s_descriptor, UFFDIO_REGISTER, &enrol);
    }

    static inline int s_descriptor = -1;

    int m_stride;
    size_t m_size;
    int m_signal;
    void* m_memory = nullptr;
    struct sigaction m_previous = {};
};
