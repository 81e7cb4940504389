// What Open costs at its bounds. Refused files, each against the goal the
// programs keep whatever the file's size (0.1 s, 64 MB): a 3 GB file whose
// header says it is small, 200 MB of noise after a header, 200 MB whose
// header fits but whose checksum does not, 200 MB that is no drawing, 3 GB
// whose header fits but whose checksum does not, and 3 GB laid out as a
// drawing (a count of points that fills it) whose checksum alone is wrong,
// which only reading it whole can tell. And a
// file of 1,000,000 one-point steps against its peer, the same drawing as
// Save keeps it (the 10,000 newest steps, the rest in the base): Open folds
// what is beyond the bound into the base.
// Memory is the growth of the process's peak resident size over the call.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/common/benchmark_args.h"
#include "drawing/drawing_file_reader.h"
#include "drawing/drawing_session.h"
#include "engine/txn.h"
#include "engine/txn_guard.h"

namespace {

struct Cost {
    double seconds = 1e9;
    double bytes = 0;
};
std::map<std::string, Cost> g_costs;

QString PathOf(const char* name) {
    static QTemporaryDir dir;
    return dir.filePath(name);
}

// The process's resident size in bytes, or its peak since the last reset.
double Resident(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size())) * 1024;
    return 0;
}

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

template <class Body> void Measure(benchmark::State& state, const std::string& name, Body body) {
    ResetPeak();
    const double before = Resident("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    body();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    Cost& cost = g_costs[name];
    cost.seconds = std::min(cost.seconds, seconds);
    cost.bytes = std::max(cost.bytes, Resident("VmHWM:") - before);
}

std::vector<uint8_t> Header(uint64_t length, uint32_t crc) {
    std::vector<uint8_t> bytes(kDrawingFileMagic, kDrawingFileMagic + 8);
    for (uint64_t field : {uint64_t(kDrawingFileVersion), uint64_t(crc)})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(field >> (8 * i)));
    for (int i = 0; i < 8; ++i)
        bytes.push_back(uint8_t(length >> (8 * i)));
    return bytes;
}

// head, then noise bytes of noise, then a hole up to size.
void WriteFile(const QString& path, std::vector<uint8_t> head, size_t noise, uint64_t size) {
    std::mt19937 random(1);
    for (size_t i = 0; i < noise; ++i)
        head.push_back(uint8_t(random()));
    const int fd = open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    (void)!write(fd, head.data(), head.size());
    (void)!ftruncate(fd, off_t(size));
    close(fd);
}

DrawingFileRead Read(const QString& path) {
    const int fd = open(path.toUtf8().constData(), O_RDONLY);
    DrawingFileRead read = ReadDrawingFile(fd);
    close(fd);
    return read;
}

constexpr uint64_t kThreeGB = uint64_t(3) << 30;
constexpr size_t k200MB = 200u << 20;
constexpr uint32_t kLaidOutPoints = 250000000;

// The head of a file of count points (all zero, in the hole that follows)
// and nothing else: its counts fit, its checksum is wrong.
std::vector<uint8_t> LaidOut(uint32_t count) {
    std::vector<uint8_t> bytes = Header(16 + 12 * uint64_t(count), 1);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(count >> (8 * i)));
    return bytes;
}

struct Refusal {
    const char* name;
    const char* file;
};
const Refusal kRefusals[] = {
    {"3 GB, its header saying 98,458 bytes", "sparse.qlo"},
    {"200 MB of noise after a header", "noise.qlo"},
    {"200 MB, its checksum wrong", "checksum.qlo"},
    {"200 MB of noise, no drawing", "foreign.qlo"},
    {"3 GB, its header fitting, its checksum wrong", "sparse-checksum.qlo"},
    {"3 GB laid out, its checksum wrong", "laid-out.qlo"},
};

void Refused(benchmark::State& state) {
    const Refusal& r = kRefusals[state.range(0)];
    for (auto _ : state) {
        DrawingFileRead read;
        Measure(state, r.name, [&] { read = Read(PathOf(r.file)); });
        if (read.outcome != DrawingFileRead::Outcome::Refused)
            state.SkipWithError("the file was not refused");
    }
}

// A base of one point and count steps that add one point each, as a file
// keeps them: the oldest all but `kept` of them already in the base.
DrawingFile Steps(size_t count, size_t kept) {
    DrawingFile file;
    file.base.points = {{1, 0, 0}};
    for (size_t i = 0; i < count - kept; ++i)
        file.base.points.push_back({uint32_t(i + 2), int32_t(i), 1});
    file.undo.resize(kept);
    for (size_t i = count - kept; i < count; ++i)
        file.undo[i - (count - kept)].pointsAdded = {{uint32_t(i + 2), int32_t(i), 1}};
    return file;
}

void WriteSteps(const char* name, size_t count, size_t kept) {
    const std::vector<uint8_t> bytes = EncodeDrawingFile(Steps(count, kept));
    std::ofstream(PathOf(name).toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void OpenSteps(benchmark::State& state) {
    const bool many = state.range(0) != 0;
    const char* file = many ? "million.qlo" : "bound.qlo";
    for (auto _ : state) {
        std::unique_ptr<DrawingSession> session;
        Measure(state, many ? "1,000,000 steps" : "as saved", [&] {
            const DrawingFileRead read = Read(PathOf(file));
            RunOrDie([&] { session = std::make_unique<DrawingSession>(read.drawing); });
        });
    }
}

void PrintSummary() {
    std::printf("\n%-44s %-34s %-22s %s\n", "measure", "figure", "goal", "met?");
    for (const Refusal& r : kRefusals) {
        if (!g_costs.contains(r.name))
            continue;
        const Cost& c = g_costs[r.name];
        const bool met = c.seconds < 0.1 && c.bytes < 64e6;
        std::printf("%-44s %8.2f ms, %8.1f MB %17s %-22s %s\n", r.name, c.seconds * 1e3,
                    c.bytes / 1e6, "", "< 0.1 s, < 64 MB", met ? "yes" : "NO");
    }
    if (g_costs.contains("1,000,000 steps") && g_costs.contains("as saved")) {
        const Cost& many = g_costs["1,000,000 steps"];
        const Cost& bound = g_costs["as saved"];
        const double size = double(EncodeDrawingFile(Steps(1000000, 1000000)).size());
        std::printf("%-44s %8.1f ms = %.2f x, %.1f MB = %.1f x its file %-6s %-22s %s\n",
                    "Open of 1,000,000 one-point steps", many.seconds * 1e3,
                    many.seconds / bound.seconds, many.bytes / 1e6, many.bytes / size, "",
                    "<= 1.3 x as saved", many.seconds <= 1.3 * bound.seconds ? "yes" : "NO");
        std::printf("%-44s %8.1f ms, %.1f MB\n", "Open of the same drawing as Save keeps it",
                    bound.seconds * 1e3, bound.bytes / 1e6);
    }
}

} // namespace

int main(int argc, char** argv) {
    BenchmarkArgs args(argc, argv);
    WriteFile(PathOf("sparse.qlo"), Header(98458, 0), 0, kThreeGB);
    WriteFile(PathOf("noise.qlo"), Header(98458, 0), k200MB, 24 + k200MB);
    WriteFile(PathOf("checksum.qlo"), Header(k200MB, 1), k200MB, 24 + k200MB);
    WriteFile(PathOf("foreign.qlo"), {}, k200MB, k200MB);
    WriteFile(PathOf("sparse-checksum.qlo"), Header(kThreeGB - 24, 1), 0, kThreeGB);
    WriteFile(PathOf("laid-out.qlo"), LaidOut(kLaidOutPoints), 0, 24 + 16 + 12 * kLaidOutPoints);
    WriteSteps("million.qlo", 1000000, 1000000);
    WriteSteps("bound.qlo", 1000000, 10000);

    auto seconds = [](benchmark::internal::Benchmark* b) {
        b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    };
    for (int i = 0; i < int(std::size(kRefusals)); ++i)
        seconds(benchmark::RegisterBenchmark((std::string("Refused/") + kRefusals[i].name).c_str(),
                                             Refused)
                    ->Arg(i));
    seconds(benchmark::RegisterBenchmark("Open/the same, 10,000 steps kept", OpenSteps)->Arg(0));
    seconds(benchmark::RegisterBenchmark("Open/1,000,000 one-point steps", OpenSteps)->Arg(1));
    benchmark::Initialize(args.Count(), args.Pointers());
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    return 0;
}
