// The freehand kind's simplification against Boost.Geometry's Douglas-Peucker
// on the same strokes. Both are timed from the stroke to the kept points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/geometry.hpp>
#include <cmath>
#include <map>
#include <utility>

#include "bench/simplify/strokes.h"
#include "shapes/polyline_simplifier.h"

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostLine = bg::model::linestring<BoostPoint>;

// The freehand kind's tolerance: a squared distance, 5 square units.
constexpr double kTolerance = 5.0;

using Maker = Stroke (*)(int);

const Stroke& Cached(Maker make, int n) {
    static std::map<std::pair<Maker, int>, Stroke> strokes;
    auto [entry, added] = strokes.try_emplace({make, n});
    if (added)
        entry->second = make(n);
    return entry->second;
}

// As the kind does it: a work array, simplified in place.
void PathHull(benchmark::State& state, Maker make) {
    const Stroke& stroke = Cached(make, int(state.range(0)));
    int kept = 0;
    for (auto _ : state) {
        Stroke work = stroke;
        CPolylineSimplifier simplifier;
        simplifier.SetTolerance(kTolerance);
        simplifier.SetPoints(int(work.size()), work.data());
        simplifier.Simplify();
        kept = simplifier.CopyResult();
        benchmark::DoNotOptimize(work.data());
    }
    state.counters["kept"] = kept;
}

void Boost(benchmark::State& state, Maker make) {
    const Stroke& stroke = Cached(make, int(state.range(0)));
    BoostLine line;
    for (const DoublePoint& p : stroke)
        line.emplace_back(p.x, p.y);
    size_t kept = 0;
    for (auto _ : state) {
        BoostLine simplified;
        bg::simplify(line, simplified, std::sqrt(kTolerance));
        kept = simplified.size();
        benchmark::DoNotOptimize(simplified.data());
    }
    state.counters["kept"] = double(kept);
}

// On a shared machine other work only ever adds time, so with repetitions
// the fastest run is the steadiest figure.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", Fastest);
}

// Boost's time on the zigzag grows with the square of its length: 33 s at
// 100000 points here, so about an hour at a million.
void QuadraticSizes(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(10000, 100000)->Unit(benchmark::kMillisecond)->Iterations(1);
    b->ComputeStatistics("min", Fastest);
}

} // namespace

BENCHMARK_CAPTURE(PathHull, random_walk, RandomWalk)->Apply(Sizes);
BENCHMARK_CAPTURE(Boost, random_walk, RandomWalk)->Apply(Sizes);
BENCHMARK_CAPTURE(PathHull, corner_random_walk, CornerRandomWalk)->Apply(Sizes);
BENCHMARK_CAPTURE(PathHull, spiral, Spiral)->Apply(Sizes);
BENCHMARK_CAPTURE(Boost, spiral, Spiral)->Apply(Sizes);
BENCHMARK_CAPTURE(PathHull, widening_zigzag, WideningZigzag)->Apply(Sizes);
BENCHMARK_CAPTURE(Boost, widening_zigzag, WideningZigzag)->Apply(QuadraticSizes);

BENCHMARK_MAIN();
