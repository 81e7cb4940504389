// What the delta encoder and decoder share: the block layout, the unaligned
// 16-bit slot access, and the two ways each is implemented.
#pragma once

#include <cstdint>
#include <cstring>

namespace delta_format {

constexpr int kPageWords = 2048;
// A block: one flag word, then this many slots of literals and run counts.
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

// Where a block left the page: the word after it, and whether the delta
// goes on. Returned by value so that the caller's count stays in a register.
struct Progress {
    unsigned counter;
    bool more;
};

// The slots of a block from slot `first` on, from word `at` on, any counts
// and literals in any order: put(at, literal, run) for each literal, its
// run clipped at the page's end. Ends the delta at the end marker.
template <class Put>
inline Progress ClippedSlots(const uint8_t* block, unsigned flags, int first, unsigned at,
                             Put put) {
    unsigned run = 1;
    for (int i = first; i < kSlots; ++i) {
        const uint16_t slot = Load16(block + 2 + 2 * i);
        if ((flags >> i & 1) == 0) {
            run = slot;
            if (run == 0)
                return {at, false};
            continue;
        }
        run = run < unsigned(kPageWords) - at ? run : unsigned(kPageWords) - at;
        put(at, slot, run);
        at += run;
        run = 1;
    }
    return {at, true};
}

} // namespace delta_format

// DeltaEncode and DeltaApply (engine/txn.h) in plain C++, for every
// processor.
int DeltaEncodePortable(const void* difference, void* out);
int DeltaApplyPortable(void* page, const void* delta);

// DeltaEncode of the XOR difference of two 4096-byte pages, the page as it
// is now and its before image.
int DeltaEncodeChange(const void* now, const void* before, void* out);
int DeltaEncodeChangePortable(const void* now, const void* before, void* out);

// Whether this processor runs the wide versions below (x86-64 with AVX-512
// byte and word instructions, VBMI2, BITALG and BMI2). Decided once.
bool DeltaWideAvailable();

// The same calls in 512-bit vector instructions: the same bytes, the same
// result, the same bounds on what they read and write. Call only when
// DeltaWideAvailable().
int DeltaEncodeWide(const void* difference, void* out);
int DeltaEncodeChangeWide(const void* now, const void* before, void* out);
int DeltaApplyWide(void* page, const void* delta);
