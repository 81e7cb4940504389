// What each Undo step of a stress command holds: the pages its transaction
// captured and the size of their deltas, measured on the real command. Each
// captured page's before image is copied as the engine captures it; its
// after image is the before image of the next transaction that captured the
// same page, or the page as the command left it. Their XOR goes through
// DeltaEncode and back through DeltaApply, as commit and undo do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "bench/stress/figures.h"
#include "bench/stress/offscreen_program.h"
#include "bench/stress/page_kinds.h"
#include "engine/txn.h"
#include "view/view_command_ids.h"

namespace {

constexpr size_t kPage = 4096;
// Ample for the 1000 transactions: each captures a few pages.
constexpr size_t kMaxCaptures = 20000;

struct Capture {
    int32_t txn;
    uintptr_t page;
};

// A step's pages with their deltas, as undo finds them: each page holds
// its after image.
struct Step {
    std::vector<uintptr_t> pages;
    std::vector<std::vector<uint8_t>> deltas;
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
                                       DeltaApply(&live[k * kPage], deltas[k].data());
                               }));
            if (live != beforeImages)
                return -1;
        }
        return fastest;
    }
};

// Runs of neighbouring pages: the protection changes commit and undo make.
int Runs(std::vector<uintptr_t> pages) {
    std::sort(pages.begin(), pages.end());
    int runs = 0;
    for (size_t k = 0; k < pages.size(); ++k)
        if (k == 0 || pages[k] != pages[k - 1] + kPage)
            ++runs;
    return runs;
}

// Filled inside the fault filter, so nothing here allocates there.
class CaptureLog {
public:
    CaptureLog() : m_images(kMaxCaptures * kPage) { m_captures.reserve(kMaxCaptures); }

    void Add(int32_t txn, uintptr_t page) {
        if (m_captures.size() == kMaxCaptures) {
            m_overflow = true;
            return;
        }
        std::memcpy(&m_images[m_captures.size() * kPage], reinterpret_cast<void*>(page), kPage);
        m_captures.push_back({txn, page});
    }

    bool Overflowed() const { return m_overflow; }

    // Each transaction's pages and their deltas: the XOR of before and after
    // image through DeltaEncode, as commit makes them.
    std::map<int32_t, Step> Steps() const {
        std::map<int32_t, Step> steps;
        std::vector<uint8_t> difference(kPage), delta(8192);
        for (size_t i = 0; i < m_captures.size(); ++i) {
            Step& step = steps[m_captures[i].txn];
            const uint8_t* before = &m_images[i * kPage];
            const uint8_t* after = AfterImage(i);
            for (size_t b = 0; b < kPage; ++b)
                difference[b] = before[b] ^ after[b];
            const int n = DeltaEncode(difference.data(), delta.data());
            step.deltas.emplace_back(delta.begin(), delta.begin() + n);
            step.afterImages.insert(step.afterImages.end(), after, after + kPage);
            step.beforeImages.insert(step.beforeImages.end(), before, before + kPage);
            step.deltaBytes += n;
            step.pages.push_back(m_captures[i].page);
        }
        return steps;
    }

private:
    const uint8_t* AfterImage(size_t i) const {
        for (size_t j = i + 1; j < m_captures.size(); ++j)
            if (m_captures[j].page == m_captures[i].page)
                return &m_images[j * kPage];
        return reinterpret_cast<const uint8_t*>(m_captures[i].page);
    }

    std::vector<Capture> m_captures;
    std::vector<uint8_t> m_images;
    bool m_overflow = false;
};

void BM_StepHistory(benchmark::State& state, UINT command) {
    for (auto _ : state) {
        NewDrawing();
        CaptureLog log;
        const int64_t pagesBefore = CapturedPages();
        SetCaptureTap(
            [&log](uintptr_t page) { log.Add(TxnOpenNumber(ActiveDoc()->m_store), page); });
        SendCommand(command);
        SetCaptureTap(nullptr);
        if (log.Overflowed()) {
            state.SkipWithError("more captures than the log holds");
            return;
        }
        const auto steps = log.Steps();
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
        const double pages = double(CapturedPages() - pagesBefore);
        state.counters["steps"] = n;
        state.counters["pages_per_step"] = pages / n;
        state.counters["runs_per_step"] = runs / n;
        state.counters["delta_bytes_per_step"] = bytes / n;
        state.counters["largest_step_bytes"] = largest;
        state.counters["delta_bytes_per_page"] = bytes / pages;
        state.counters["delta_bytes_per_shape"] = bytes / kShapes;
        state.counters["apply_us_per_step"] = apply * 1e6 / n;
        if (steps.size() == size_t(kShapes)) {
            const PageKinds kinds = ClassifyStepPages(*ActiveDoc()->m_root, pagesByTxn);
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
