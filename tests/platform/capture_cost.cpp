// Measures what capturing a page costs next to the bare fault it rides on:
// a write to a read-only page whose handler only opens the page, against the
// same write taken through a guard whose filter snapshots the page and opens
// it. Rounds alternate so that drift of the machine hits both alike.
#include <signal.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/os/seh.h"
#include "platform/os/vm.h"

namespace {

constexpr size_t kPages = 4096;
char* g_pages;
const void* g_snapshots[kPages];
size_t g_taken;

uintptr_t PageOf(const void* address) {
    return reinterpret_cast<uintptr_t>(address) & ~uintptr_t{4095};
}

void BareHandler(int, siginfo_t* info, void*) {
    mprotect(reinterpret_cast<void*>(PageOf(info->si_addr)), 4096, PROT_READ | PROT_WRITE);
}

int CaptureFilter(EXCEPTION_POINTERS* info, void*) {
    const EXCEPTION_RECORD* r = info->ExceptionRecord;
    if (r->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || r->ExceptionInformation[0] == 0)
        return EXCEPTION_CONTINUE_SEARCH;
    void* page = reinterpret_cast<void*>(r->ExceptionInformation[1] & ~uintptr_t{4095});
    const void* before = SnapshotPage(page);
    if (!before)
        return EXCEPTION_CONTINUE_SEARCH;
    g_snapshots[g_taken++] = before;
    return VirtualProtect(page, 4096, PAGE_READWRITE, nullptr) ? EXCEPTION_CONTINUE_EXECUTION
                                                               : EXCEPTION_CONTINUE_SEARCH;
}

void TouchAll(void*) {
    for (size_t i = 0; i < kPages; ++i)
        static_cast<volatile char*>(g_pages)[i * 4096] = 1;
}

// Nanoseconds per faulting write.
double Round(bool guarded) {
    VirtualProtect(g_pages, kPages * 4096, PAGE_READONLY, nullptr);
    auto start = std::chrono::steady_clock::now();
    if (guarded)
        SehTry(TouchAll, nullptr, CaptureFilter, nullptr);
    else
        TouchAll(nullptr);
    auto end = std::chrono::steady_clock::now();
    for (size_t i = 0; i < g_taken; ++i)
        SnapshotRelease(g_snapshots[i]);
    g_taken = 0;
    return std::chrono::duration<double, std::nano>(end - start).count() / kPages;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    g_pages = static_cast<char*>(VirtualAlloc(nullptr, kPages * 4096, MEM_COMMIT, PAGE_READWRITE));
    if (!g_pages)
        return 1;
    std::memset(g_pages, 1, kPages * 4096);
    SehTry([](void*) {}, nullptr, CaptureFilter, nullptr); // installs the guards' handler
    struct sigaction guards, bare = {};
    sigaction(SIGSEGV, nullptr, &guards);
    bare.sa_sigaction = BareHandler;
    bare.sa_flags = SA_SIGINFO;
    std::vector<double> bareTimes, captureTimes, ratios;
    for (int round = 0; round < 65; ++round) {
        sigaction(SIGSEGV, &bare, nullptr);
        double b = Round(false);
        sigaction(SIGSEGV, &guards, nullptr);
        double c = Round(true);
        if (round < 5)
            continue; // warm-up
        bareTimes.push_back(b);
        captureTimes.push_back(c);
        ratios.push_back(c / b);
    }
    std::printf("bare fault %.0f ns, capture %.0f ns, ratio %.3f (median of %zu rounds of %zu "
                "pages)\n",
                Median(bareTimes), Median(captureTimes), Median(ratios), ratios.size(), kPages);
    return 0;
}
