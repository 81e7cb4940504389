// Runs the engine benchmarks and ends with the goals: each figure next to
// what it is meant to reach.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/benchmark_args.h"
#include "bench/engine/figures.h"

namespace {

// Keeps the counters of every run for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Calls the base class first, so the usual console table still prints. The counters are then
    // stored under the full run name, including the parts the library adds, such as
    // "/manual_time". A later report of the same name replaces the earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_counters[run.benchmark_name()] = run.counters;
    }

    // The counter of a run, or 0 when that run was filtered out.
    double Get(const std::string& run, const char* counter) const {
        auto r = m_counters.find(run);
        if (r == m_counters.end())
            return 0;
        auto c = r->second.find(counter);
        // A run can exist without the counter: ReportPerPage leaves out x_floor while the floor is
        // still zero. That gives 0 here too, which PrintSummary takes as not known.
        return c == r->second.end() ? 0 : c->second.value;
    }

private:
    std::map<std::string, benchmark::UserCounters> m_counters;
};

// met counts only when known is true; otherwise the last column is "-". The widths match the
// heading that PrintSummary prints.
void Row(const char* measure, const std::string& figure, const char* goal, bool known, bool met) {
    std::printf("%-44s %-34s %-22s %s\n", measure, figure.c_str(), goal,
                known ? (met ? "yes" : "NO") : "-");
}

// Each conversion in format must take a double. Arguments beyond those the format uses are
// ignored, and text past 95 characters is cut off.
std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

void PrintSummary(const SummaryReporter& r) {
    std::printf("\nSummary (%u cores)\n", std::thread::hardware_concurrency());
    std::printf("%-44s %-34s %-22s %s\n", "measure", "figure", "goal", "met?");
    // The run names must match what RegisterCaptureBenchmarks registers, plus the "/manual_time"
    // that the library appends for UseManualTime.
    const struct {
        const char* measure;
        const char* run;
        const char* goal;
        double limit;
    } perPage[] = {
        {"capture per page, 64 pages a transaction", "CapturePerPage/64/manual_time",
         "<= 1.1 x floor", 1.1},
        {"capture per page, 512 pages a transaction", "CapturePerPage/512/manual_time",
         "<= 1.1 x floor", 1.1},
        {"commit per page, 64 neighbouring pages", "CommitPerPage/64/manual_time", "<= 0.5 x floor",
         0.5},
        {"undo per page, 64 neighbouring pages", "UndoPerPage/64/manual_time", "<= 0.5 x floor",
         0.5},
    };
    // The way the programs get first, then mprotect when that is another.
    const char* way =
        VirtualProtectionInUse() == VirtualProtection::WriteProtect ? "write protect" : "mprotect";
    for (const std::string suffix : {"", "/mprotect"}) {
        const std::string floorRun = "FaultFloor" + suffix + "/manual_time";
        // When mprotect is the way in use, its runs carry no suffix, so the second pass finds no
        // floor and prints nothing.
        if (r.Get(floorRun, "ns_per_page") == 0)
            continue;
        const std::string floorMeasure =
            std::string("fault floor per page, ") + (suffix.empty() ? way : "mprotect");
        Row(floorMeasure.c_str(), Format("%.0f ns", r.Get(floorRun, "ns_per_page")), "", false,
            false);
        for (const auto& p : perPage) {
            std::string run = p.run;
            // The way's suffix belongs before the library's ending:
            // "CapturePerPage/64/manual_time" becomes "CapturePerPage/64/mprotect/manual_time".
            run.insert(run.find("/manual_time"), suffix);
            const double ns = r.Get(run, "ns_per_page"), ratio = r.Get(run, "x_floor");
            // With a floor of 1000 ns and a capture of 1080 ns, the ratio is 1.08, which meets a
            // limit of 1.1. A ratio of 0 means the run is absent, so the row shows "-".
            Row(p.measure, Format("%.0f ns = %.2f x floor", ns, ratio), p.goal, ratio > 0,
                ratio <= p.limit);
        }
    }
    for (const char* kind : {"sparse", "dense", "records"}) {
        const std::string own = std::string("Encode/DeltaEncode/") + kind;
        const std::string lz4 = std::string("Encode/LZ4_compress_default/") + kind;
        const std::string zstd = std::string("Encode/ZSTD_compress_1/") + kind;
        const double speed = r.Get(own, "bytes_per_second"),
                     lz4Speed = r.Get(lz4, "bytes_per_second"),
                     zstdSpeed = r.Get(zstd, "bytes_per_second");
        const bool sparse = std::strcmp(kind, "sparse") == 0;
        const std::string speedMeasure = std::string("DeltaEncode speed, ") + kind;
        // Only sparse pages have a goal. Without the check on lz4Speed, two absent runs would
        // compare as 0 >= 0 and count as met.
        Row(speedMeasure.c_str(),
            Format("%.2f GB/s = %.1f x LZ4, %.1f x zstd", speed / 1e9, speed / lz4Speed,
                   speed / zstdSpeed),
            sparse ? ">= 2 x LZ4" : "", sparse && lz4Speed > 0, speed >= 2 * lz4Speed);
        const double size = r.Get(own, "out_bytes"), lz4Size = r.Get(lz4, "out_bytes"),
                     zstdSize = r.Get(zstd, "out_bytes");
        const std::string sizeMeasure = std::string("DeltaEncode bytes per page, ") + kind;
        Row(sizeMeasure.c_str(), Format("%.0f (LZ4 %.0f, zstd %.0f)", size, lz4Size, zstdSize),
            sparse ? "<= LZ4" : "", sparse && lz4Size > 0, size <= lz4Size);
        const std::string apply = std::string("Decode/DeltaApply/") + kind;
        const std::string applyMeasure = std::string("DeltaApply speed, ") + kind;
        const double applySpeed = r.Get(apply, "bytes_per_second");
        // 4096e9 is a page's bytes times the nanoseconds in a second, so 8.192 GB/s comes out as
        // 500 ns a page.
        Row(applyMeasure.c_str(),
            Format("%.2f GB/s, %.0f ns a page = %.1f x LZ4 decode", applySpeed / 1e9,
                   4096e9 / applySpeed,
                   applySpeed / r.Get(std::string("Decode/LZ4_decompress_safe/") + kind,
                                      "bytes_per_second")),
            "", false, false);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must outlive Initialize and the run, because the library is handed pointers into its
    // strings.
    BenchmarkArgs args(argc, argv);

    RegisterCaptureBenchmarks();
    RegisterCodecBenchmarks();
    benchmark::Initialize(args.Count(), args.Pointers());
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    return 0;
}
