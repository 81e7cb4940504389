#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/internal/delta_format.h"
#include "engine/txn.h"

namespace {

using Page = std::vector<uint16_t>; // 2048 words

constexpr int kWords = 2048;
constexpr int kWorstCase = 4372;

// The encoding written out slot by slot, the way the format is described,
// to hold the fast encoder to the exact same bytes.
std::vector<uint16_t> ReferenceEncode(const Page& d) {
    std::vector<uint16_t> out;
    int remaining = kWords, position = 0;
    for (;;) {
        uint16_t block[16] = {};
        int i = 0;
        while (i < 15) {
            if (remaining == 0) {
                block[1 + i] = 0;
                out.insert(out.end(), block, block + i + 2);
                return out;
            }
            int run = 1;
            if (i <= 13 && remaining > 1)
                while (run < remaining && run < 65535 && d[position + run] == d[position])
                    ++run;
            if (run >= 2)
                block[1 + i++] = uint16_t(run);
            block[1 + i] = d[position];
            block[0] |= uint16_t(1u << i);
            ++i;
            position += run;
            remaining -= run;
        }
        out.insert(out.end(), block, block + 16);
    }
}

// The delta in a buffer of exactly its size, as commit keeps it, so that
// the sanitizers see a decoder that reads past its end.
std::vector<uint16_t> Encode(const Page& d) {
    std::vector<uint16_t> out(kWorstCase / 2 + 64, 0xEEEE);
    const int n = DeltaEncode(d.data(), out.data());
    EXPECT_EQ(n % 2, 0);
    return std::vector<uint16_t>(out.begin(), out.begin() + n / 2);
}

// No two neighbouring words equal, none zero.
Page Distinct(int words, uint16_t first = 1) {
    Page d(words);
    for (int k = 0; k < words; ++k)
        d[k] = uint16_t(first + k % 2);
    return d;
}

TEST(DeltaCodec, AllZeroDifferenceIsEightBytes) {
    EXPECT_EQ(Encode(Page(kWords)), (std::vector<uint16_t>{0x0002, 2048, 0, 0}));
}

TEST(DeltaCodec, SingleChangedWordGivesTheDescribedBytes) {
    Page d(kWords);
    d[5] = 0x1234;
    std::vector<uint8_t> out(kWorstCase);
    ASSERT_EQ(DeltaEncode(d.data(), out.data()), 14);
    const std::vector<uint8_t> expected = {0x16, 0x00, 0x05, 0x00, 0x00, 0x00, 0x34,
                                           0x12, 0xFA, 0x07, 0x00, 0x00, 0x00, 0x00};
    out.resize(14);
    EXPECT_EQ(out, expected);
}

TEST(DeltaCodec, NoEqualNeighboursIsTheWorstCase) {
    const auto out = Encode(Distinct(kWords));
    ASSERT_EQ(out.size() * 2, size_t(kWorstCase));
    // 136 full blocks of 15 literals, then 8 literals and the end marker.
    for (int b = 0; b < 136; ++b)
        EXPECT_EQ(out[16 * b], 0x7FFF) << "block " << b;
    EXPECT_EQ(out[16 * 136], 0x00FF);
    EXPECT_EQ(out.back(), 0);
}

TEST(DeltaCodec, RunReachingTheLastSlotIsCut) {
    // 14 literals fill S0..S13; a run of ten 7s starts at S14.
    Page d(kWords);
    for (int k = 0; k < 14; ++k)
        d[k] = uint16_t(100 + k);
    for (int k = 14; k < 24; ++k)
        d[k] = 7;
    const auto out = Encode(d);
    EXPECT_EQ(out[0], 0x7FFF);
    EXPECT_EQ(out[15], 7); // S14: one word of the run
    // Next block: S0 counts the other nine, S1 is their literal.
    EXPECT_EQ(out[16] & 3, 0b10);
    EXPECT_EQ(out[17], 9);
    EXPECT_EQ(out[18], 7);
}

TEST(DeltaCodec, RunWithOneWordLeftAfterTheCutOpensWithALiteral) {
    Page d(kWords);
    for (int k = 0; k < 14; ++k)
        d[k] = uint16_t(100 + k);
    d[14] = d[15] = 7;
    const auto out = Encode(d);
    EXPECT_EQ(out[15], 7);
    EXPECT_EQ(out[16] & 1, 1); // S0 of the next block is a literal ...
    EXPECT_EQ(out[17], 7);     // ... of the second 7
}

TEST(DeltaCodec, InputEndingWithAFullBlockGetsATrailingEndMarkerBlock) {
    // A count and a literal for 10 zeros, then 13 + 135 x 15 literals fill
    // exactly 136 blocks.
    Page d(kWords);
    const Page tail = Distinct(kWords - 10);
    std::copy(tail.begin(), tail.end(), d.begin() + 10);
    const auto out = Encode(d);
    ASSERT_EQ(out.size(), size_t(136 * 16 + 2));
    EXPECT_EQ(out[136 * 16], 0);
    EXPECT_EQ(out[136 * 16 + 1], 0);
    EXPECT_EQ(out, ReferenceEncode(d));

    // The decoder stops after the 2048th word and never reads that block.
    std::vector<uint16_t> garbled = out;
    garbled[136 * 16] = 0xFFFF;
    garbled[136 * 16 + 1] = 0xFFFF;
    std::vector<uint16_t> page(kWords + 64, 0);
    EXPECT_EQ(DeltaApply(page.data(), garbled.data()), kWords);
    EXPECT_TRUE(std::equal(d.begin(), d.end(), page.begin()));
    for (int k = kWords; k < kWords + 64; ++k)
        ASSERT_EQ(page[k], 0) << "wrote past the page at word " << k;
}

// Singles, then one run, then singles to the end of the page: as the two
// lengths vary, blocks of fifteen singles start at every position and end
// the page with every number of words left, and the run starts, ends and is
// cut at every slot of a block.
TEST(DeltaCodec, RunsAndSinglesAtEveryBlockEdgeMatchTheDescribedEncoding) {
    std::vector<int> runs = {0};
    for (int run = 2; run <= 32; ++run)
        runs.push_back(run);
    // Runs that take more than one 16-word store of the decoder's.
    for (int run : {33, 47, 48, 49, 100})
        runs.push_back(run);
    runs.push_back(kWords);
    for (int singles = 0; singles <= 46; ++singles) {
        runs.back() = kWords - singles; // a run to the end of the page
        for (int run : runs) {
            for (uint16_t value : {uint16_t(0), uint16_t(7)}) {
                SCOPED_TRACE(::testing::Message()
                             << singles << " singles, a run of " << run << " words of " << value);
                Page d(kWords);
                for (int k = 0; k < kWords; ++k)
                    d[k] = uint16_t(1 + k % 2); // no two neighbours equal
                std::fill(d.begin() + singles, d.begin() + singles + run, value);
                const auto delta = Encode(d);
                ASSERT_EQ(delta, ReferenceEncode(d));

                // Applied, it covers the page exactly, and not a word more.
                std::vector<uint16_t> page(kWords + 32, 0);
                ASSERT_EQ(DeltaApply(page.data(), delta.data()), kWords);
                ASSERT_TRUE(std::equal(d.begin(), d.end(), page.begin()));
                for (int k = kWords; k < kWords + 32; ++k)
                    ASSERT_EQ(page[k], 0) << "wrote past the page at word " << k;
            }
        }
    }
}

// A family of differences: sparse changes, dense noise, and runs of random
// lengths that cross block borders.
Page RandomDifference(std::mt19937& rng, int kind) {
    Page d(kWords);
    auto word = [&] { return uint16_t(rng()); };
    switch (kind) {
    case 0: { // sparse
        const int changes = 1 + int(rng() % 64);
        for (int c = 0; c < changes; ++c)
            d[rng() % kWords] = word();
        break;
    }
    case 1: // dense
        for (auto& w : d)
            w = word();
        break;
    case 2: { // runs of a few values, lengths 1 to 40
        const uint16_t values[] = {0, 0, 1, 0xFFFF, word()};
        for (int k = 0; k < kWords;) {
            const int len = 1 + int(rng() % 40);
            const uint16_t v = values[rng() % 5];
            for (int j = 0; j < len && k < kWords; ++j)
                d[k++] = v;
        }
        break;
    }
    case 3: { // one long run of a non-zero value somewhere
        const int from = int(rng() % kWords), len = int(rng() % (kWords - from)) + 1;
        std::fill(d.begin() + from, d.begin() + from + len, uint16_t(word() | 1));
        break;
    }
    case 4: // records: mostly single words, short zero runs, now and then a gap or a run
        for (int k = 0; k < kWords;) {
            const unsigned pick = rng() % 16;
            const int len = pick < 9 ? 1 : pick < 14 ? 2 + int(rng() % 10) : 2 + int(rng() % 80);
            const uint16_t v = pick < 9 ? word() : pick < 15 ? uint16_t(0) : uint16_t(word() | 1);
            for (int j = 0; j < len && k < kWords; ++j)
                d[k++] = v;
        }
        break;
    }
    return d;
}

TEST(DeltaCodec, RandomDifferencesMatchTheDescribedEncodingAndRoundTrip) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 5000; ++round) {
        const int kind = round % 5;
        const Page d = RandomDifference(rng, kind);
        const auto delta = Encode(d);
        ASSERT_EQ(delta, ReferenceEncode(d)) << "round " << round << " kind " << kind;
        ASSERT_LE(delta.size() * 2, size_t(kWorstCase));

        Page p(kWords);
        for (auto& w : p)
            w = uint16_t(rng());
        const Page before = p;
        ASSERT_EQ(DeltaApply(p.data(), delta.data()), kWords);
        for (int k = 0; k < kWords; ++k)
            ASSERT_EQ(p[k], uint16_t(before[k] ^ d[k])) << "round " << round << " word " << k;
        DeltaApply(p.data(), delta.data());
        ASSERT_EQ(p, before) << "round " << round;
    }
}

// An output buffer of exactly the worst case, ending at an inaccessible
// page, so that a byte written past it faults.
class FencedOutput {
public:
    FencedOutput() {
        m_base = static_cast<uint8_t*>(
            mmap(nullptr, 3 * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        EXPECT_NE(m_base, MAP_FAILED);
        mprotect(m_base + 2 * 4096, 4096, PROT_NONE);
    }
    ~FencedOutput() { munmap(m_base, 3 * 4096); }
    uint8_t* data() { return m_base + 2 * 4096 - kWorstCase; }

private:
    uint8_t* m_base;
};

// A page of 48-byte tree nodes, first written, as the heap lays them out:
// single words with short zero runs between them.
Page RecordsPage(std::mt19937& rng) {
    Page d(kWords);
    for (int node = 0; node + 24 <= kWords; node += 24) {
        d[node] = 0x2C;
        for (int link = 0; link < 3; ++link)
            if (rng() % 4 != 0) {
                d[node + 2 + 4 * link] = uint16_t(rng() | 1);
                d[node + 3 + 4 * link] = 0xEBC0;
                d[node + 4 + 4 * link] = 0x7F6A;
            }
        d[node + 14] = uint16_t(rng() % 2);
        d[node + 16] = uint16_t(node);
        d[node + 18] = uint16_t(rng() % 1100);
        d[node + 20] = uint16_t(rng() % 1100);
    }
    return d;
}

// Both encoders, the one this processor uses and the portable one, write
// the same bytes and no byte past the delta, from the difference and from
// the page with its before image (`before`, XORed with d: the page now).
void ExpectBothEncodersAgree(const Page& d, const Page& before, FencedOutput& wide,
                             FencedOutput& portable) {
    Page now(kWords);
    for (int k = 0; k < kWords; ++k)
        now[k] = uint16_t(d[k] ^ before[k]);
    std::memset(portable.data(), 0xEE, kWorstCase);
    const int n = DeltaEncodePortable(d.data(), portable.data());
    const auto encoders = {+[](const Page& d, const Page&, const Page&, void* out) {
                               return DeltaEncode(d.data(), out);
                           },
                           +[](const Page&, const Page& now, const Page& before, void* out) {
                               return DeltaEncodeChange(now.data(), before.data(), out);
                           },
                           +[](const Page&, const Page& now, const Page& before, void* out) {
                               return DeltaEncodeChangePortable(now.data(), before.data(), out);
                           }};
    for (auto encode : encoders) {
        std::memset(wide.data(), 0xEE, kWorstCase);
        ASSERT_EQ(encode(d, now, before, wide.data()), n);
        ASSERT_EQ(std::memcmp(wide.data(), portable.data(), kWorstCase), 0);
        for (int k = n; k < kWorstCase; ++k)
            ASSERT_EQ(wide.data()[k], 0xEE) << "wrote past the delta at byte " << k;
    }
}

TEST(DeltaCodec, WideAndPortableEncodersWriteTheSameBytes) {
    if (!DeltaWideAvailable())
        GTEST_SKIP() << "this processor runs the portable encoder only";
    FencedOutput wide, portable;
    std::mt19937 rng(4711);
    Page before(kWords);
    for (auto& w : before)
        w = uint16_t(rng());
    for (int round = 0; round < 20000; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const int kind = round % 6;
        const Page d = kind == 5 ? RecordsPage(rng) : RandomDifference(rng, kind);
        ExpectBothEncodersAgree(d, before, wide, portable);
        if (HasFatalFailure())
            return;
    }
    // Every run length at every position of the first blocks, over singles
    // and over zeros: runs cut at the last slot with one, two and more words
    // left, and pages that end at every slot of a block.
    for (uint16_t ground : {uint16_t(0), uint16_t(0xFFFF)})
        for (int at = 0; at < 40; ++at)
            for (int run = 1; run <= 40; ++run)
                for (int end : {kWords, kWords - at - run}) {
                    Page d(kWords, ground);
                    for (int k = 0; k < at; ++k)
                        d[k] = uint16_t(1 + k % 2);
                    std::fill(d.begin() + at, d.begin() + at + run, uint16_t(9));
                    for (int k = at + run; k < end; ++k)
                        d[k] = uint16_t(3 + k % 2);
                    ExpectBothEncodersAgree(d, before, wide, portable);
                    if (HasFatalFailure())
                        return;
                }
}

} // namespace
