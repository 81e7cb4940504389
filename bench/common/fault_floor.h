// The kernel's share of every captured page: a SIGSEGV whose handler only
// makes the page read-write. No transaction can capture a page for less.
#pragma once

#include <signal.h>
#include <sys/mman.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

// 64 read-only pages, stride pages apart, with a SIGSEGV handler that opens
// the page it faulted on, for as long as the object lives.
class FaultFloorPages {
public:
    static constexpr int kPages = 64;

    explicit FaultFloorPages(int stride)
        : m_stride(stride), m_size(size_t(kPages) * stride * kPage),
          m_memory(mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {
        struct sigaction action = {};
        action.sa_sigaction = OpenFaultingPage;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGSEGV, &action, &m_previous);
    }
    ~FaultFloorPages() {
        sigaction(SIGSEGV, &m_previous, nullptr);
        munmap(m_memory, m_size);
    }
    FaultFloorPages(const FaultFloorPages&) = delete;
    FaultFloorPages& operator=(const FaultFloorPages&) = delete;

    // Makes every page read-only again, then writes one byte to each; the
    // seconds the writes took.
    double FaultAll() {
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

    int m_stride;
    size_t m_size;
    void* m_memory;
    struct sigaction m_previous = {};
};
