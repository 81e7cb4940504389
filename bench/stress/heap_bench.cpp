// The store heap's calls against malloc's, in the pattern one generated shape
// allocates: its shape node, a point node, a one-entry point-id list, a
// second point node, and a two-entry list that replaces the first. The store
// heap runs inside an open transaction whose pages are all captured already,
// so no fault is timed: what is left is the heap's own work (first fit,
// split, free-tree updates) and the page-registry lookup of TxnAllocNear.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/stress/figures.h"
#include "bench/stress/offscreen_program.h"
#include "drawing/drawing_root.h"
#include "engine/txn.h"

namespace {

constexpr uint32_t kShapeNode = kMapNodeLinks + sizeof(ShapeMap::value_type);
constexpr uint32_t kPointNode = kMapNodeLinks + sizeof(PointMap::value_type);
constexpr int kCallsPerShape = 6; // five allocations and a release

// The calls of 1000 shapes, and their undoing in reverse order.
template <class Alloc, class Free> struct ShapeBlocks {
    Alloc alloc;
    Free release;
    std::vector<void*> blocks;

    void Fill() {
        for (int k = 0; k < kShapes; ++k) {
            blocks.push_back(alloc(kShapeNode));
            blocks.push_back(alloc(kPointNode));
            void* one = alloc(4);
            blocks.push_back(alloc(kPointNode));
            void* two = alloc(8);
            release(one);
            blocks.push_back(two);
        }
    }

    void Drain() {
        for (auto b = blocks.rbegin(); b != blocks.rend(); ++b)
            release(*b);
        blocks.clear();
    }
};

template <class Blocks> void Measure(benchmark::State& state, Blocks& blocks) {
    blocks.blocks.reserve(4 * kShapes);
    blocks.Fill();
    blocks.Drain();
    int64_t faults = 0;
    for (auto _ : state) {
        const int64_t before = CapturedPages();
        state.SetIterationTime(Timed([&] { blocks.Fill(); }));
        blocks.Drain();
        faults += CapturedPages() - before;
    }
    state.counters["calls"] = kShapes * kCallsPerShape;
    state.counters["faults"] = double(faults);
}

void BM_StoreHeap(benchmark::State& state) {
    const StoreId store = TxnCreateStore(24);
    RunOrDie([&] {
        (void)TxnBegin(store);
        // Stands for the container whose address tells the heap its store.
        void* container = TxnAlloc(24, store);
        auto alloc = [container](uint32_t n) { return TxnAllocNear(container, n); };
        ShapeBlocks<decltype(alloc), void (*)(void*)> blocks{alloc, TxnFree, {}};
        Measure(state, blocks);
        (void)TxnCancel(store);
    });
    (void)TxnDestroyStore(store);
}

void BM_Malloc(benchmark::State& state) {
    auto alloc = [](uint32_t n) { return std::malloc(n); };
    ShapeBlocks<decltype(alloc), void (*)(void*)> blocks{alloc, std::free, {}};
    Measure(state, blocks);
}

} // namespace

void RegisterHeapBenchmarks() {
    Manual(benchmark::RegisterBenchmark("HeapCalls/TxnAllocNear and TxnFree", BM_StoreHeap));
    Manual(benchmark::RegisterBenchmark("HeapCalls/malloc and free", BM_Malloc));
}
