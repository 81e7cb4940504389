// DeltaApply in AVX-512. The delta's words are first laid out in a side
// image of the page, block after block, each block with one store from the
// word where it starts, so that each store only overwrites what the one
// before left past its end; the image is then XORed onto the page in
// 64-byte steps. A block of singles and short runs is expanded in
// registers: its literals and their runs' lengths compressed out of the
// slots, the lengths summed into each run's first word, and the word -> run
// map counted from those first words. Any other block goes slot by slot, as
// in the portable decoder, but into the image; a delta whose first block is
// such a block goes to the portable decoder whole.
#include "engine/internal/delta_format.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include <bit>

#define QUILLO_WIDE                                                                                \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,avx512bitalg,bmi,bmi2,popcnt")))

namespace {

using namespace delta_format;

constexpr unsigned kWords = kPageWords;
// The most words a block expanded in registers covers: one vector.
constexpr unsigned kVectorWords = 32;
// Flag bit of slot 14. Counts never sit there, so a block of DeltaEncode's
// with this bit set is full, and all of its 32 bytes can be read at once;
// the last block, which ends at the end marker, never has it.
constexpr unsigned kLastSlot = 1u << (kSlots - 1);

// On the decoder's stack, so applying allocates nothing and may be entered
// again; stores of a vector from the page's last word land in the slack.
struct alignas(64) Image {
    uint16_t words[kWords + 2 * kVectorWords];
};

alignas(64) constexpr uint16_t kAtOrBelow[32] = {
    0x1,   0x3,    0x7,    0xF,    0x1F,   0x3F,  0x7F,   0xFF,   0x1FF,  0x3FF, 0x7FF,
    0xFFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF, 0x1,   0x3,    0x7,    0xF,    0x1F,  0x3F,
    0x7F,  0xFF,   0x1FF,  0x3FF,  0x7FF,  0xFFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF};
// Lanes 0 to 15 take the start mask's low half, 16 to 31 its high half.
alignas(64) constexpr uint16_t kHalves[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Lane l takes lane l - by, or a zero from the second vector.
template <int by> struct Up {
    alignas(32) static constexpr uint16_t index[16] = {
        0 < by ? 16 : 0 - by,   1 < by ? 16 : 1 - by,   2 < by ? 16 : 2 - by,
        3 < by ? 16 : 3 - by,   4 < by ? 16 : 4 - by,   5 < by ? 16 : 5 - by,
        6 < by ? 16 : 6 - by,   7 < by ? 16 : 7 - by,   8 < by ? 16 : 8 - by,
        9 < by ? 16 : 9 - by,   10 < by ? 16 : 10 - by, 11 < by ? 16 : 11 - by,
        12 < by ? 16 : 12 - by, 13 < by ? 16 : 13 - by, 14 < by ? 16 : 14 - by,
        15 < by ? 16 : 15 - by};
};

template <int by> QUILLO_WIDE inline __m256i Shifted(__m256i v) {
    return _mm256_permutex2var_epi16(
        v, _mm256_load_si256(reinterpret_cast<const __m256i*>(Up<by>::index)),
        _mm256_setzero_si256());
}

QUILLO_WIDE inline uint32_t OrLanes(__m512i v) {
    const __m256i half = _mm256_or_si256(_mm512_maskz_extracti64x4_epi64(0xF, v, 0),
                                         _mm512_maskz_extracti64x4_epi64(0xF, v, 1));
    __m128i quarter = _mm_or_si128(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1));
    quarter = _mm_or_si128(quarter, _mm_shuffle_epi32(quarter, 0x4E));
    quarter = _mm_or_si128(quarter, _mm_shuffle_epi32(quarter, 0xB1));
    return uint32_t(_mm_cvtsi128_si32(quarter));
}

// A full block (kLastSlot set) from word counter on into the image, when
// it covers at most 32 words, none past the page, and holds no end marker;
// false, storing nothing, for any other block.
QUILLO_WIDE inline bool InRegisters(uint16_t* image, const uint8_t* block, unsigned counter,
                                    Progress& progress) {
    // Lane 0 holds the flag word, lane i + 1 slot i.
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
    const unsigned flags = Load16(block);
    const uint32_t literals = (flags & 0x7FFF) << 1;
    const uint32_t counts = (~flags & 0x7FFF) << 1;
    if (_mm256_mask_cmpeq_epi16_mask(__mmask16(counts), v, _mm256_setzero_si256()))
        return false;
    // A literal's run is the count in the slot before it, if that is one.
    const __m256i lengths =
        _mm256_mask_mov_epi16(_mm256_set1_epi16(1), __mmask16(counts << 1), Shifted<1>(v));
    const __m256i runs = _mm256_maskz_compress_epi16(__mmask16(literals), lengths);
    if (_mm256_cmpgt_epu16_mask(runs, _mm256_set1_epi16(kVectorWords)))
        return false;
    __m256i ends = _mm256_add_epi16(runs, Shifted<1>(runs));
    ends = _mm256_add_epi16(ends, Shifted<2>(ends));
    ends = _mm256_add_epi16(ends, Shifted<4>(ends));
    ends = _mm256_add_epi16(ends, Shifted<8>(ends));
    const unsigned covered = unsigned(_mm256_extract_epi16(ends, 15));
    if (covered > kVectorWords || counter + covered > kWords)
        return false;
    // A bit at each run's first word.
    const __mmask16 present = __mmask16(_bzhi_u32(0xFFFF, unsigned(std::popcount(literals))));
    const uint32_t starts = OrLanes(
        _mm512_maskz_sllv_epi32(present, _mm512_set1_epi32(1),
                                _mm512_maskz_cvtepu16_epi32(0xFFFF, _mm256_sub_epi16(ends, runs))));
    // Word w belongs to the run that starts at the last start at or below it.
    const __m512i halves =
        _mm512_permutexvar_epi16(_mm512_load_si512(kHalves), _mm512_set1_epi32(int(starts)));
    __m512i index = _mm512_popcnt_epi16(_mm512_and_si512(halves, _mm512_load_si512(kAtOrBelow)));
    index = _mm512_mask_add_epi16(index, 0xFFFF0000u, index,
                                  _mm512_set1_epi16(short(std::popcount(starts & 0xFFFF) - 1)));
    index = _mm512_mask_sub_epi16(index, 0xFFFFu, index, _mm512_set1_epi16(1));
    const __m512i words = _mm512_maskz_permutexvar_epi16(
        _bzhi_u32(~0u, covered), index,
        _mm512_castsi256_si512(_mm256_maskz_compress_epi16(__mmask16(literals), v)));
    _mm512_storeu_si512(image + counter, words);
    progress = {counter + covered, covered >= kSlots};
    return true;
}

QUILLO_WIDE inline void Fill(uint16_t* at, uint16_t value, unsigned run) {
    const __m512i v = _mm512_set1_epi16(short(value));
    for (unsigned k = 0; k < run; k += kVectorWords)
        _mm512_storeu_si512(at + k, v);
}

// A block slot by slot into the image from word start on, any counts and
// literals in any order, every run clipped at the page's end; ends the
// delta at the end marker and, under the 15-word rule, after a full block
// that covered fewer than 15 words.
QUILLO_WIDE Progress SlotBySlot(uint16_t* image, const uint8_t* block, unsigned start,
                                bool fifteenWordRule) {
    const Progress at = ClippedSlots(block, Load16(block), 0, start,
                                     [image](unsigned at, uint16_t slot, unsigned run)
                                         QUILLO_WIDE { Fill(image + at, slot, run); });
    return {at.counter, at.more && (!fifteenWordRule || at.counter - start >= kSlots)};
}

QUILLO_WIDE void XorImage(uint8_t* page, const uint16_t* image, unsigned words) {
    unsigned k = 0;
    for (; k + kVectorWords <= words; k += kVectorWords) {
        uint8_t* at = page + 2 * k;
        _mm512_storeu_si512(at,
                            _mm512_xor_si512(_mm512_loadu_si512(at), _mm512_load_si512(image + k)));
    }
    if (k < words) {
        const __mmask32 tail = _bzhi_u32(~0u, words - k);
        uint8_t* at = page + 2 * k;
        _mm512_mask_storeu_epi16(
            at, tail,
            _mm512_xor_si512(_mm512_maskz_loadu_epi16(tail, at), _mm512_load_si512(image + k)));
    }
}

} // namespace

QUILLO_WIDE int DeltaApplyWide(void* page, const void* delta) {
    const uint8_t* block = static_cast<const uint8_t*>(delta);
    Image side;
    uint16_t* image = side.words;
    Progress at{0, true};
    // Every block here starts with room for 15 singles on the page.
    for (;; block += kBlockBytes) {
        const unsigned flags = Load16(block);
        if (flags == 0x7FFF) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(image + at.counter),
                                _mm256_maskz_loadu_epi16(0x7FFF, block + 2));
            at.counter += kSlots;
        } else if (!(flags & kLastSlot) || !InRegisters(image, block, at.counter, at)) {
            // A delta that opens with a long run is mostly runs, which the
            // portable decoder applies a run at a time onto the page.
            if (at.counter == 0)
                return DeltaApplyPortable(page, delta);
            at = SlotBySlot(image, block, at.counter, true);
        }
        if (!at.more || at.counter > kWords - kSlots)
            break;
    }
    // The page's last few words, when no block has reached its end yet.
    if (at.more && at.counter < kWords)
        at = SlotBySlot(image, block + kBlockBytes, at.counter, false);
    XorImage(static_cast<uint8_t*>(page), image, at.counter);
    return int(at.counter);
}

#else

int DeltaApplyWide(void* page, const void* delta) {
    return DeltaApplyPortable(page, delta);
}

#endif
