// DeltaEncode in AVX-512. A page of records has a run every word or two,
// so a loop over runs spends its time on branches. Instead the page goes
// through three passes without a test per run: the runs' starts and
// literals, compressed out of 32 words at a time; the slot stream they make
// (a count before every run of two or more), 16 runs at a time, with one
// bit per slot saying whether it is a literal; and the stream cut into
// blocks of 15 slots, where only a count that would take a block's last
// slot needs a look.
#include "engine/internal/delta_format.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include <bit>

#define QUILLO_WIDE __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,bmi2,popcnt")))

namespace {

using namespace delta_format;

// Every array takes a whole vector stored at its last position.
constexpr int kSlack = 64;
constexpr uint32_t kLastSlot = 1u << (kSlots - 1);

alignas(64) constexpr uint16_t kLanes[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                             11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                             22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
// Lane 2j takes lane j of the first vector (a count), lane 2j + 1 lane j of
// the second (its literal).
alignas(64) constexpr uint16_t kPairs[32] = {0,  32, 1,  33, 2,  34, 3,  35, 4,  36, 5,
                                             37, 6,  38, 7,  39, 8,  40, 9,  41, 10, 42,
                                             11, 43, 12, 44, 13, 45, 14, 46, 15, 47};

struct Runs {
    alignas(64) uint16_t start[kPageWords + kSlack]; // start[count] is the page's end
    alignas(64) uint16_t literal[kPageWords + kSlack];
    int count;
};

// The slots in order, from slots[1] on: slots[0] is room for the flag word,
// so that a block is one load from the slot before its first.
struct Stream {
    alignas(64) uint16_t slots[1 + kPageWords + kSlack];
    uint64_t literal[kPageWords / 64 + 2]; // bit j: slot j is a literal
    int count;
};

QUILLO_WIDE inline __m256i Load16Lanes(const uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The 32 words of the difference from byte `at` on: of the page alone, or
// XORed with its before image on the way in, so that the difference is
// never stored.
template <bool kChange>
QUILLO_WIDE inline __m512i Difference(const uint8_t* now, const uint8_t* before, int at) {
    const __m512i v = _mm512_loadu_si512(now + at);
    if constexpr (kChange)
        return _mm512_xor_si512(v, _mm512_loadu_si512(before + at));
    return v;
}

template <bool kChange>
QUILLO_WIDE void FindRuns(const uint8_t* now, const uint8_t* before, Runs& runs) {
    const __m512i lanes = _mm512_load_si512(kLanes);
    // Word 0 always starts a run; it is compared with itself.
    const __m512i first = _mm512_maskz_sub_epi16(~1u, lanes, _mm512_set1_epi16(1));
    int n = 0;
    for (int k = 0; k < kPageWords; k += 32) {
        const __m512i words = Difference<kChange>(now, before, 2 * k);
        const __m512i previous = k == 0 ? _mm512_permutexvar_epi16(first, words)
                                        : Difference<kChange>(now, before, 2 * k - 2);
        const __mmask32 starts = _mm512_cmpneq_epi16_mask(words, previous) | (k == 0);
        _mm512_storeu_si512(runs.literal + n, _mm512_maskz_compress_epi16(starts, words));
        const __m512i at = _mm512_add_epi16(lanes, _mm512_set1_epi16(short(k)));
        _mm512_storeu_si512(runs.start + n, _mm512_maskz_compress_epi16(starts, at));
        n += std::popcount(starts);
    }
    runs.start[n] = kPageWords;
    runs.count = n;
}

void AppendBits(uint64_t* bits, int at, uint64_t value) {
    const int shift = at % 64;
    bits[at / 64] |= value << shift;
    if (shift > 32)
        bits[at / 64 + 1] |= value >> (64 - shift);
}

QUILLO_WIDE void MakeSlots(const Runs& runs, Stream& stream) {
    const __m512i pairs = _mm512_load_si512(kPairs);
    const __m256i one = _mm256_set1_epi16(1);
    for (uint64_t& bits : stream.literal)
        bits = 0;
    int q = 0;
    for (int k = 0; k < runs.count; k += 16) {
        const __m256i length =
            _mm256_sub_epi16(Load16Lanes(runs.start + k + 1), Load16Lanes(runs.start + k));
        const int left = runs.count - k;
        const uint32_t valid = left >= 16 ? 0xFFFF : (1u << left) - 1;
        const uint32_t counted = _mm256_cmpgt_epu16_mask(length, one) & valid;
        const uint32_t keep = _pdep_u32(counted, 0x55555555) | _pdep_u32(valid, 0xAAAAAAAA);
        const __m512i both =
            _mm512_permutex2var_epi16(_mm512_castsi256_si512(length), pairs,
                                      _mm512_castsi256_si512(Load16Lanes(runs.literal + k)));
        _mm512_storeu_si512(stream.slots + 1 + q, _mm512_maskz_compress_epi16(keep, both));
        AppendBits(stream.literal, q, _pext_u32(0xAAAAAAAA, keep));
        q += std::popcount(keep);
    }
    stream.count = q;
}

uint32_t FifteenBits(const uint64_t* bits, int at) {
    const int shift = at % 64;
    uint64_t v = bits[at / 64] >> shift;
    if (shift > 64 - kSlots)
        v |= bits[at / 64 + 1] << (64 - shift);
    return uint32_t(v) & 0x7FFF;
}

QUILLO_WIDE int WriteBlocks(Stream& stream, uint8_t* out) {
    uint8_t* block = out;
    int j = 0;
    const int q = stream.count;
    while (q - j >= kSlots) {
        uint32_t flags = FifteenBits(stream.literal, j);
        __m256i v = Load16Lanes(stream.slots + j);
        if (flags & kLastSlot) {
            j += kSlots;
        } else {
            // A count may not take the last slot, since its literal would
            // fall into the next block: one word of its run goes there, and
            // the rest of the run opens the next block.
            uint16_t& count = stream.slots[1 + j + kSlots - 1];
            v = _mm256_mask_set1_epi16(v, 1u << kSlots, short(stream.slots[1 + j + kSlots]));
            flags |= kLastSlot;
            if (count > 2) {
                --count;
                j += kSlots - 1;
            } else {
                j += kSlots;
            }
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(block),
                            _mm256_mask_set1_epi16(v, 1, short(flags)));
        block += kBlockBytes;
    }
    // The last block: the slots left, then a count of 0.
    const int i = q - j;
    __m256i v = _mm256_mask_set1_epi16(Load16Lanes(stream.slots + j), 1,
                                       short(FifteenBits(stream.literal, j) & ((1u << i) - 1)));
    v = _mm256_mask_set1_epi16(v, 1u << (i + 1), 0);
    _mm256_mask_storeu_epi16(block, (2u << (i + 1)) - 1, v);
    return int(block - out) + 2 * (i + 2);
}

// A page whose every word starts a run, as noise gives: blocks of fifteen
// literals straight from the runs, then eight and the end marker.
QUILLO_WIDE int WriteSingles(const Runs& runs, uint8_t* out) {
    constexpr int kFull = kPageWords / kSlots, kLeft = kPageWords % kSlots;
    for (int b = 0; b < kFull; ++b) {
        const __m256i v = _mm256_maskz_expandloadu_epi16(0xFFFE, runs.literal + kSlots * b);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + kBlockBytes * b),
                            _mm256_mask_set1_epi16(v, 1, 0x7FFF));
    }
    __m256i v = _mm256_maskz_expandloadu_epi16(uint16_t(((1u << kLeft) - 1) << 1),
                                               runs.literal + kSlots * kFull);
    v = _mm256_mask_set1_epi16(v, 1, short((1u << kLeft) - 1));
    _mm256_mask_storeu_epi16(out + kBlockBytes * kFull, (2u << (kLeft + 1)) - 1, v);
    return kBlockBytes * kFull + 2 * (kLeft + 2);
}

template <bool kChange>
QUILLO_WIDE int Encode(const uint8_t* now, const uint8_t* before, uint8_t* out) {
    Runs runs;
    FindRuns<kChange>(now, before, runs);
    if (runs.count == kPageWords)
        return WriteSingles(runs, out);
    Stream stream;
    MakeSlots(runs, stream);
    return WriteBlocks(stream, out);
}

} // namespace

namespace {

bool ProcessorHasWide() {
    // The processor is examined by a constructor that may not have run yet
    // when this library is used from another's.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("avx512bitalg") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
}

} // namespace

bool DeltaWideAvailable() {
    static const bool available = ProcessorHasWide();
    return available;
}

int DeltaEncodeWide(const void* difference, void* out) {
    return Encode<false>(static_cast<const uint8_t*>(difference), nullptr,
                         static_cast<uint8_t*>(out));
}

int DeltaEncodeChangeWide(const void* now, const void* before, void* out) {
    return Encode<true>(static_cast<const uint8_t*>(now), static_cast<const uint8_t*>(before),
                        static_cast<uint8_t*>(out));
}

#else

bool DeltaWideAvailable() {
    return false;
}
int DeltaEncodeWide(const void* difference, void* out) {
    return DeltaEncodePortable(difference, out);
}
int DeltaEncodeChangeWide(const void* now, const void* before, void* out) {
    return DeltaEncodeChangePortable(now, before, out);
}

#endif
