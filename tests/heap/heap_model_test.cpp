// Random transactions on two stores against a shadow copy of every block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "tests/engine/platform_probe.h"
#include "tests/engine/store_fixture.h"
#include "tests/heap/heap_invariants.h"

namespace {

// Drives two stores through random transactions and keeps beside each a model of what it must
// hold. A step picks one store, does something valid or something that must be refused, depending
// on whether its transaction is open, makes the same change to the model, then compares the two.
// Whole states are copied at begin and moved between the undo and redo stacks, so a rollback in
// the store is judged against a plain copy.
struct State {
    std::map<uint8_t*, std::vector<uint8_t>> blocks; // address -> contents
    int32_t freeBytes = 0;
    int32_t freeChunks = 0;
};

// The last element of past or future is the state one undo or redo away; atBegin counts only while
// open is true.
struct Model {
    StoreId id = 0;
    State now, atBegin;
    std::vector<State> past, future; // what undo and redo lead to
    bool open = false;
};

class Runner {
public:
    explicit Runner(uint32_t seed) : m_rng(seed) {
        for (Model& m : m_models)
            m.id = TxnCreateStore(24);
    }

    void Step() {
        Model& m = m_models[Pick(2)];
        if (m.open)
            StepInside(m);
        else
            StepOutside(m);
        // Contents of the other store are not compared here, so damage a step does to it shows
        // once that store is picked again.
        Verify(m);
    }

    // Outside a transaction no page of a store may be writable; one probe every 4096 bytes covers
    // each region. Open stores are skipped.
    void VerifyReadOnly() {
        for (Model& m : m_models) {
            if (m.open)
                continue;
            for (const auto& [start, size] : AllRegions(m.id))
                for (uint32_t offset = 0; offset < size; offset += 4096)
                    ASSERT_FALSE(IsWritable(reinterpret_cast<void*>(start + offset)));
        }
    }

    void End() {
        for (Model& m : m_models) {
            if (m.open) {
                EXPECT_TRUE(TxnSucceeded(TxnCancel(m.id)));
            }
            ASSERT_TRUE(TxnSucceeded(TxnDestroyStore(m.id)));
        }
    }

private:
    uint32_t Pick(uint32_t n) { return m_rng() % n; }

    void StepInside(Model& m) {
        const uint32_t roll = Pick(100);
        if (roll < 40)
            Write(m);
        else if (roll < 62)
            Allocate(m);
        else if (roll < 78)
            Free(m);
        else if (roll < 90) {
            ASSERT_TRUE(TxnSucceeded(TxnCommit(m.id)));
            // Undo leads back to the state before the transaction, so atBegin is pushed, not now.
            // A new commit also ends what could be redone.
            m.past.push_back(m.atBegin);
            m.future.clear();
            m.open = false;
            Refresh(m);
        } else if (roll < 96) {
            ASSERT_TRUE(TxnSucceeded(TxnCancel(m.id)));
            m.now = m.atBegin;
            m.open = false;
        } else {
            // Refused calls must change nothing, which the Verify after this step confirms against
            // the untouched model.
            ASSERT_EQ(TxnBegin(m.id).code, TxnErrInTransaction);
            ASSERT_EQ(TxnUndo(m.id).code, TxnErrInTransaction);
        }
    }

    void StepOutside(Model& m) {
        const uint32_t roll = Pick(100);
        if (roll < 55) {
            ASSERT_TRUE(TxnSucceeded(TxnBegin(m.id)));
            m.atBegin = m.now;
            m.open = true;
        } else if (roll < 75) {
            Replay(m, TxnUndo, m.past, m.future);
        } else if (roll < 95) {
            Replay(m, TxnRedo, m.future, m.past);
        } else if (roll < 98) {
            ASSERT_TRUE(TxnSucceeded(TxnFlushHistory(m.id)));
            // Only the undo side is emptied: redo is still expected to work after a flush.
            m.past.clear();
        } else {
            ASSERT_EQ(TxnCommit(m.id).code, TxnErrNotInTransaction);
            ASSERT_EQ(TxnAlloc(24, m.id), nullptr);
        }
    }

    // With past {A, B} and now C, an undo leaves past {A}, now B and C on top of future; redo is
    // the same move with the stacks swapped.
    void Replay(Model& m, TxnResult (*op)(StoreId), std::vector<State>& from,
                std::vector<State>& to) {
        if (from.empty()) {
            ASSERT_EQ(op(m.id).code, TxnErrNothingToDo);
            return;
        }
        ASSERT_TRUE(TxnSucceeded(op(m.id)));
        to.push_back(m.now);
        m.now = from.back();
        from.pop_back();
    }

    // Needs at least one block, since Pick(0) would divide by zero.
    uint8_t* AnyBlock(Model& m) {
        auto it = m.now.blocks.begin();
        std::advance(it, Pick(uint32_t(m.now.blocks.size())));
        return it->first;
    }

    void Fill(uint8_t* at, std::vector<uint8_t>& shadow, size_t from, size_t n) {
        for (size_t k = from; k < from + n; ++k)
            shadow[k] = uint8_t(m_rng());
        std::copy(shadow.begin() + from, shadow.begin() + from + n, at + from);
    }

    void Write(Model& m) {
        if (m.now.blocks.empty())
            return;
        uint8_t* block = AnyBlock(m);
        auto& shadow = m.now.blocks[block];
        // Blocks of zero bytes do occur, and Pick below needs a nonzero size.
        if (shadow.empty())
            return;
        const size_t from = Pick(uint32_t(shadow.size()));
        // Stays inside the block: with 10 bytes and from 7, the length is 1 to 3.
        Fill(block, shadow, from, 1 + Pick(uint32_t(shadow.size() - from)));
    }

    void Allocate(Model& m) {
        const uint32_t kind = Pick(20);
        const uint32_t size = kind < 14   ? Pick(200)
                              : kind < 19 ? 200 + Pick(5000)
                                          : 20000 + Pick(120000);
        // The empty test comes first so that AnyBlock is reached only when a block exists.
        uint8_t* block = static_cast<uint8_t*>(m.now.blocks.empty() || Pick(2)
                                                   ? TxnAlloc(size, m.id)
                                                   : TxnAllocNear(AnyBlock(m), size));
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(RegionOwner(block), m.id);
        for (int k = 0; k < 16 && k < int(size); ++k)
            ASSERT_EQ(block[k], 0);
        // No overlap with the neighbours in address order.
        auto next = m.now.blocks.lower_bound(block);
        // The four bytes before a block hold its size word, so the new block must end before those
        // too. An address handed out twice is found here as next and fails.
        if (next != m.now.blocks.end()) {
            ASSERT_LE(block + size, next->first - 4);
        }
        if (next != m.now.blocks.begin()) {
            auto prev = std::prev(next);
            ASSERT_LE(prev->first + prev->second.size(), block - 4);
        }
        // Added only after the neighbour checks, which would otherwise find the new block itself.
        auto& shadow = m.now.blocks[block];
        shadow.resize(size);
        Fill(block, shadow, 0, size);
        Refresh(m);
    }

    void Free(Model& m) {
        if (m.now.blocks.empty())
            return;
        uint8_t* block = AnyBlock(m);
        TxnFree(block);
        m.now.blocks.erase(block);
        Refresh(m);
    }

    // Takes the heap's own figures as expected. They are put to the test by steps that do not
    // refresh: a write must leave them alone, and cancel, undo and redo must bring the old ones
    // back.
    void Refresh(Model& m) {
        m.now.freeBytes = TxnFreeBytes(m.id);
        m.now.freeChunks = TxnFreeChunks(m.id);
    }

    void Verify(const Model& m) {
        for (const auto& [block, shadow] : m.now.blocks)
            ASSERT_TRUE(std::equal(shadow.begin(), shadow.end(), block))
                << "block of " << shadow.size() << " bytes in store " << m.id;
        ASSERT_EQ(HeapFault(m.id), "");
        ASSERT_EQ(TxnFreeBytes(m.id), m.now.freeBytes);
        ASSERT_EQ(TxnFreeChunks(m.id), m.now.freeChunks);
        ASSERT_EQ(TxnOpenNumber(m.id) != 0, m.open);
        // A before image lives exactly while its page is in an open
        // transaction.
        size_t images = 0;
        for (const Model& each : m_models)
            if (each.open)
                images += FrontRecord(each.id).pages.size();
        ASSERT_EQ(LiveImages(), int(images));
    }

    std::mt19937 m_rng;
    Model m_models[2];
};

TEST(HeapModel, RandomTransactionsMatchAShadowCopyByteForByte) {
    const size_t regions = LiveRegions().size();
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Runner runner(seed);
        ASSERT_TRUE(RunOrUnwind([&] {
            for (int step = 0; step < 4000; ++step) {
                SCOPED_TRACE(step);
                runner.Step();
                // A failed ASSERT leaves only the helper it stands in, so the loop has to look for
                // it itself.
                if (::testing::Test::HasFatalFailure())
                    return;
                if (step % 200 == 0)
                    runner.VerifyReadOnly();
            }
            runner.End();
        }));
    }
    // Each seed's stores are destroyed by now, so the region count must be back where it began.
    EXPECT_EQ(LiveRegions().size(), regions);
    EXPECT_EQ(StrayReleases(), 0);
}

} // namespace
