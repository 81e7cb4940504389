// What the delta encoder and decoder share: the block layout and the
// unaligned 16-bit slot access.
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
