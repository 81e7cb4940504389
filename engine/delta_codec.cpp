// Page deltas: a page's XOR difference as blocks of a flag word and 15 slots
// of 16-bit literals and run counts.
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/txn.h"

namespace {

constexpr int kPageWords = 2048;
constexpr int kSlots = 15;
constexpr int kBlockBytes = 2 * (kSlots + 1);

inline uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline void Store16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Number of words of the lowest-addressed part of x that are zero.
inline int LeadingZeroWords(uint64_t x) {
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(x) >> 4;
    else
        return std::countl_zero(x) >> 4;
}

// Length of the run of words equal to the word at `at`, at most `limit`.
// Differences are mostly long zero stretches, so compare four words at a
// time, eight when the first four all match.
inline int RunLength(const uint8_t* at, int limit) {
    const uint64_t pattern = Load16(at) * 0x0001000100010001ull;
    int run = 1;
    while (run + 8 <= limit) {
        const uint64_t a = Load64(at + 2 * run) ^ pattern;
        if (a != 0)
            return run + LeadingZeroWords(a);
        const uint64_t b = Load64(at + 2 * run + 8) ^ pattern;
        if (b != 0)
            return run + 4 + LeadingZeroWords(b);
        run += 8;
    }
    while (run < limit && Load16(at + 2 * run) == Load16(at))
        ++run;
    return run;
}

void XorRun(uint8_t* at, uint16_t value, int run) {
    for (int k = 0; k < run; ++k)
        Store16(at + 2 * k, Load16(at + 2 * k) ^ value);
}

} // namespace

int DeltaEncode(const void* difference, void* out) {
    const uint8_t* in = static_cast<const uint8_t*>(difference);
    uint8_t* const start = static_cast<uint8_t*>(out);
    uint8_t* block = start;
    int position = 0;
    for (;;) {
        uint16_t flags = 0;
        int i = 0;
        while (i < kSlots) {
            const int remaining = kPageWords - position;
            if (remaining == 0) {
                Store16(block + 2 + 2 * i, 0);
                Store16(block, flags);
                return int(block - start) + 2 * (i + 2);
            }
            // The last slot may not hold a count, since its literal would
            // fall into the next block. A run never exceeds the page, so it
            // stays below the 65535 a count can hold.
            const uint8_t* word = in + 2 * position;
            const int run = i < kSlots - 1 && remaining > 1 ? RunLength(word, remaining) : 1;
            if (run >= 2)
                Store16(block + 2 + 2 * i++, uint16_t(run));
            Store16(block + 2 + 2 * i, Load16(word));
            flags |= uint16_t(1u << i);
            ++i;
            position += run;
        }
        Store16(block, flags);
        block += kBlockBytes;
    }
}

int DeltaApply(void* page, const void* delta) {
    uint8_t* out = static_cast<uint8_t*>(page);
    const uint8_t* block = static_cast<const uint8_t*>(delta);
    int counter = 0;
    for (;;) {
        const uint16_t flags = Load16(block);
        int run = 1;
        for (int i = 0; i < kSlots; ++i) {
            const uint16_t slot = Load16(block + 2 + 2 * i);
            if ((flags >> i & 1) == 0) {
                run = slot;
                if (run == 0)
                    return counter;
                continue;
            }
            // Zero literals leave the page alone, so applying costs only
            // what changed.
            if (slot != 0)
                XorRun(out + 2 * counter, slot, run);
            counter += run;
            run = 1;
        }
        if (counter >= kPageWords)
            return counter;
        block += kBlockBytes;
    }
}
