// Page deltas: a page's XOR difference as blocks of a flag word and 15 slots
// of 16-bit literals and run counts. Encoding; applying is delta_apply.cpp.
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/internal/delta_format.h"
#include "engine/txn.h"

namespace {

using namespace delta_format;

constexpr int kMaskWords = kPageWords / 64;

// Run starts of a page as a bit set: bit k is set when word k differs from
// word k - 1, and always for word 0. Finding them all in one pass of wide
// compares leaves the encoder only the runs to visit, however long the
// stretches between them.
#if defined(__SSE2__)
void FindRunStarts(const uint8_t* in, uint64_t* starts) {
    static_assert(std::endian::native == std::endian::little, "bit k is word k");
    auto load = [](const uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    // Each step compares 32 words with the words one before them.
    for (int k = 0; k < kPageWords; k += 32) {
        const uint8_t* at = in + 2 * k;
        const __m128i a = load(at), b = load(at + 16), c = load(at + 32), d = load(at + 48);
        const __m128i aBefore = k == 0 ? _mm_slli_si128(a, 2) : load(at - 2);
        const __m128i low =
            _mm_packs_epi16(_mm_cmpeq_epi16(a, aBefore), _mm_cmpeq_epi16(b, load(at + 14)));
        const __m128i high =
            _mm_packs_epi16(_mm_cmpeq_epi16(c, load(at + 30)), _mm_cmpeq_epi16(d, load(at + 46)));
        const uint32_t same = uint32_t(_mm_movemask_epi8(low)) | uint32_t(_mm_movemask_epi8(high))
                                                                     << 16;
        const uint32_t differ = ~same;
        std::memcpy(reinterpret_cast<uint8_t*>(starts) + k / 8, &differ, 4);
    }
    starts[0] |= 1;
}
#else
void FindRunStarts(const uint8_t* in, uint64_t* starts) {
    for (int w = 0; w < kMaskWords; ++w) {
        uint64_t bits = 0;
        for (int j = 0; j < 64; ++j) {
            const int k = 64 * w + j;
            bits |= uint64_t(k == 0 || Load16(in + 2 * k) != Load16(in + 2 * k - 2)) << j;
        }
        starts[w] = bits;
    }
}
#endif

// Whether the 15 words from position on are each a run of one: then a block
// is 15 literals, copied at once. Past the end of the page no bit is set.
bool FifteenSingles(const uint64_t* starts, int position) {
    const int first = position + 1, word = first / 64, shift = first % 64;
    uint64_t bits = starts[word] >> shift;
    if (shift > 64 - 15)
        bits |= starts[word + 1] << (64 - shift);
    return (bits & 0x7FFF) == 0x7FFF;
}

} // namespace

int DeltaEncodePortable(const void* difference, void* out) {
    const uint8_t* in = static_cast<const uint8_t*>(difference);
    uint8_t* const start = static_cast<uint8_t*>(out);
    uint64_t starts[kMaskWords + 1];
    FindRunStarts(in, starts);
    starts[kMaskWords] = 1; // the end of the page ends the last run

    uint8_t* block = start;
    uint16_t flags = 0;
    int i = 0;
    int position = 0;
    // Run starts after position: those of starts[word] still in later.
    int word = 0;
    uint64_t later = starts[0] & ~uint64_t(1);
    while (position < kPageWords) {
        if (i == 0 && FifteenSingles(starts, position)) {
            std::memcpy(block + 2, in + 2 * position, 2 * kSlots);
            Store16(block, 0x7FFF);
            block += kBlockBytes;
            position += kSlots;
            word = (position + 1) / 64;
            later = starts[word] & (~uint64_t(0) << ((position + 1) % 64));
            continue;
        }
        while (later == 0)
            later = starts[++word];
        const int next = 64 * word + std::countr_zero(later);
        // The last slot may not hold a count, since its literal would fall
        // into the next block: the run is cut there. A run never exceeds
        // the page, so it stays below the 65535 a count can hold.
        const int run = i == kSlots - 1 ? 1 : next - position;
        if (run >= 2)
            Store16(block + 2 + 2 * i++, uint16_t(run));
        Store16(block + 2 + 2 * i, Load16(in + 2 * position));
        flags |= uint16_t(1u << i);
        ++i;
        position += run;
        if (position == next)
            later &= later - 1;
        if (i == kSlots) {
            Store16(block, flags);
            block += kBlockBytes;
            flags = 0;
            i = 0;
        }
    }
    Store16(block + 2 + 2 * i, 0);
    Store16(block, flags);
    return int(block - start) + 2 * (i + 2);
}

int DeltaEncodeChangePortable(const void* now, const void* before, void* out) {
    alignas(64) uint64_t difference[kPageWords / 4];
    const uint64_t* a = static_cast<const uint64_t*>(now);
    const uint64_t* b = static_cast<const uint64_t*>(before);
    for (int k = 0; k < kPageWords / 4; ++k)
        difference[k] = a[k] ^ b[k];
    return DeltaEncodePortable(difference, out);
}
