// Runs the stress benchmarks inside QuilloMDI's own application, started
// offscreen, and ends with the goals: each figure next to what it is meant
// to reach, as ratios measured in this same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/benchmark_args.h"
#include "bench/stress/figures.h"
#include "bench/stress/offscreen_program.h"
#include "view/view_command_ids.h"

namespace {

// The view's client area: every generated coordinate lies within 0 to 1098.
const QSize kViewSize(1100, 1100);

// Keeps each benchmark's time and counters for the summary: the fastest of
// its repetitions when there were several.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Runs as the library hands over finished results. The console output comes first and is
    // unaffected by the filtering below, which only decides what the summary can look up.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A run that failed its check stores nothing, so its lookups give 0 and the summary
            // rows that need it drop out.
            if (run.error_occurred)
                continue;
            // Repeated benchmarks also report aggregates such as a mean or a median. Only the one
            // named "min" is let through here; the others would overwrite a time with a statistic.
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (run.run_type == Run::RT_Aggregate && !fastest)
                continue;
            // The key is the name and its arguments alone, without the suffixes the library prints
            // for manual time or repetitions. "Repaint/view" with the argument 1000 becomes
            // "Repaint/view/1000", the spelling the summary's lookups must use.
            std::string key = run.run_name.function_name;
            if (!run.run_name.args.empty())
                key += "/" + run.run_name.args;
            Figures& f = m_figures[key];
            // Once a minimum is stored, a plain run can't replace it, whichever order they arrive
            // in. Without a minimum the last plain run stays.
            if (f.fastest && !fastest)
                continue;
            // The adjusted time is per iteration in the run's own unit, and the multiplier is that
            // unit's count per second: 2.5 ms / 1000 = 0.0025 s. Storing seconds lets benchmarks
            // with different units be divided by each other.
            f = {run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit),
                 run.counters, fastest};
        }
    }

    // Seconds per iteration, or 0 when the benchmark was filtered out or
    // failed its own check.
    double Time(const std::string& name) const {
        auto f = m_figures.find(name);
        return f == m_figures.end() ? 0 : f->second.seconds;
    }

    // Gives 0 both for an unknown benchmark and for a counter it did not set, so callers test for
    // a value above 0 before they print or divide.
    double Counter(const std::string& name, const char* counter) const {
        auto f = m_figures.find(name);
        if (f == m_figures.end())
            return 0;
        auto c = f->second.counters.find(counter);
        return c == f->second.counters.end() ? 0 : c->second.value;
    }

private:
    struct Figures {
        double seconds = 0;
        benchmark::UserCounters counters;
        // True when the figures came from the "min" aggregate, which protects them from later
        // plain runs.
        bool fastest = false;
    };
    std::map<std::string, Figures> m_figures;
};

// The format may hold at most four conversions, all for doubles, since nothing else is passed;
// arguments it doesn't use are ignored. Text beyond 159 characters is cut off.
std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// A negative met leaves the verdict column empty, for rows without a goal; 0 prints NO and
// anything else yes. The widths only pad, so a longer text pushes the later columns right instead
// of being cut.
void Row(const std::string& measure, const std::string& figure, const std::string& goal = "",
         int met = -1) {
    std::printf("%-46s %-58s %-20s %s\n", measure.c_str(), figure.c_str(), goal.c_str(),
                met < 0 ? ""
                : met   ? "yes"
                        : "NO");
}

// "a ms = r x peer (b ms)", with "<= limit x peer" as its goal when limit > 0.
void Ratio(const SummaryReporter& r, const std::string& measure, const std::string& a,
           const std::string& b, const std::string& peer, double limit = 0) {
    // Both times are needed: a 0 means no figure, and going on would divide by it or show a
    // meaningless ratio. This is what lets a filtered run print a shorter summary.
    const double ta = r.Time(a), tb = r.Time(b);
    if (ta == 0 || tb == 0)
        return;
    // Times of 0.003 s and 0.002 s with the peer "straight" read "3.000 ms = 1.50 x straight
    // (2.000 ms)". With a limit of 1.5 that still counts as met, as the comparison includes the
    // limit.
    const std::string figure =
        Format("%.3f ms = %.2f x ", ta * 1e3, ta / tb) + peer + Format(" (%.3f ms)", tb * 1e3);
    if (limit > 0)
        Row(measure, figure, Format("<= %g x ", limit) + peer, ta / tb <= limit);
    else
        Row(measure, figure);
}

// The floor is in seconds per page, 0 when it was not measured. Names passed to Ratio must match
// the registered benchmark names exactly, or the row silently disappears.
void PrintGoals(const SummaryReporter& r, double floor) {
    for (const char* n : {"1000", "10000"}) {
        const std::string straight = std::string("Repaint/straight QPainter/") + n;
        Ratio(r, std::string("repaint, ") + n + " shapes", std::string("Repaint/view/") + n,
              straight, "straight", 1.5);
        // Tested apart from Ratio, because the picture comparison belongs to the straight
        // benchmark and is valid even when the view's repaint was filtered out.
        if (r.Time(straight) > 0)
            Row("  pixels in which the two pictures differ",
                Format("%.2f %%", r.Counter(straight, "differing_pixels_pct")));
    }
    Ratio(r, "Print Preview page, 1000 shapes", "Preview/page of 1000 shapes",
          "Preview/straight QPainter", "straight", 1.5);
    // An absolute goal beside the ratio above: the time is in seconds, so 0.1 is the 100 ms in the
    // text.
    if (const double page = r.Time("Preview/page of 1000 shapes"); page > 0)
        Row("  its time", Format("%.1f ms", page * 1e3), "<= 100 ms", page <= 0.1);
    Ratio(r, "one-transaction command", "Command/one transaction", "QUndoStack/macro of 1000",
          "macro", 2.0);
    Ratio(r, "Undo of the 1000-shape step", "DocUndo/1000-shape step", "QUndoStack/undo macro",
          "macro undo", 0.4);
    Ratio(r, "Undo of 1000 one-shape steps", "DocUndo/1000 one-shape steps",
          "QUndoStack/undo x1000", "1000 undos", 60.0);
    Ratio(r, "1000-transaction command", "Command/1000 transactions", "QUndoStack/push x1000",
          "pushes", 60.0);
    const double pages = r.Counter("Command/1000 transactions", "pages_per_step");
    // The benchmark times the whole fill, so dividing by the number of shapes gives the cost of
    // one push.
    const double push = r.Time("QUndoStack/push x1000") / kShapes;
    if (pages > 0)
        Row("  pages captured per step", Format("%.2f", pages), "<= 6.9", pages <= 6.9);
    // Estimates what the faults alone cost a step, set against one push. With 6 pages, a floor of
    // 2 us and a push of 0.5 us it shows 12.0 us a step and 24 x a push. All three figures must be
    // present, as push is a divisor.
    if (pages > 0 && floor > 0 && push > 0)
        Row("  those pages at the fault floor",
            Format("%.2f pages x %.2f us = %.1f us a step = %.0f x a push", pages, floor * 1e6,
                   pages * floor * 1e6, pages * floor / push));
    Ratio(r, "1000-transaction command after 10000 steps",
          "HistoryPanel/command after 10000 steps, panel shown",
          "HistoryPanel/command after 10000 steps, panel hidden", "panel hidden", 1.05);
    Ratio(r, "History panel click 1000 steps back", "HistoryPanel/click 1000 steps back",
          "HistoryPanel/1000 Undo commands, panel hidden", "1000 undos", 1.2);
    // The goal is judged on the deltas alone. The heap figure is only shown beside them and comes
    // from another benchmark, so it reads 0 when that one did not run.
    const double deltas = r.Counter("History/1000 transactions", "delta_bytes_per_step");
    if (deltas > 0)
        Row("history per one-shape step (page deltas)",
            Format("%.0f B; %.0f B of heap with the records' maps", deltas,
                   r.Counter("Command/1000 transactions", "heap_bytes_per_step")),
            "<= 512 B", deltas <= 512);
}

// No limits are passed here, so these rows carry neither goal nor verdict.
void PrintOthers(const SummaryReporter& r) {
    Ratio(r, "Redo of the 1000-shape step", "DocRedo/1000-shape step", "QUndoStack/redo macro",
          "macro redo");
    Ratio(r, "one-transaction command", "Command/one transaction", "Baseline/plain maps",
          "baseline");
    Ratio(r, "Redo of 1000 one-shape steps", "DocRedo/1000 one-shape steps",
          "QUndoStack/redo x1000", "1000 redos");
    Ratio(r, "QUndoStack macro of 1000", "QUndoStack/macro of 1000", "Baseline/plain maps",
          "baseline");
    Ratio(r, "QUndoStack push x1000", "QUndoStack/push x1000", "Baseline/plain maps", "baseline");
    const std::string one = "History/one transaction";
    if (r.Counter(one, "pages_per_step") > 0)
        Row("the 1000-shape step's history",
            Format("%.0f pages, %.0f B of deltas = %.0f B a shape; %.0f B of heap",
                   r.Counter(one, "pages_per_step"), r.Counter(one, "delta_bytes_per_step"),
                   r.Counter(one, "delta_bytes_per_shape"),
                   r.Counter("Command/one transaction", "heap_bytes_per_step")));
}

// Per step of each command, as the command does it: begin, the shapes (with
// the faults' share) and commit.
void PrintPhases(const SummaryReporter& r, const char* name, const char* measure, double floor) {
    // Serves as the test that the benchmark ran: without captured pages there is nothing to split
    // into phases.
    const double pages = r.Counter(name, "pages_per_step");
    if (pages == 0)
        return;
    Row(measure,
        Format("begin %.2f us, shapes %.1f us, commit %.1f us", r.Counter(name, "begin_us"),
               r.Counter(name, "shapes_us"), r.Counter(name, "commit_us")));
    // The floor is converted from seconds to microseconds: 6 pages at 0.000002 s give 12.0 us. It
    // shows as 0.0 us when the floor benchmark was filtered out.
    Row("  faults inside the shapes",
        Format("%.2f pages: %.1f us at the floor, %.1f us inside TxnFaultFilter", pages,
               pages * floor * 1e6, r.Counter(name, "in_filter_us")));
}

void PrintObstacles(const SummaryReporter& r, double floor) {
    const double protect = r.Time("ProtectFloor");
    if (protect > 0)
        Row("one protection change (one page of a region)", Format("%.2f us", protect * 1e6));
    PrintPhases(r, "Phases/1000 transactions", "1000-transaction command, per step", floor);
    if (r.Counter("History/1000 transactions", "pages_per_step") > 0)
        Row("  what its pages hold, per step",
            Format("root %.2f, own records %.2f, older records %.2f, heap only %.2f",
                   r.Counter("History/1000 transactions", "root_pages"),
                   r.Counter("History/1000 transactions", "new_record_pages"),
                   r.Counter("History/1000 transactions", "older_record_pages"),
                   r.Counter("History/1000 transactions", "heap_only_pages")));
    PrintPhases(r, "Phases/one transaction", "one-transaction command, its one step", floor);
    if (const double minor = r.Counter("Command/one transaction", "minor_faults_per_step"))
        Row("  faults the kernel resolved itself", Format("%.0f (fresh pages filled)", minor));
    const std::string store = "HeapCalls/TxnAllocNear and TxnFree",
                      plain = "HeapCalls/malloc and free";
    // The measured time covers all calls, so 0.0002 s over 1000 calls is 200 ns a call. The factor
    // against malloc divides the two whole times, not times per call.
    if (const double calls = r.Counter(store, "calls"); calls > 0 && r.Time(plain) > 0)
        Row("  store heap calls, all pages captured",
            Format("%.0f ns a call = %.1f x malloc; %.0f calls: %.3f ms",
                   r.Time(store) / calls * 1e9, r.Time(store) / r.Time(plain), calls,
                   r.Time(store) * 1e3));
    Ratio(r, "Undo of the 1000-shape step, TxnUndo alone", "TxnUndo/1000-shape step",
          "DocUndo/1000-shape step", "command");
    const std::string one = "History/one transaction", many = "History/1000 transactions";
    if (r.Counter(one, "pages_per_step") > 0)
        Row("  DeltaApply of its deltas alone",
            Format("%.1f us: %.0f pages, %.0f B of delta each, %.0f protection span(s)",
                   r.Counter(one, "apply_us_per_step"), r.Counter(one, "pages_per_step"),
                   r.Counter(one, "delta_bytes_per_page"), r.Counter(one, "runs_per_step")));
    Ratio(r, "Undo of 1000 one-shape steps, TxnUndo alone", "TxnUndo/1000 one-shape steps",
          "DocUndo/1000 one-shape steps", "command");
    // Each span counts two protection changes: 3 spans at 1.50 us a change give 3 x 2 x 1.50 = 9.0
    // us. The product is an estimate from the floor, printed next to the measured time of applying
    // the deltas.
    if (const double runs = r.Counter(many, "runs_per_step"); runs > 0 && protect > 0)
        Row("  per step: DeltaApply alone; protection",
            Format("%.2f us; %.2f spans x 2 changes x %.2f us = %.1f us",
                   r.Counter(many, "apply_us_per_step"), runs, protect * 1e6,
                   runs * 2 * protect * 1e6));
    for (const char* n : {"1000", "10000"})
        Ratio(r, std::string("OnDraw onto a QImage, ") + n + " shapes",
              std::string("Repaint/OnDraw onto a QImage/") + n, std::string("Repaint/view/") + n,
              "repaint");
    // The index is the shape kind's number, which is also the benchmark's argument, so the order
    // here must follow the kinds. The loop below and the range registered for the KindRepaint
    // benchmarks must grow along with this list.
    const char* kinds[] = {"lines", "freehand strokes", "gradient rectangles", "circles",
                           "ellipses"};
    for (int k = 0; k < 5; ++k) {
        const std::string device = "KindRepaint/through the device/" + std::to_string(k);
        Ratio(r, Format("  %.0f ", r.Counter(device, "shapes")) + kinds[k] + " through the kind",
              device, "KindRepaint/straight QPainter/" + std::to_string(k), "straight");
    }
}

// Must run after the benchmarks, since it only reads what the reporter has kept.
void PrintSummary(const SummaryReporter& r) {
    std::printf("\nSummary (%u cores; view %dx%d)\n", std::thread::hardware_concurrency(),
                kViewSize.width(), kViewSize.height());
    Row("measure", "figure", "goal");
    // Dividing by 64 turns the benchmark's time into the time per page: 128 us becomes 2 us. The
    // result is handed on in seconds, and a missing benchmark leaves it at 0.
    const double floor = r.Time("FaultFloor/neighbouring") / 64;
    if (floor > 0)
        Row("fault floor per page, neighbouring pages", Format("%.2f us", floor * 1e6));
    if (const double apart = r.Time("FaultFloor/apart") / 64; apart > 0)
        Row("fault floor per page, pages apart", Format("%.2f us", apart * 1e6));
    PrintGoals(r, floor);
    std::printf("\nBeside the goals\n");
    PrintOthers(r);
    std::printf("\nWhat stands in the way\n");
    PrintObstacles(r, floor);
}

} // namespace

// Starts the program, takes the reference shapes, registers and runs the benchmarks, then prints
// the summary. The start comes first because everything after it needs the active document and
// view.
int main(int argc, char** argv) {
    if (!StartWithViewSize(argv[0], kViewSize)) {
        std::fprintf(stderr, "stress_bench: QuilloMDI did not start offscreen\n");
        return 1;
    }
    // The first 1000 shapes after start-up, for the peers.
    NewDrawing();
    SendCommand(ID_STRESS_ONE_TXN);
    // Read before any benchmark runs, because the peers build from these shapes and check their
    // results against them, while other benchmarks replace the active drawing.
    g_shapes = ShapesOf(*ActiveDoc()->Session()->Root());

    BenchmarkArgs args(argc, argv);

    RegisterFloorBenchmark();
    RegisterCommandBenchmarks();
    RegisterHistoryBenchmarks();
    RegisterPeerBenchmarks();
    RegisterRepaintBenchmarks();
    RegisterPreviewBenchmarks();
    RegisterBreakdownBenchmarks();
    RegisterHeapBenchmarks();
    RegisterHistoryPanelBenchmarks();
    // Has to come before the run, as it takes in the library's own flags, such as the filter that
    // selects benchmarks.
    benchmark::Initialize(args.Count(), args.Pointers());
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    // A missed goal shows as NO in the table but doesn't change the exit status; only a failed
    // start returns 1 here.
    return 0;
}
