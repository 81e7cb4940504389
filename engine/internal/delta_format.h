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

} // namespace delta_format

// DeltaEncode and DeltaApply (engine/txn.h) in plain C++, for every
// processor.
int DeltaEncodePortable(const void* difference, void* out);
int DeltaApplyPortable(void* page, const void* delta);

// Whether this processor runs the wide versions below (x86-64 with AVX-512
// byte and word instructions, VBMI2, BITALG and BMI2). Decided once.
bool DeltaWideAvailable();

// The same calls in 512-bit vector instructions: the same bytes, the same
// result, the same bounds on what they read and write. Call only when
// DeltaWideAvailable().
int DeltaEncodeWide(const void* difference, void* out);
int DeltaApplyWide(void* page, const void* delta);
