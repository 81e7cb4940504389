// DeltaApply given deltas that DeltaEncode never makes: it must change its
// page exactly as the format's own decoding does (words past the page
// dropped), write nowhere else, read no more than the longest delta's
// blocks, and leave nothing behind that changes the next delta's result.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/internal/delta_format.h"
#include "engine/txn.h"

namespace {

constexpr int kWords = 2048;
constexpr size_t kPage = 4096;
// A full block that covers fewer than 15 words ends a delta, so none has
// more blocks than this.
constexpr int kMostBlocks = (kWords + 14) / 15;
// Bytes the decoder may read: all but the last of those blocks with a
// look-ahead of one block and a flag word, then the last one.
constexpr size_t kMostBytes = 32 * (kMostBlocks - 1) + 66;
constexpr uint8_t kFence = 0xA5;

using Delta = std::vector<uint16_t>;

// The decoding as the format describes it, slot by slot, with the words
// that would fall past the page left out, and a full block that covers
// fewer than 15 words ending the delta.
void ReferenceApply(uint16_t* page, const Delta& delta) {
    unsigned counter = 0;
    for (int b = 0;; ++b) {
        const uint16_t* block = delta.data() + 16 * b;
        const unsigned start = counter;
        unsigned run = 1;
        for (int i = 0; i < 15; ++i) {
            const uint16_t slot = block[1 + i];
            if ((block[0] >> i & 1) == 0) {
                run = slot;
                if (run == 0)
                    return;
                continue;
            }
            for (unsigned k = 0; k < run && counter + k < kWords; ++k)
                page[counter + k] ^= slot;
            counter += run;
            run = 1;
        }
        if (counter >= kWords || counter - start < 15)
            return;
    }
}

// A page between two fenced pages, themselves between inaccessible ones, so
// that a write just past the page shows in the fence and a far one faults;
// and room for a delta whose kMostBytes end right at an inaccessible page.
class RunOrUnwind {
public:
    RunOrUnwind() {
        m_pages = static_cast<uint8_t*>(
            mmap(nullptr, 5 * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        m_delta = static_cast<uint8_t*>(
            mmap(nullptr, 3 * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(m_pages, kPage, PROT_NONE);
        mprotect(m_pages + 4 * kPage, kPage, PROT_NONE);
        mprotect(m_delta + 2 * kPage, kPage, PROT_NONE);
        std::memset(m_pages + kPage, kFence, kPage);
        std::memset(m_pages + 3 * kPage, kFence, kPage);
    }
    ~RunOrUnwind() {
        munmap(m_pages, 5 * kPage);
        munmap(m_delta, 3 * kPage);
    }

    uint16_t* page() { return reinterpret_cast<uint16_t*>(m_pages + 2 * kPage); }

    // The delta placed so that reading beyond kMostBytes faults; words past
    // its end read as `filler`.
    const void* Place(const Delta& delta, uint16_t filler) {
        uint8_t* at = m_delta + 2 * kPage - kMostBytes;
        for (size_t k = 0; k < kMostBytes / 2; ++k) {
            const uint16_t w = k < delta.size() ? delta[k] : filler;
            std::memcpy(at + 2 * k, &w, 2);
        }
        return at;
    }

    // The delta placed so that reading one byte past its end faults.
    const void* PlaceAtTheEnd(const Delta& delta) {
        uint8_t* at = m_delta + 2 * kPage - 2 * delta.size();
        std::memcpy(at, delta.data(), 2 * delta.size());
        return at;
    }

    bool FencesIntact() const {
        for (size_t k = 0; k < kPage; ++k)
            if (m_pages[kPage + k] != kFence || m_pages[3 * kPage + k] != kFence)
                return false;
        return true;
    }

private:
    uint8_t* m_pages;
    uint8_t* m_delta;
};

Delta Encode(const std::vector<uint16_t>& difference) {
    Delta out(kMostBytes / 2);
    out.resize(size_t(DeltaEncode(difference.data(), out.data())) / 2);
    return out;
}

// Slot values that reach the decoder's edges: end markers, counts of one,
// short and long runs, the largest count.
uint16_t EdgySlot(std::mt19937& rng) {
    switch (rng() % 6) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return uint16_t(2 + rng() % 30);
    case 3:
        return uint16_t(rng() % 2100);
    case 4:
        return 65535;
    default:
        return uint16_t(rng());
    }
}

// Flag words that lean towards the shapes the decoder treats apart: fifteen
// literals, a literal in the last slot, counts side by side, no literal.
uint16_t EdgyFlags(std::mt19937& rng) {
    switch (rng() % 6) {
    case 0:
        return 0x7FFF;
    case 1:
        return 0;
    case 2:
        return uint16_t(rng() | 0x4000);
    case 3:
        return uint16_t((rng() | 0x4000) & ~(3u << (rng() % 13)));
    default:
        return uint16_t(rng());
    }
}

std::vector<uint16_t> RandomDifference(std::mt19937& rng) {
    std::vector<uint16_t> d(kWords, 0);
    for (int k = 0; k < kWords;) {
        const int len = rng() % 3 == 0 ? 1 + int(rng() % 40) : 1;
        const uint16_t v = rng() % 3 == 0 ? 0 : uint16_t(rng());
        for (int j = 0; j < len && k < kWords; ++j)
            d[k++] = v;
    }
    return d;
}

// A delta that DeltaEncode would not make: made-up blocks, or an encoded
// delta with some of its words overwritten.
Delta Malformed(std::mt19937& rng) {
    Delta delta;
    if (rng() % 2 == 0) {
        const int blocks = 1 + int(rng() % (kMostBlocks + 4));
        for (int b = 0; b < blocks; ++b) {
            delta.push_back(EdgyFlags(rng));
            for (int i = 0; i < 15; ++i)
                delta.push_back(EdgySlot(rng));
        }
    } else {
        delta = Encode(RandomDifference(rng));
        for (int n = 1 + int(rng() % 4); n > 0; --n) {
            uint16_t& w = delta[rng() % delta.size()];
            w = rng() % 2 ? EdgySlot(rng) : EdgyFlags(rng);
        }
    }
    delta.resize(std::min(delta.size(), kMostBytes / 2));
    return delta;
}

void FillRandom(uint16_t* page, std::mt19937& rng) {
    for (int k = 0; k < kWords; ++k)
        page[k] = uint16_t(rng());
}

// Applies the delta to the guarded page and holds the result to the
// reference.
void ExpectAppliedAsDescribed(RunOrUnwind& g, const Delta& delta, uint16_t filler) {
    std::vector<uint16_t> expected(g.page(), g.page() + kWords);
    ReferenceApply(expected.data(), [&] {
        Delta padded = delta;
        padded.resize(kMostBytes / 2, filler);
        return padded;
    }());
    const int covered = DeltaApply(g.page(), g.Place(delta, filler));
    EXPECT_GE(covered, 0);
    EXPECT_LE(covered, kWords);
    ASSERT_TRUE(g.FencesIntact());
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), g.page()));
}

struct Case {
    const char* what;
    Delta delta;
};

TEST(DeltaApplyMalformed, KnownHazardsStayInsideThePage) {
    Delta literals(16, 0x33); // a full block of fifteen literals
    literals[0] = 0x7FFF;
    Delta sideBySide = literals; // then a block with two counts side by side
    sideBySide.insert(sideBySide.end(),
                      {0x7FFC, 40000, 50000, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    Delta endingAfterLiterals = literals; // then an end marker opening a paired block
    endingAfterLiterals.insert(endingAfterLiterals.end(),
                               {0x7FFE, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    Delta onlyCounts(kMostBytes / 2, 7); // block after block covering nothing
    for (size_t k = 0; k < onlyCounts.size(); k += 16)
        onlyCounts[k] = 0;
    Delta countsOfOne(16, 0x11); // fifteen literals, then pairs of a count of one
    countsOfOne[0] = 0x7FFF;
    countsOfOne.insert(countsOfOne.end(), {0x5555, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9});
    countsOfOne.insert(countsOfOne.end(), countsOfOne.begin(), countsOfOne.begin() + 16);
    Delta pastTheEnd; // 136 full blocks of literals, then 15 more words
    for (int b = 0; b < 137; ++b) {
        pastTheEnd.push_back(0x7FFF);
        for (int i = 0; i < 15; ++i)
            pastTheEnd.push_back(uint16_t(0x100 + i));
    }
    const Case cases[] = {
        {"a run as long as a count can be", {0x0002, 65535, 0xBEEF, 0, 0, 0}},
        {"a run past the end after a long first block", {0x0002, 2040, 0x1111, 65535, 0x0000}},
        {"counts side by side", sideBySide},
        {"literals past the end of the page", pastTheEnd},
        {"a block that covers only 8 words", countsOfOne},
        {"an end marker where a block of singles and runs would begin", endingAfterLiterals},
        {"no end marker, no word covered", onlyCounts},
        {"no end marker at all", Delta(kMostBytes / 2, 0x0101)},
    };
    RunOrUnwind g;
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillRandom(g.page(), rng);
        ExpectAppliedAsDescribed(g, c.delta, 0xFFFF);
    }
}

// Malformed deltas, each followed by a well-formed one, onto pages of
// random contents: any word that a malformed delta left in the decoder's
// scratch space shows in the next result.
TEST(DeltaApplyMalformed, RandomDeltasChangeOnlyWhatTheyDescribe) {
    RunOrUnwind g;
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        for (int round = 0; round < 2500; ++round) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " round " << round);
            FillRandom(g.page(), rng);
            ExpectAppliedAsDescribed(g, Malformed(rng), uint16_t(rng()));
            if (HasFatalFailure())
                return;
            ExpectAppliedAsDescribed(g, Encode(RandomDifference(rng)), 0);
            if (HasFatalFailure())
                return;
        }
    }
}

// An encoded delta with one of its full blocks, at any depth and often
// among the last ones, replaced by a made-up block of singles and short
// runs in any order, now and then with an end marker or a count of one.
Delta Spliced(std::mt19937& rng) {
    Delta delta = Encode(RandomDifference(rng));
    const int blocks = int(delta.size() / 16);
    if (blocks == 0)
        return delta;
    const int b = rng() % 2 ? blocks - 1 - int(rng() % std::min(blocks, 3)) : int(rng() % blocks);
    uint16_t* block = delta.data() + 16 * b;
    block[0] = EdgyFlags(rng);
    for (int i = 0; i < 15; ++i) {
        const unsigned pick = rng() % 16;
        const bool count = (block[0] >> i & 1) == 0;
        block[1 + i] = !count      ? uint16_t(rng() % 4 ? rng() : 0)
                       : pick == 0 ? 0
                       : pick == 1 ? EdgySlot(rng)
                                   : uint16_t(1 + rng() % 16);
    }
    return delta;
}

// The decoder this processor uses and the portable one change the page
// alike and cover the same words, whatever the delta.
TEST(DeltaApplyMalformed, WideAndPortableDecodersAgree) {
    if (!DeltaWideAvailable())
        GTEST_SKIP() << "this processor runs the portable decoder only";
    RunOrUnwind g;
    std::mt19937 rng(99);
    for (int round = 0; round < 20000; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const Delta delta = round % 3 == 0   ? Malformed(rng)
                            : round % 3 == 1 ? Spliced(rng)
                                             : Encode(RandomDifference(rng));
        // A delta of DeltaEncode's is read to its end and no further.
        const void* placed =
            round % 3 == 2 ? g.PlaceAtTheEnd(delta) : g.Place(delta, uint16_t(rng()));
        FillRandom(g.page(), rng);
        std::vector<uint16_t> portable(g.page(), g.page() + kWords);
        const int covered = DeltaApplyPortable(portable.data(), placed);
        ASSERT_EQ(DeltaApplyWide(g.page(), placed), covered);
        ASSERT_TRUE(g.FencesIntact());
        ASSERT_TRUE(std::equal(portable.begin(), portable.end(), g.page()));
    }
}

} // namespace
