// The page delta codec against LZ4 and zstd on the same XOR differences.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zstd.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/engine/figures.h"
#include "engine/txn.h"

namespace {

constexpr size_t kPageBytes = 4096;
constexpr int kSample = 256; // pages per kind: stays in cache, varies enough

using Page = std::array<uint16_t, kPageBytes / 2>;
using Bytes = std::vector<char>;

enum class Kind { Sparse, Dense, Records };

// One tree node of a drawing's maps as the store heap holds it: the block's
// size word, three links (some null), a colour, a key and a small value.
// A page of them, first written, is its own difference: mostly single
// words, with short runs of zeros in the high halves and the nulls.
void FillRecords(Page& p, std::mt19937& rng) {
    constexpr int kNodeWords = 24; // 48 bytes
    const uint32_t base = 0xEBC00000u + (rng() % 0x10000) * 0x10u;
    auto put32 = [&](int& at, uint32_t v) {
        p[at++] = uint16_t(v);
        p[at++] = uint16_t(v >> 16);
    };
    auto link = [&](int& at) {
        const bool null = rng() % 4 == 0;
        put32(at, null ? 0 : base + (rng() % 0x4000) * 4);
        put32(at, null ? 0 : 0x7F6Au);
    };
    uint32_t key = rng() % 1000;
    for (int node = 0; node + kNodeWords <= int(p.size()); node += kNodeWords) {
        int at = node;
        put32(at, 0x2C);
        link(at);
        link(at);
        link(at);
        put32(at, rng() % 2);
        put32(at, ++key);
        put32(at, rng() % 1100);
        put32(at, rng() % 1100);
        put32(at, 0);
    }
}

// Sparse: 1 to 64 changed words at random places, the difference a
// transaction leaves on a page it touched here and there. Dense: noise.
// Records: a page that a transaction filled with new records.
const std::vector<Page>& Differences(Kind kind) {
    static const auto make = [](Kind k) {
        std::mt19937 rng(11 + int(k));
        std::vector<Page> pages(kSample);
        for (Page& p : pages) {
            p.fill(0);
            if (k == Kind::Dense) {
                for (auto& w : p)
                    w = uint16_t(rng());
            } else if (k == Kind::Records) {
                FillRecords(p, rng);
            } else {
                for (int c = 1 + int(rng() % 64); c > 0; --c)
                    p[rng() % p.size()] = uint16_t(1 + rng() % 0xFFFF);
            }
        }
        return pages;
    };
    static const std::vector<Page> sparse = make(Kind::Sparse), dense = make(Kind::Dense),
                                   records = make(Kind::Records);
    return kind == Kind::Sparse ? sparse : kind == Kind::Dense ? dense : records;
}

// One codec: how it compresses a page into out (capacity cap) and how it
// brings one back. Returns the compressed size.
struct Codec {
    int (*compress)(const void* page, char* out, int cap);
    void (*expand)(const char* in, int size, void* page);
};

int EngineCompress(const void* page, char* out, int) { return DeltaEncode(page, out); }
void EngineExpand(const char* in, int, void* page) { DeltaApply(page, in); }

int Lz4Compress(const void* page, char* out, int cap) {
    return LZ4_compress_default(static_cast<const char*>(page), out, kPageBytes, cap);
}
void Lz4Expand(const char* in, int size, void* page) {
    LZ4_decompress_safe(in, static_cast<char*>(page), size, kPageBytes);
}

ZSTD_CCtx* CompressContext() {
    static ZSTD_CCtx* cctx = ZSTD_createCCtx();
    return cctx;
}
int ZstdCompress(const void* page, char* out, int cap) {
    return int(ZSTD_compressCCtx(CompressContext(), out, cap, page, kPageBytes, 1));
}
void ZstdExpand(const char* in, int size, void* page) {
    static ZSTD_DCtx* dctx = ZSTD_createDCtx();
    ZSTD_decompressDCtx(dctx, page, kPageBytes, in, size);
}

constexpr int kOutCap = 8192;

void BM_Compress(benchmark::State& state, Codec codec, Kind kind) {
    const auto& pages = Differences(kind);
    alignas(64) char out[kOutCap];
    size_t outBytes = 0;
    size_t i = 0;
    for (auto _ : state) {
        outBytes += size_t(codec.compress(pages[i].data(), out, kOutCap));
        benchmark::DoNotOptimize(out);
        i = (i + 1) % pages.size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPageBytes);
    state.counters["out_bytes"] = double(outBytes) / double(state.iterations());
}

void BM_Expand(benchmark::State& state, Codec codec, Kind kind) {
    const auto& pages = Differences(kind);
    std::vector<Bytes> compressed;
    for (const Page& p : pages) {
        Bytes out(kOutCap);
        out.resize(size_t(codec.compress(p.data(), out.data(), kOutCap)));
        compressed.push_back(std::move(out));
    }
    alignas(64) Page page{};
    size_t i = 0;
    for (auto _ : state) {
        codec.expand(compressed[i].data(), int(compressed[i].size()), page.data());
        benchmark::DoNotOptimize(page);
        i = (i + 1) % compressed.size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPageBytes);
}

} // namespace

void RegisterCodecBenchmarks() {
    struct Named {
        const char* encode;
        const char* decode;
        Codec codec;
    };
    const Named codecs[] = {
        {"DeltaEncode", "DeltaApply", {EngineCompress, EngineExpand}},
        {"LZ4_compress_default", "LZ4_decompress_safe", {Lz4Compress, Lz4Expand}},
        {"ZSTD_compress_1", "ZSTD_decompress", {ZstdCompress, ZstdExpand}},
    };
    for (Kind kind : {Kind::Sparse, Kind::Dense, Kind::Records}) {
        const std::string suffix = kind == Kind::Sparse  ? "/sparse"
                                   : kind == Kind::Dense ? "/dense"
                                                         : "/records";
        for (const Named& c : codecs)
            benchmark::RegisterBenchmark((std::string("Encode/") + c.encode + suffix).c_str(),
                                         BM_Compress, c.codec, kind);
        for (const Named& c : codecs)
            benchmark::RegisterBenchmark((std::string("Decode/") + c.decode + suffix).c_str(),
                                         BM_Expand, c.codec, kind);
    }
}
