// What each Undo step of a stress command holds: the pages its transaction
// captured and the size of their deltas, measured on the real command. Each
// captured page's before image is copied as the engine captures it; its
// after image is the before image of the next transaction that captured the
// same page, or the page as the command left it. Their XOR goes through
// DeltaEncode, as commit does.
#include <benchmark/benchmark.h>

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

    std::map<int32_t, std::vector<uintptr_t>> PagesByTxn() const {
        std::map<int32_t, std::vector<uintptr_t>> pages;
        for (const Capture& c : m_captures)
            pages[c.txn].push_back(c.page);
        return pages;
    }

    // Delta bytes of each transaction.
    std::map<int32_t, int64_t> DeltaBytes() const {
        std::map<int32_t, int64_t> bytes;
        std::vector<uint8_t> difference(kPage), delta(8192);
        for (size_t i = 0; i < m_captures.size(); ++i) {
            const uint8_t* before = &m_images[i * kPage];
            const uint8_t* after = AfterImage(i);
            for (size_t b = 0; b < kPage; ++b)
                difference[b] = before[b] ^ after[b];
            bytes[m_captures[i].txn] += DeltaEncode(difference.data(), delta.data());
        }
        return bytes;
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
        SetCaptureTap([&log](int32_t txn, uintptr_t page) { log.Add(txn, page); });
        SendCommand(command);
        SetCaptureTap(nullptr);
        if (log.Overflowed()) {
            state.SkipWithError("more captures than the log holds");
            return;
        }
        const auto bytes = log.DeltaBytes();
        int64_t total = 0, largest = 0;
        for (const auto& [txn, n] : bytes) {
            total += n;
            largest = std::max(largest, n);
        }
        const double steps = double(bytes.size());
        const double pages = double(CapturedPages() - pagesBefore);
        state.counters["steps"] = steps;
        state.counters["pages_per_step"] = pages / steps;
        state.counters["delta_bytes_per_step"] = double(total) / steps;
        state.counters["largest_step_bytes"] = double(largest);
        state.counters["delta_bytes_per_page"] = double(total) / pages;
        state.counters["delta_bytes_per_shape"] = double(total) / kShapes;
        if (bytes.size() == size_t(kShapes)) {
            const PageKinds kinds = ClassifyStepPages(*ActiveDoc()->m_root, log.PagesByTxn());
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
