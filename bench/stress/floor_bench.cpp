// The bare fault, on neighbouring pages and on pages apart.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "bench/common/fault_floor.h"
#include "bench/stress/figures.h"

namespace {

// Neighbouring pages (stride 1) are the cheapest case for mprotect: each
// opened page joins the open mapping before it. Apart (stride 2), every
// change splits a mapping in three, as the scattered pages of a one-shape
// step do. Write protection leaves the mapping whole either way.
void BM_FaultFloor(benchmark::State& state, int stride, VirtualProtection way) {
    FaultFloorPages pages(stride, way);
    double seconds = 0;
    for (auto _ : state) {
        const double s = pages.FaultAll();
        state.SetIterationTime(s);
        seconds += s;
    }
    state.counters["ns_per_page"] =
        seconds * 1e9 / (double(state.iterations()) * FaultFloorPages::kPages);
}

} // namespace

void RegisterFloorBenchmark() {
    for (VirtualProtection way : WaysToMeasure()) {
        const std::string suffix = WaySuffix(way);
        for (const auto& [name, stride] :
             {std::pair{"FaultFloor/neighbouring", 1}, std::pair{"FaultFloor/apart", 2}})
            Manual(benchmark::RegisterBenchmark((name + suffix).c_str(),
                                                [stride, way](benchmark::State& state) {
                                                    BM_FaultFloor(state, stride, way);
                                                }))
                ->Unit(benchmark::kMicrosecond);
    }
}
