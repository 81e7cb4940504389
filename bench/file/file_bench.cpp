// Saving and opening drawings against what making them costs: a drawing of
// 100,000 generated shapes (the stress commands' kind of shape) opened and
// saved, against making the same number in one transaction as the
// one-transaction stress command does; the same with 1000 one-shape steps of
// history on top; the recovery copy's part on the user-interface thread; and
// the file's bytes a shape and a step. Ends with the goals.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "bench/common/benchmark_args.h"
#include "drawing/drawing_file_reader.h"
#include "drawing/drawing_session.h"
#include "drawing/shape_kind_registry.h"
#include "engine/txn.h"
#include "engine/txn_guard.h"
#include "platform/os/module.h"
#include "shapes/contract.h"
#include "view/random_shape.h"

namespace {

// The benchmark names in main spell this number out as text, so a change here has to be made there
// too. FileSizes uses a tenth of it.
constexpr int kShapes = 100000;
constexpr int kSteps = 1000;

// The fastest time of every benchmark, in seconds, and the file sizes.
std::map<std::string, double> g_seconds;
// Holds whole file sizes under the names SaveDrawing uses, and averages under "shape" and "step".
std::map<std::string, double> g_bytes;

template <class Body> double Seconds(Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The library gets every time for its own mean, while g_seconds keeps the smallest. emplace leaves
// an existing entry alone, so times of 0.21, 0.19 and 0.20 end as 0.19. The names are the keys
// PrintSummary looks up.
void Record(benchmark::State& state, const std::string& name, double seconds) {
    state.SetIterationTime(seconds);
    auto [it, fresh] = g_seconds.emplace(name, seconds);
    if (!fresh)
        it->second = std::min(it->second, seconds);
}

using Session = std::unique_ptr<DrawingSession>;

// Inserts the shapes in one transaction of the session; the journal, when
// given, follows them.
void InsertShapes(DrawingSession& session, ChangeJournal* journal, int shapes) {
    bool accepted = TxnSucceeded(session.Begin());
    for (int i = 0; i < shapes; ++i)
        InsertRandomShape(session.Root(), journal);
    accepted &= TxnSucceeded(session.Commit());
    if (!accepted)
        std::abort();
}

// A new drawing, as a new document has, with the shapes in one step and,
// when asked, that step flushed and steps of one shape each on top.
Session Drawing(int shapes, int steps) {
    Session session;
    RunOrDie([&] {
        session = std::make_unique<DrawingSession>();
        InsertShapes(*session, &session->Journal(), shapes);
        if (!TxnSucceeded(session->Flush()))
            std::abort();
        for (int i = 0; i < steps; ++i)
            InsertShapes(*session, &session->Journal(), 1);
    });
    return session;
}

// The directory is made on the first call and removed with its contents when the program exits.
// Every call gives the same path, so each save replaces the one before.
QString FilePath() {
    static QTemporaryDir dir;
    return dir.filePath("bench.qlo");
}

// What Save does: the journal's snapshot, encoded, through QSaveFile.
size_t Save(const DrawingSession& session, const QString& path) {
    const std::vector<uint8_t> bytes = EncodeDrawingFile(session.Snapshot());
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.commit();
    return bytes.size();
}

// What Open does: the file read and checked as the document reads it, and
// built in a new store.
Session Open(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const DrawingFileRead read = ReadDrawingFile(file.handle());
    if (read.outcome != DrawingFileRead::Outcome::Drawing)
        std::abort(); // a refused file would time nothing
    Session session;
    RunOrDie([&] { session = std::make_unique<DrawingSession>(read.drawing); });
    return session;
}

// With the journal, as the programs make shapes; without it (range 0), the
// same shapes that no journal hears of.
void Make(benchmark::State& state) {
    const bool journaled = state.range(0) != 0;
    for (auto _ : state) {
        Session session;
        RunOrDie([&] { session = std::make_unique<DrawingSession>(); });
        ChangeJournal* journal = journaled ? &session->Journal() : nullptr;
        Record(state, journaled ? "make" : "make without journal",
               Seconds([&] { RunOrDie([&] { InsertShapes(*session, journal, kShapes); }); }));
    }
}

void SaveDrawing(benchmark::State& state) {
    const int steps = int(state.range(0));
    const Session session = Drawing(kShapes, steps);
    const std::string name = steps ? "save with steps" : "save";
    for (auto _ : state) {
        size_t bytes = 0;
        Record(state, name, Seconds([&] { bytes = Save(*session, FilePath()); }));
        g_bytes[name] = double(bytes);
    }
}

void OpenDrawing(benchmark::State& state) {
    const int steps = int(state.range(0));
    Save(*Drawing(kShapes, steps), FilePath());
    for (auto _ : state) {
        Session session;
        Record(state, steps ? "open with steps" : "open",
               Seconds([&] { session = Open(FilePath()); }));
    }
}

// The recovery copy's part on the user-interface thread: the snapshot that
// the writing thread then encodes and writes.
void RecoverySnapshot(benchmark::State& state) {
    const Session session = Drawing(kShapes, kSteps);
    for (auto _ : state)
        Record(state, "recovery snapshot",
               Seconds([&] { benchmark::DoNotOptimize(session->Snapshot()); }));
}

void FileSizes(benchmark::State& state) {
    for (auto _ : state) {
        const Session empty = Drawing(0, 0), shapes = Drawing(kShapes / 10, 0),
                      steps = Drawing(kShapes / 10, kSteps);
        const double base = double(EncodeDrawingFile(empty->Snapshot()).size());
        const double withShapes = double(EncodeDrawingFile(shapes->Snapshot()).size());
        const double withSteps = double(EncodeDrawingFile(steps->Snapshot()).size());
        g_bytes["shape"] = (withShapes - base) / (kShapes / 10);
        g_bytes["step"] = (withSteps - withShapes) / kSteps;
        state.SetIterationTime(1);
    }
}

// A row of the summary; "met?" is said only for a row with a goal.
void Row(const char* measure, const std::string& figure, const char* goal = "", bool met = false) {
    std::printf("%-46s %-40s %-16s %s\n", measure, figure.c_str(), goal,
                *goal == 0 ? ""
                : met      ? "yes"
                           : "NO");
}

std::string Format(const char* format, double a, double b = 0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The figures this run measured under each name: a benchmark left out by a
// filter, or a run that only lists them, measured nothing.
bool Ran(const std::map<std::string, double>& figures, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!figures.contains(name))
            return false;
    return true;
}

// The rows of what ran, each with the figures it needs.
void PrintSummary() {
    if (g_seconds.empty() && g_bytes.empty())
        return;
    const auto& s = g_seconds;
    const auto& b = g_bytes;
    std::printf("\nSummary (%u cores), %d shapes, %d one-shape steps\n",
                std::thread::hardware_concurrency(), kShapes, kSteps);
    std::printf("%-46s %-40s %-16s %s\n", "measure", "figure", "goal", "met?");
    if (Ran(s, {"make"}))
        Row("making the shapes in one transaction", Format("%.1f ms", s.at("make") * 1e3));
    if (Ran(s, {"make", "make without journal"})) {
        const double bare = s.at("make without journal"), make = s.at("make");
        Row("the same without the journal", Format("%.1f ms = %.2f x", bare * 1e3, bare / make));
        // A two-point shape touches three ids: its own and its points'.
        Row("  making with the journal / without",
            Format("%.2f x, %.0f ns a touched id", make / bare,
                   (make - bare) / (3.0 * kShapes) * 1e9),
            "<= 1.1 x", make <= 1.1 * bare);
    }
    if (Ran(s, {"make", "open"})) {
        const double open = s.at("open"), make = s.at("make");
        Row("Open", Format("%.1f ms = %.2f x making", open * 1e3, open / make), "<= 1.3 x making",
            open <= 1.3 * make);
    }
    if (Ran(s, {"make", "save"})) {
        const double save = s.at("save"), make = s.at("make");
        Row("Save", Format("%.1f ms = %.2f x making", save * 1e3, save / make), "<= 0.5 x making",
            save <= 0.5 * make);
    }
    if (Ran(s, {"save with steps"}))
        Row("Save with the steps", Format("%.1f ms", s.at("save with steps") * 1e3), "<= 1 s",
            s.at("save with steps") <= 1);
    if (Ran(s, {"open with steps"}))
        Row("Open with the steps", Format("%.1f ms", s.at("open with steps") * 1e3), "<= 1 s",
            s.at("open with steps") <= 1);
    if (Ran(s, {"recovery snapshot"}))
        Row("recovery copy on the user-interface thread",
            Format("%.1f ms", s.at("recovery snapshot") * 1e3), "<= 50 ms",
            s.at("recovery snapshot") <= 0.05);
    if (Ran(b, {"shape", "step"})) {
        Row("bytes a two-point shape", Format("%.1f", b.at("shape")), "<= 48", b.at("shape") <= 48);
        Row("bytes a one-shape step", Format("%.1f", b.at("step")), "<= 64", b.at("step") <= 64);
    }
    if (Ran(b, {"save with steps"}))
        Row("file with the steps", Format("%.1f MB", b.at("save with steps") / 1e6));
}

} // namespace

int main(int argc, char** argv) {
    BenchmarkArgs args(argc, argv);
    using DrawDllInitFn = decltype(&DrawDllInit);
    HMODULE library = LoadLibraryA("QuilloShapes.dll");
    auto init =
        library ? reinterpret_cast<DrawDllInitFn>(GetProcAddress(library, "DrawDllInit")) : nullptr;
    // Reached both when the library does not load and when it lacks the DrawDllInit export.
    if (!init) {
        std::fprintf(stderr, "QuilloShapes not found beside the benchmark\n");
        return 1;
    }
    // Hands the library the function through which it registers its shape kinds. This comes before
    // the benchmarks run, because they insert, save and rebuild shapes. The library is not
    // unloaded in main.
    init(&RegisterShapeKind);

    auto seconds = [](benchmark::internal::Benchmark* b) {
        // A fixed count of five iterations takes the place of the library's own choice, so
        // --benchmark_min_time does not change these runs.
        b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
    };
    // The argument arrives as state.range(0): for Make it says whether to keep the journal, for
    // SaveDrawing and OpenDrawing how many steps to add.
    seconds(benchmark::RegisterBenchmark("Make/100000 shapes, one transaction", Make)->Arg(1));
    seconds(benchmark::RegisterBenchmark("Make/100000 shapes, no journal", Make)->Arg(0));
    seconds(benchmark::RegisterBenchmark("Save/100000 shapes", SaveDrawing)->Arg(0));
    seconds(benchmark::RegisterBenchmark("Open/100000 shapes", OpenDrawing)->Arg(0));
    seconds(benchmark::RegisterBenchmark("Save/100000 shapes + steps", SaveDrawing)->Arg(kSteps));
    seconds(benchmark::RegisterBenchmark("Open/100000 shapes + steps", OpenDrawing)->Arg(kSteps));
    seconds(
        benchmark::RegisterBenchmark("RecoverySnapshot/100000 shapes + steps", RecoverySnapshot));
    // Sizes need no repeated measuring, so one iteration is enough.
    benchmark::RegisterBenchmark("FileSizes", FileSizes)->UseManualTime()->Iterations(1);
    benchmark::Initialize(args.Count(), args.Pointers());
    benchmark::RunSpecifiedBenchmarks();
    // Has to follow the run, which fills g_seconds and g_bytes.
    PrintSummary();
    return 0;
}
