// What each Undo step of a stress command holds: the pages its transaction
// recorded and the size of their deltas, read from the store's history after
// the real command (pages of regions the step obtained included, which were
// written without a fault). Undoing the records newest first on copies of
// the pages gives each step's after and before images; DeltaApply of the
// deltas onto the after images is timed as undo runs it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "bench/stress/figures.h"
#include "bench/stress/offscreen_program.h"
#include "bench/stress/page_kinds.h"
#include "engine/internal/page_runs.h"
#include "engine/internal/store_table.h"
#include "view/view_command_ids.h"

namespace {

constexpr size_t kPage = 4096;

// A step's pages with their deltas, as undo finds them: each page holds
// its after image.
struct Step {
    std::vector<uintptr_t> pages;
    std::vector<const uint8_t*> deltas;
    std::vector<uint8_t> afterImages;
    std::vector<uint8_t> beforeImages;
    int64_t deltaBytes = 0;

    // The fastest of a few rounds of DeltaApply of every delta onto copies
    // of the after images; negative when one did not give the before image.
    double ApplySeconds() const {
        constexpr int kRounds = 10;
        std::vector<uint8_t> live;
        double fastest = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            live = afterImages;
            fastest = std::min(fastest, Timed([&] {
                                   for (size_t k = 0; k < deltas.size(); ++k)
                                       DeltaApply(&live[k * kPage], deltas[k]);
                               }));
            if (live != beforeImages)
                return -1;
        }
        return fastest;
    }
};

// Every committed step of the store, by transaction number: the history
// undone newest first on copies of the pages.
std::map<int32_t, Step> StepsOf(StoreId store) {
    std::map<int32_t, Step> steps;
    std::map<uintptr_t, std::vector<uint8_t>> now;
    for (const TxnRecord& record : FindStore(store)->history) {
        Step& step = steps[record.number];
        step.deltaBytes = record.deltaBytes;
        for (const auto& [page, delta] : record.pages) {
            auto& image = now[page];
            if (image.empty())
                image.assign(reinterpret_cast<const uint8_t*>(page),
                             reinterpret_cast<const uint8_t*>(page) + kPage);
            step.afterImages.insert(step.afterImages.end(), image.begin(), image.end());
            DeltaApply(image.data(), delta);
            step.beforeImages.insert(step.beforeImages.end(), image.begin(), image.end());
            const auto* bytes = static_cast<const uint8_t*>(delta);
            step.deltas.push_back(bytes);
            step.pages.push_back(page);
        }
    }
    return steps;
}

// The protection changes undo makes each way: pages of one region a few
// apart share one.
int Runs(std::vector<uintptr_t> pages) {
    std::sort(pages.begin(), pages.end());
    int runs = 0;
    for (size_t k = 0; k < pages.size(); ++k)
        if (k == 0 || pages[k] - pages[k - 1] > kProtectionSpanGap + kPage ||
            !InOneRegion(pages[k - 1], pages[k]))
            ++runs;
    return runs;
}

void BM_StepHistory(benchmark::State& state, UINT command) {
    for (auto _ : state) {
        NewDrawing();
        SendCommand(command);
        const auto steps = StepsOf(ActiveDoc()->Session()->Store());
        double bytes = 0, largest = 0, runs = 0, apply = 0;
        std::map<int32_t, std::vector<uintptr_t>> pagesByTxn;
        for (const auto& [txn, step] : steps) {
            const double seconds = step.ApplySeconds();
            if (seconds < 0)
                state.SkipWithError("a delta did not bring its page back");
            bytes += double(step.deltaBytes);
            largest = std::max(largest, double(step.deltaBytes));
            runs += Runs(step.pages);
            apply += seconds;
            pagesByTxn[txn] = step.pages;
        }
        const double n = double(steps.size());
        double pages = 0;
        for (const auto& [txn, step] : steps)
            pages += double(step.pages.size());
        state.counters["steps"] = n;
        state.counters["pages_per_step"] = pages / n;
        state.counters["runs_per_step"] = runs / n;
        state.counters["delta_bytes_per_step"] = bytes / n;
        state.counters["largest_step_bytes"] = largest;
        state.counters["delta_bytes_per_page"] = bytes / pages;
        state.counters["delta_bytes_per_shape"] = bytes / kShapes;
        state.counters["apply_us_per_step"] = apply * 1e6 / n;
        if (steps.size() == size_t(kShapes)) {
            const PageKinds kinds = ClassifyStepPages(*ActiveDoc()->Session()->Root(), pagesByTxn);
            state.counters["root_pages"] = kinds.root;
            state.counters["new_record_pages"] = kinds.newRecords;
            state.counters["older_record_pages"] = kinds.olderRecords;
            state.counters["heap_only_pages"] = kinds.heapOnly;
        }
    }
}

} // namespace

void RegisterHistoryBenchmarks() {
    for (const auto& [name, command] : {std::pair{"History/1000 transactions", ID_STRESS_MANY_TXNS},
                                        std::pair{"History/one transaction", ID_STRESS_ONE_TXN}})
        benchmark::RegisterBenchmark(name, BM_StepHistory, command)->Iterations(1)->Repetitions(1);
}
