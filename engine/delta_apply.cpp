// Applying a page delta. Blocks of singles with a few runs between them, as
// pages of records give, are laid out in a side image of the page with
// fixed-size stores and no test per word; the image is then XORed onto the
// page a chunk at a time. Blocks of fifteen literals go straight onto the
// page, and so do the first and the last block and blocks of long runs,
// slot by slot.
//
// Whatever it is given, the decoder writes only inside its page and leaves
// the image clean: runs are clipped at the page's end, a block that breaks
// the format's rules goes slot by slot, and a full block that covers fewer
// than 15 words, which the encoder never writes, ends the delta, so no more
// blocks are read than the longest delta has. The checks sit on counts and
// on blocks, none on the literals of the common blocks.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/internal/delta_format.h"
#include "engine/txn.h"

namespace {

using delta_format::ClippedSlots;
using delta_format::kBlockBytes;
using delta_format::kSlots;
using delta_format::Load16;
using delta_format::Progress;
using delta_format::Store16;

constexpr unsigned kPageWords = delta_format::kPageWords;
// The image's mask has one bit for each chunk of 32 words.
constexpr unsigned kChunkWords = 32;
// Stores into the image are 16 words wide and may start up to 14 words past
// the page's end; they land in this slack.
constexpr unsigned kSlackWords = 64;
// A block that covered more words than this was mostly runs: the next block
// is taken slot by slot, where each run costs one step however long it is.
constexpr unsigned kRunsCover = 60;
// Flag bit of slot 14. Counts never sit there and the encoder writes the
// bits after an end marker as 0, so a block with this bit set is full.
constexpr unsigned kLastSlotLiteral = 1u << (kSlots - 1);

template <class T> void XorWide(uint8_t* at, const uint8_t* from) {
    T a, b;
    std::memcpy(&a, at, sizeof a);
    std::memcpy(&b, from, sizeof b);
    a ^= b;
    std::memcpy(at, &a, sizeof a);
}

// A block of 15 literals covers the next 15 words in order; XORing its zero
// literals too changes nothing and saves a test per word.
void XorLiterals(uint8_t* at, const uint8_t* slots) {
    XorWide<uint64_t>(at, slots);
    XorWide<uint64_t>(at + 8, slots + 8);
    XorWide<uint64_t>(at + 16, slots + 16);
    XorWide<uint32_t>(at + 24, slots + 24);
    XorWide<uint16_t>(at + 28, slots + 28);
}

void XorRun(uint8_t* at, uint16_t value, unsigned run) {
    for (unsigned k = 0; k < run; ++k)
        Store16(at + 2 * k, Load16(at + 2 * k) ^ value);
}

// The slots of a block from slot `first` on, onto the page from word at on,
// any counts and literals in any order, every run clipped at the page's
// end. Ends the delta at the end marker.
Progress ApplyClipped(uint8_t* out, const uint8_t* block, unsigned flags, int first, unsigned at) {
    return ClippedSlots(block, flags, first, at, [out](unsigned at, uint16_t slot, unsigned run) {
        if (slot != 0)
            XorRun(out + 2 * at, slot, run);
    });
}

// One block onto the page, slot by slot, from word start on, where the
// block's 15 slots taken as singles still fit the page. A count whose run
// could carry the block past the page's end hands the rest of the block to
// ApplyClipped. Ends the delta at the end marker, and after a full block
// that covered fewer than 15 words.
Progress ApplySlots(uint8_t* out, const uint8_t* block, unsigned flags, unsigned start) {
    unsigned at = start, run = 1;
    for (int i = 0; i < kSlots; ++i) {
        const uint16_t slot = Load16(block + 2 + 2 * i);
        if ((flags >> i & 1) == 0) {
            run = slot;
            if (run == 0)
                return {at, false};
            if (at + run + unsigned(kSlots - i) > kPageWords) {
                const Progress rest = ApplyClipped(out, block, flags, i, at);
                return {rest.counter, rest.more && rest.counter - start >= kSlots};
            }
            continue;
        }
        // Zero literals leave the page alone, so applying costs only
        // what changed.
        if (slot != 0)
            XorRun(out + 2 * at, slot, run);
        at += run;
        run = 1;
    }
    return {at, at - start >= kSlots};
}

// Whether a block can be laid out in the image: its last slot is a literal
// and every count is followed by one, as the encoder writes them.
inline bool CountsPaired(unsigned flags) {
    const unsigned counts = ~flags & (kLastSlotLiteral - 1);
    return (flags & kLastSlotLiteral) && (counts & counts >> 1) == 0;
}

// The page's XOR pattern as far as the image blocks laid it out. Between
// calls every word of the page's part is zero and the mask is empty; a
// chunk that may hold a non-zero word has its bit set until it is XORed onto
// the page and cleared. The slack never reaches the page. One per thread,
// so applying allocates nothing.
struct Image {
    alignas(64) uint16_t words[kPageWords + kSlackWords];
    uint64_t mask;
};

thread_local Image t_image{};

inline uint16_t Word(const uint16_t* at) {
    uint16_t v;
    std::memcpy(&v, at, 2);
    return v;
}

inline void Put16(uint16_t* at, const uint16_t* from) {
    std::memcpy(at, from, 32);
}

inline void Fill16(uint16_t* at, uint16_t value) {
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi16(short(value));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 8), v);
#else
    const uint64_t v = value * uint64_t(0x0001000100010001);
    std::memcpy(at, &v, 8);
    std::memcpy(at + 4, &v, 8);
    std::memcpy(at + 8, &v, 8);
    std::memcpy(at + 12, &v, 8);
#endif
}

// The chunks that hold words from through last.
inline uint64_t Chunks(unsigned from, unsigned last) {
    return (~uint64_t(0) >> (63 - last / kChunkWords)) & (~uint64_t(0) << (from / kChunkWords));
}

// A full block whose counts are paired (CountsPaired) into the image, from
// word counter on, up to the word after it or the count of 0 that ends the
// delta; a block that covered fewer than 15 words ends it too. The block's words are laid out
// piece by piece in order, each store 16 words wide: a run of singles is
// copied from the slots, the words past it are overwritten by the next
// piece, and the zeros stored at the end cover what the last one left. A
// run stores its value over its first 16 words; the rest of a zero run is
// zero already, a longer one of another value is filled on.
Progress ImageBlock(Image& image, const uint8_t* block, unsigned flags, unsigned counter) {
    // A copy of the singles reads up to 17 slots past the block: from the
    // delta itself while the next block is full, else from a padded copy.
    uint16_t padded[3 * kSlots + 3];
    const uint16_t* slots;
    if (Load16(block + kBlockBytes) & kLastSlotLiteral) {
        slots = reinterpret_cast<const uint16_t*>(block + 2);
    } else {
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, block + 2, 2 * kSlots);
        slots = padded;
    }
    uint16_t* const w = image.words;
    unsigned p = counter, from = 0;
    bool more = true;
    Put16(w + p, slots);
    for (unsigned counts = ~flags & (kLastSlotLiteral - 1); counts != 0; counts &= counts - 1) {
        const unsigned c = unsigned(std::countr_zero(counts));
        p += c - from;
        const unsigned count = Word(slots + c);
        if (count == 0) {
            more = false;
            from = kSlots;
            break;
        }
        // Clipped at the page's end: what a malformed count stores past it
        // lands in the slack.
        const unsigned run = std::min(count, p < kPageWords ? kPageWords - p : 0);
        const uint16_t value = Word(slots + c + 1);
        Fill16(w + p, value);
        if (run > 16 && value != 0)
            for (unsigned k = 16; k < run; k += 16)
                Fill16(w + p + k, value);
        p += run;
        from = c + 2;
        Put16(w + p, slots + from);
    }
    p += kSlots - from;
    Fill16(w + p, 0);
    // Whatever the block left non-zero lies in its own words.
    p = std::min(p, kPageWords);
    if (p > counter)
        image.mask |= Chunks(counter, p - 1);
    return {p, more && p - counter >= kSlots};
}

void XorChunk(uint8_t* at, uint8_t* from) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (unsigned k = 0; k < 2 * kChunkWords; k += 16) {
        auto* page = reinterpret_cast<__m128i*>(at + k);
        auto* image = reinterpret_cast<__m128i*>(from + k);
        _mm_storeu_si128(page, _mm_xor_si128(_mm_loadu_si128(page), _mm_load_si128(image)));
        _mm_store_si128(image, zero);
    }
#else
    for (unsigned k = 0; k < 2 * kChunkWords; k += 8)
        XorWide<uint64_t>(at + k, from + k);
    std::memset(from, 0, 2 * kChunkWords);
#endif
}

// XORs the marked chunks onto the page and leaves the image empty again.
void Flush(uint8_t* out, Image& image) {
    for (uint64_t m = image.mask; m != 0; m &= m - 1) {
        const unsigned c = unsigned(std::countr_zero(m));
        XorChunk(out + 2 * kChunkWords * c,
                 reinterpret_cast<uint8_t*>(image.words + kChunkWords * c));
    }
    image.mask = 0;
}

} // namespace

int DeltaApplyPortable(void* page, const void* delta) {
    uint8_t* out = static_cast<uint8_t*>(page);
    const uint8_t* block = static_cast<const uint8_t*>(delta);
    Image& image = t_image;
    // The first block goes slot by slot, so that a sparse delta never
    // uses the image.
    unsigned counter = 0, cover = kRunsCover + 1;
    bool more = true;
    // Every block here starts with room for 15 singles on the page.
    for (;; block += kBlockBytes) {
        const unsigned flags = Load16(block);
        if (flags == 0x7FFF) {
            XorLiterals(out + 2 * counter, block + 2);
            counter += kSlots;
            cover = kSlots;
        } else {
            const Progress at = cover <= kRunsCover && CountsPaired(flags)
                                    ? ImageBlock(image, block, flags, counter)
                                    : ApplySlots(out, block, flags, counter);
            cover = at.counter - counter;
            counter = at.counter;
            more = at.more;
            if (!more)
                break;
        }
        if (counter > kPageWords - kSlots)
            break;
    }
    // The page's last few words, when no block has reached its end yet.
    if (more && counter < kPageWords)
        counter =
            ApplyClipped(out, block + kBlockBytes, Load16(block + kBlockBytes), 0, counter).counter;
    Flush(out, image);
    return int(counter);
}
