// Every allocation and release of random transactions against a reference
// heap written straight from the rules: first fit over the address-ordered
// free list, the split of a chunk's top, new segments, merging on insertion.
// Before each call the reference copies the real free list, so it judges one
// call at a time: the address returned, the segment obtained, the free list
// and the statistics after it must be exactly the reference's.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "heap/heap_layout.h"
#include "tests/engine/platform_probe.h"
#include "tests/engine/store_fixture.h"
#include "tests/heap/heap_invariants.h"

namespace {

// Chunk address (its size word) -> size word.
using FreeList = std::map<uintptr_t, uint32_t>;
// Block address given to the caller -> bytes asked for.
using Blocks = std::map<uint8_t*, uint32_t>;

FreeList ReadFreeList(StoreId store) {
    FreeList list;
    const uintptr_t header = StoreHeapHeader(store);
    if (header == 0)
        return list;
    for (uint32_t c = reinterpret_cast<const HeapHeader*>(header)->freeHead; c != 0;
         c = ChunkAt(c)->next)
        list.emplace(reinterpret_cast<uintptr_t>(ChunkAt(c)), ChunkAt(c)->size);
    return list;
}

struct Reference {
    FreeList free;

    // Puts a chunk into the list, merged with the chunks it touches.
    void Insert(uintptr_t chunk, uint32_t size) {
        auto next = free.lower_bound(chunk);
        if (next != free.end() && chunk + 4 + size == next->first) {
            size += next->second + 4;
            next = free.erase(next);
        }
        if (next != free.begin()) {
            auto prev = std::prev(next);
            if (prev->first + 4 + prev->second == chunk) {
                prev->second += size + 4;
                return;
            }
        }
        free.emplace(chunk, size);
    }

    static uint64_t SegmentSize(uint32_t n) {
        uint64_t size = (n / 65536 + 1) * uint64_t(65536);
        return size - 4 < n ? size + 65536 : size;
    }

    // Whether a request of n bytes needs a new segment.
    bool NeedsSegment(uint32_t n) const {
        for (const auto& [chunk, size] : free)
            if (size >= n)
                return false;
        return true;
    }

    // The chunk of the block a request of n bytes gets; segment is where
    // a new segment lies when NeedsSegment said so.
    uintptr_t Allocate(uint32_t n, uintptr_t segment) {
        const uint32_t segmentChunk = uint32_t(SegmentSize(n) - 4);
        if (free.empty())
            Insert(segment, segmentChunk);
        auto fit = free.begin();
        while (fit != free.end() && fit->second < n)
            ++fit;
        uintptr_t chunk;
        uint32_t size;
        if (fit == free.end()) {
            chunk = segment;
            size = segmentChunk;
        } else {
            chunk = fit->first;
            size = fit->second;
            free.erase(fit);
        }
        if (size <= 2 * uint64_t(n) + 40)
            return chunk;
        Insert(chunk, size - n - 4);
        return chunk + size - n;
    }
};

class Runner {
public:
    explicit Runner(uint32_t seed) : m_rng(seed) {}
    ~Runner() {
        if (m_open) {
            EXPECT_TRUE(TxnSucceeded(TxnCancel(m_store)));
        }
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(m_store)));
    }

    void Step() {
        const uint32_t roll = Pick(100);
        if (!m_open) {
            if (roll < 70) {
                ASSERT_TRUE(TxnSucceeded(TxnBegin(m_store)));
                m_atBegin = m_blocks;
                m_open = true;
            } else if (roll < 85) {
                Replay(TxnUndo, m_past, m_future);
            } else {
                Replay(TxnRedo, m_future, m_past);
            }
        } else if (roll < 50) {
            Allocate();
        } else if (roll < 85) {
            Free();
        } else if (roll < 95) {
            ASSERT_TRUE(TxnSucceeded(TxnCommit(m_store)));
            m_past.push_back(m_atBegin);
            m_future.clear();
            m_open = false;
        } else {
            ASSERT_TRUE(TxnSucceeded(TxnCancel(m_store)));
            m_blocks = m_atBegin;
            m_open = false;
        }
    }

private:
    uint32_t Pick(uint32_t n) { return m_rng() % n; }

    void Replay(TxnResult (*op)(StoreId), std::vector<Blocks>& from, std::vector<Blocks>& to) {
        if (from.empty())
            return;
        ASSERT_TRUE(TxnSucceeded(op(m_store)));
        to.push_back(m_blocks);
        m_blocks = from.back();
        from.pop_back();
    }

    void Allocate() {
        const uint32_t kind = Pick(20);
        const uint32_t size = kind < 14   ? Pick(120)
                              : kind < 19 ? 120 + Pick(6000)
                                          : 30000 + Pick(140000);
        const uint32_t n = size < 20 ? 20 : size;
        Reference reference{ReadFreeList(m_store)};
        const bool segment = reference.NeedsSegment(n);
        const auto regionsBefore = LiveRegions();
        uint8_t* block = static_cast<uint8_t*>(TxnAlloc(size, m_store));
        ASSERT_NE(block, nullptr);
        // The regions this call obtained: the header page first time round,
        // and the segment when the list had no chunk big enough.
        std::vector<std::pair<uintptr_t, size_t>> obtained;
        for (const auto& region : LiveRegions())
            if (!regionsBefore.count(region.first))
                obtained.push_back(region);
        uintptr_t segmentStart = 0;
        for (const auto& [start, length] : obtained) {
            if (start == StoreHeapHeader(m_store))
                continue;
            ASSERT_TRUE(segment) << "a segment that first fit did not need";
            ASSERT_EQ(segmentStart, 0u) << "two segments for one request";
            ASSERT_EQ(length, Reference::SegmentSize(n));
            segmentStart = start;
        }
        ASSERT_EQ(segment, segmentStart != 0) << "request of " << n;
        const uintptr_t chunk = reference.Allocate(n, segmentStart);
        ASSERT_EQ(block, reinterpret_cast<uint8_t*>(chunk + 4)) << "request of " << n;
        m_blocks[block] = size;
        Expect(reference);
    }

    void Free() {
        if (m_blocks.empty())
            return;
        auto it = m_blocks.begin();
        std::advance(it, Pick(uint32_t(m_blocks.size())));
        uint8_t* block = it->first;
        Reference reference{ReadFreeList(m_store)};
        reference.Insert(reinterpret_cast<uintptr_t>(block - 4),
                         *reinterpret_cast<const uint32_t*>(block - 4));
        TxnFree(block);
        m_blocks.erase(it);
        Expect(reference);
    }

    void Expect(const Reference& reference) {
        ASSERT_EQ(ReadFreeList(m_store), reference.free);
        ASSERT_EQ(HeapFault(m_store), "");
        uint64_t bytes = 0;
        for (const auto& [chunk, size] : reference.free)
            bytes += size;
        ASSERT_EQ(TxnFreeBytes(m_store), int32_t(bytes));
        ASSERT_EQ(TxnFreeChunks(m_store), int32_t(reference.free.size()));
    }

    std::mt19937 m_rng;
    StoreId m_store = TxnCreateStore(24);
    bool m_open = false;
    Blocks m_blocks, m_atBegin;
    std::vector<Blocks> m_past, m_future;
};

TEST(FirstFitReference, EveryCallOfRandomTransactionsIsTheReferenceHeaps) {
    for (uint32_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        Runner runner(seed);
        ASSERT_TRUE(RunOrUnwind([&] {
            for (int step = 0; step < 5000; ++step) {
                SCOPED_TRACE(step);
                runner.Step();
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }));
    }
}

} // namespace
