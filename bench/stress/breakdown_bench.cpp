// Where the engine's time goes: the stress commands' steps (TxnBegin, the
// shapes, TxnCommit) timed one by one on a new drawing, with the time the
// faults spent inside TxnFaultFilter; the bare TxnUndo and TxnRedo under the
// Undo and Redo commands; and the one protection change that capture,
// commit and undo all pay on top of the fault.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <cstdint>

#include "bench/stress/figures.h"
#include "bench/stress/offscreen_program.h"
#include "drawing/drawing_session.h"
#include "drawing/quillo_doc.h"
#include "view/random_shape.h"
#include "view/view_command_ids.h"

namespace {

// As the commands do it, 1000 shapes in transactions transactions.
void BM_Phases(benchmark::State& state, int transactions) {
    double begin = 0, shapes = 0, commit = 0, filter = 0;
    int64_t pages = 0;
    for (auto _ : state) {
        NewDrawing();
        DrawingSession& session = *ActiveDoc()->Session();
        const int64_t pagesBefore = CapturedPages();
        const double filterBefore = SecondsInFaultFilter();
        double seconds = 0;
        bool refused = false;
        RunOrDie([&] {
            for (int t = 0; t < transactions; ++t) {
                const double b = Timed([&] { refused |= !TxnSucceeded(session.Begin()); });
                const double s = Timed([&] {
                    for (int k = 0; k < kShapes / transactions; ++k)
                        InsertRandomShape(session.Root(), &session.Journal());
                });
                const double c = Timed([&] { refused |= !TxnSucceeded(session.Commit()); });
                begin += b;
                shapes += s;
                commit += c;
                seconds += b + s + c;
            }
        });
        if (refused)
            state.SkipWithError("the engine refused a step");
        state.SetIterationTime(seconds);
        pages += CapturedPages() - pagesBefore;
        filter += SecondsInFaultFilter() - filterBefore;
    }
    const double steps = double(state.iterations()) * transactions;
    state.counters["begin_us"] = begin * 1e6 / steps;
    state.counters["shapes_us"] = shapes * 1e6 / steps;
    state.counters["in_filter_us"] = filter * 1e6 / steps;
    state.counters["commit_us"] = commit * 1e6 / steps;
    state.counters["pages_per_step"] = double(pages) / steps;
}

// TxnUndo or TxnRedo of every step a stress command left, without the
// command routing and the repaint request around them.
void BM_EngineHistory(benchmark::State& state, UINT command, int steps, bool timeUndo) {
    NewDrawing();
    SendCommand(command);
    const StoreId store = ActiveDoc()->Session()->Store();
    bool refused = false;
    auto run = [&](TxnResult (*step)(StoreId)) {
        for (int k = 0; k < steps; ++k)
            refused |= !TxnSucceeded(step(store));
    };
    for (auto _ : state) {
        const double undo = Timed([&] { run(TxnUndo); });
        const double redo = Timed([&] { run(TxnRedo); });
        state.SetIterationTime(timeUndo ? undo : redo);
    }
    if (refused)
        state.SkipWithError("the engine refused a step");
}

// One page inside a read-only mapping opened and closed again, per change:
// each change splits the mapping or joins it again, as the pages of a store
// region do.
void BM_ProtectFloor(benchmark::State& state) {
    constexpr size_t kPage = 4096, kRegion = 16 * kPage;
    void* region =
        mmap(nullptr, kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    auto* page = static_cast<char*>(region) + 5 * kPage;
    *static_cast<volatile char*>(page) = 1;
    mprotect(region, kRegion, PROT_READ);
    for (auto _ : state)
        state.SetIterationTime(Timed([page] {
                                   mprotect(page, kPage, PROT_READ | PROT_WRITE);
                                   mprotect(page, kPage, PROT_READ);
                               }) /
                               2);
    munmap(region, kRegion);
}

void Register(const char* name, auto run) {
    Manual(benchmark::RegisterBenchmark(name, run));
}

} // namespace

void RegisterBreakdownBenchmarks() {
    Manual(benchmark::RegisterBenchmark("ProtectFloor", BM_ProtectFloor))
        ->Unit(benchmark::kMicrosecond);
    Register("Phases/1000 transactions", [](benchmark::State& s) { BM_Phases(s, kShapes); });
    Register("Phases/one transaction", [](benchmark::State& s) { BM_Phases(s, 1); });
    Register("TxnUndo/1000-shape step",
             [](benchmark::State& s) { BM_EngineHistory(s, ID_STRESS_ONE_TXN, 1, true); });
    Register("TxnRedo/1000-shape step",
             [](benchmark::State& s) { BM_EngineHistory(s, ID_STRESS_ONE_TXN, 1, false); });
    Register("TxnUndo/1000 one-shape steps",
             [](benchmark::State& s) { BM_EngineHistory(s, ID_STRESS_MANY_TXNS, kShapes, true); });
    Register("TxnRedo/1000 one-shape steps",
             [](benchmark::State& s) { BM_EngineHistory(s, ID_STRESS_MANY_TXNS, kShapes, false); });
}
