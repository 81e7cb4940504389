// What a transaction costs per page: capturing the first write, committing
// and undoing, each against the bare fault that capture cannot avoid; on the
// way of keeping pages read-only that the programs get, and on mprotect.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench/common/fault_floor.h"
#include "bench/engine/figures.h"
#include "engine/txn.h"
#include "platform/os/seh.h"

namespace {

// Neighbouring pages a transaction writes; the capture benchmark also runs
// a transaction of kManyPages, more than the snapshot pool keeps ready.
constexpr int kPages = 64;
constexpr int kManyPages = 512;
constexpr uintptr_t kPage = 4096;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void Touch(uint8_t* pages, uint8_t value, int count = kPages) {
    for (int k = 0; k < count; ++k)
        *reinterpret_cast<volatile uint8_t*>(pages + k * kPage + 64) = value;
}

void BM_FaultFloor(benchmark::State& state, VirtualProtection way) {
    FaultFloorPages pages(1, way);
    double seconds = 0;
    for (auto _ : state) {
        const double s = pages.FaultAll();
        state.SetIterationTime(s);
        seconds += s;
    }
    g_floorNsPerPage[int(way)] = seconds * 1e9 / (double(state.iterations()) * kPages);
    ReportPerPage(state, g_floorNsPerPage[int(way)], way);
}

// Runs body with the store's pages (count neighbouring ones, committed and
// read-only, kept so the given way) under a guard whose filter is
// TxnFaultFilter, as the programs do.
template <class Body> void WithStorePages(VirtualProtection way, Body&& body, int count = kPages) {
    const VirtualProtection inUse = VirtualProtectionInUse();
    VirtualChooseProtection(way);
    SehGuard(
        [&] {
            const StoreId store = TxnCreateStore(24);
            (void)TxnBegin(store);
            uint8_t* block = static_cast<uint8_t*>(TxnAlloc(count * kPage, store));
            (void)TxnCommit(store);
            (void)TxnFlushHistory(store);
            // The block starts 4 bytes into its segment, so its k-th page is
            // the segment's k-th.
            uint8_t* pages =
                reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(block) & ~(kPage - 1));
            body(store, pages);
            (void)TxnDestroyStore(store);
        },
        [](EXCEPTION_POINTERS* info) { return TxnFaultFilter(info); });
    VirtualChooseProtection(inUse);
}

// Transactions one after the other that each write count pages; with more
// pages than the pool keeps ready, every transaction takes slots whose
// memory went back to the system when the one before ended.
void BM_CapturePerPage(benchmark::State& state, VirtualProtection way, int count) {
    double seconds = 0;
    WithStorePages(
        way,
        [&](StoreId store, uint8_t* pages) {
            for (auto _ : state) {
                (void)TxnBegin(store);
                const auto start = Clock::now();
                Touch(pages, 1, count);
                const double s = Seconds(start);
                state.SetIterationTime(s);
                seconds += s;
                (void)TxnCancel(store);
            }
        },
        count);
    ReportPerPage(state, seconds * 1e9 / (double(state.iterations()) * count), way);
}

void BM_CommitPerPage(benchmark::State& state, VirtualProtection way) {
    double seconds = 0;
    WithStorePages(way, [&](StoreId store, uint8_t* pages) {
        uint8_t value = 0;
        for (auto _ : state) {
            (void)TxnBegin(store);
            Touch(pages, ++value);
            const auto start = Clock::now();
            (void)TxnCommit(store);
            const double s = Seconds(start);
            state.SetIterationTime(s);
            seconds += s;
            // Keeps the redo list empty, so commit has nothing to discard.
            (void)TxnFlushHistory(store);
        }
    });
    ReportPerPage(state, seconds * 1e9 / (double(state.iterations()) * kPages), way);
}

// Undo and redo do the same work: apply each page's delta.
void BM_UndoPerPage(benchmark::State& state, VirtualProtection way) {
    double seconds = 0;
    WithStorePages(way, [&](StoreId store, uint8_t* pages) {
        (void)TxnBegin(store);
        Touch(pages, 1);
        (void)TxnCommit(store);
        for (auto _ : state) {
            const auto start = Clock::now();
            (void)TxnUndo(store);
            (void)TxnRedo(store);
            const double s = Seconds(start) / 2;
            state.SetIterationTime(s);
            seconds += s;
        }
    });
    ReportPerPage(state, seconds * 1e9 / (double(state.iterations()) * kPages), way);
}

} // namespace

void RegisterCaptureBenchmarks() {
    for (VirtualProtection way : WaysToMeasure()) {
        const std::string suffix = WaySuffix(way);
        // The floor first: the others report their ratio to it.
        benchmark::RegisterBenchmark(("FaultFloor" + suffix).c_str(), BM_FaultFloor, way)
            ->UseManualTime();
        for (int count : {kPages, kManyPages})
            benchmark::RegisterBenchmark(
                ("CapturePerPage/" + std::to_string(count) + suffix).c_str(), BM_CapturePerPage,
                way, count)
                ->UseManualTime();
        benchmark::RegisterBenchmark(("CommitPerPage/64" + suffix).c_str(), BM_CommitPerPage, way)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("UndoPerPage/64" + suffix).c_str(), BM_UndoPerPage, way)
            ->UseManualTime();
    }
}
