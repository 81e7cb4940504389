// The two stress commands and the document's Undo and Redo of what they
// leave, sent through the program's command routing as the toolbar and the
// Edit menu send them.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <string>

#include "bench/common/fault_floor.h"
#include "bench/stress/figures.h"
#include "bench/stress/offscreen_program.h"
#include "platform/framework/standard_ids.h"
#include "view/view_command_ids.h"

namespace {

size_t ShapeCount() {
    return ActiveDoc()->Session()->Root()->shapes.size();
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Page faults the kernel resolved itself (a first touch of a fresh page, for
// one), beside those it passed to the engine as signals.
int64_t MinorFaults() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// One stress command on a new drawing per iteration. Beside the time: the
// pages it captured, the faults the kernel resolved without the engine, and
// the ordinary-heap bytes its history holds (deltas and the records'
// bookkeeping), each per Undo step it left.
void BM_Command(benchmark::State& state, UINT command, int steps) {
    int64_t pages = 0, minorFaults = 0;
    size_t heapBytes = 0;
    for (auto _ : state) {
        NewDrawing();
        const int64_t pagesBefore = CapturedPages(), minorBefore = MinorFaults();
        const size_t heapBefore = HeapInUse();
        state.SetIterationTime(Timed([command] { SendCommand(command); }));
        heapBytes += HeapInUse() - heapBefore;
        minorFaults += MinorFaults() - minorBefore;
        pages += CapturedPages() - pagesBefore;
        if (ShapeCount() != kShapes)
            state.SkipWithError("the command did not make 1000 shapes");
    }
    const double stepsRun = double(state.iterations()) * steps;
    state.counters["pages_per_step"] = double(pages) / stepsRun;
    state.counters["heap_bytes_per_step"] = double(heapBytes) / stepsRun;
    state.counters["minor_faults_per_step"] = double(minorFaults) / stepsRun;
}

// Undo or Redo of every step a stress command left, one command per step;
// the other direction, untimed, restores the drawing between iterations.
void BM_History(benchmark::State& state, UINT command, int steps, bool timeUndo) {
    NewDrawing();
    SendCommand(command);
    auto run = [steps](UINT nID) {
        for (int k = 0; k < steps; ++k)
            SendCommand(nID);
    };
    for (auto _ : state) {
        const double undo = Timed([&] { run(ID_EDIT_UNDO); });
        if (ShapeCount() != 0)
            state.SkipWithError("Undo left shapes");
        const double redo = Timed([&] { run(ID_EDIT_REDO); });
        if (ShapeCount() != kShapes)
            state.SkipWithError("Redo did not bring the shapes back");
        state.SetIterationTime(timeUndo ? undo : redo);
    }
}

// Registered once for each way of keeping pages read-only; every drawing
// the benchmark makes (NewDrawing) gets its regions that way.
void Register(const char* name, auto run) {
    for (VirtualProtection way : WaysToMeasure())
        Manual(benchmark::RegisterBenchmark(
            (name + WaySuffix(way)).c_str(), [run, way](benchmark::State& s) {
                const VirtualProtection inUse = VirtualProtectionInUse();
                VirtualChooseProtection(way);
                run(s);
                VirtualChooseProtection(inUse);
            }));
}

} // namespace

void RegisterCommandBenchmarks() {
    Register("Command/1000 transactions",
             [](benchmark::State& s) { BM_Command(s, ID_STRESS_MANY_TXNS, kShapes); });
    Register("Command/one transaction",
             [](benchmark::State& s) { BM_Command(s, ID_STRESS_ONE_TXN, 1); });
    Register("DocUndo/1000-shape step",
             [](benchmark::State& s) { BM_History(s, ID_STRESS_ONE_TXN, 1, true); });
    Register("DocRedo/1000-shape step",
             [](benchmark::State& s) { BM_History(s, ID_STRESS_ONE_TXN, 1, false); });
    Register("DocUndo/1000 one-shape steps",
             [](benchmark::State& s) { BM_History(s, ID_STRESS_MANY_TXNS, kShapes, true); });
    Register("DocRedo/1000 one-shape steps",
             [](benchmark::State& s) { BM_History(s, ID_STRESS_MANY_TXNS, kShapes, false); });
}
