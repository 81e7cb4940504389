// The kernel's share of every captured page: a SIGSEGV whose handler only
// makes the page read-write. No transaction can capture a page for less.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/mman.h>

#include <cstdint>
#include <utility>

#include "bench/stress/figures.h"

namespace {

constexpr int kPages = 64;
constexpr uintptr_t kPage = 4096;

void OpenFaultingPage(int, siginfo_t* info, void*) {
    const uintptr_t page = reinterpret_cast<uintptr_t>(info->si_addr) & ~(kPage - 1);
    mprotect(reinterpret_cast<void*>(page), kPage, PROT_READ | PROT_WRITE);
}

// Faults on 64 pages stride pages apart. Neighbouring pages (stride 1) are
// the cheapest case: each opened page joins the open mapping before it. Apart
// (stride 2), every change splits a mapping in three, as the scattered pages
// of a one-shape step do.
void BM_FaultFloor(benchmark::State& state, int stride) {
    const size_t size = kPages * stride * kPage;
    void* memory = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    auto* pages = static_cast<uint8_t*>(memory);
    struct sigaction action = {}, previous;
    action.sa_sigaction = OpenFaultingPage;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previous);
    double seconds = 0;
    for (auto _ : state) {
        mprotect(memory, size, PROT_READ);
        const double s = Timed([&] {
            for (int k = 0; k < kPages; ++k)
                *reinterpret_cast<volatile uint8_t*>(pages + k * stride * kPage + 64) = 1;
        });
        state.SetIterationTime(s);
        seconds += s;
    }
    sigaction(SIGSEGV, &previous, nullptr);
    munmap(memory, size);
    state.counters["ns_per_page"] = seconds * 1e9 / (double(state.iterations()) * kPages);
}

} // namespace

void RegisterFloorBenchmark() {
    for (const auto& [name, stride] :
         {std::pair{"FaultFloor/neighbouring", 1}, std::pair{"FaultFloor/apart", 2}})
        Manual(benchmark::RegisterBenchmark(name, [stride](benchmark::State& state) {
            BM_FaultFloor(state, stride);
        }))->Unit(benchmark::kMicrosecond);
}
