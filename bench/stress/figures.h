// What the benchmarks share: the shapes the peers build, the clock, and
// figures one benchmark hands to the ones after it.
#pragma once

#include "bench/stress/generated_shapes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

// Shapes per stress command.
inline constexpr int kShapes = 1000;

// libstdc++'s map node: its colour and three links come before the value.
inline constexpr uint32_t kMapNodeLinks = 32;

// The first 1000 shapes the drawing's generator gives after start-up (what
// the first stress command made), for the peers that have no generator
// of their own. Set before any benchmark runs.
inline std::vector<GeneratedShape> g_shapes;

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Times one call of body, for manual-time benchmarks.
template <class Body> double Timed(Body&& body) {
    const auto start = Clock::now();
    body();
    return Seconds(start);
}

// On a shared machine other work only ever adds time, so with repetitions
// the fastest run is the steadiest figure.
inline double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

// A benchmark that times its iterations itself, in milliseconds.
inline benchmark::internal::Benchmark* Manual(benchmark::internal::Benchmark* b) {
    return b->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
}

void RegisterFloorBenchmark();
void RegisterBreakdownBenchmarks();
void RegisterCommandBenchmarks();
void RegisterHeapBenchmarks();
void RegisterHistoryBenchmarks();
void RegisterHistoryPanelBenchmarks();
void RegisterPeerBenchmarks();
void RegisterPreviewBenchmarks();
void RegisterRepaintBenchmarks();
