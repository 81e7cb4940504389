// Every platform call of a commit, a cancel, an undo, a redo and an
// allocation refused in turn, the 1st, the 2nd, ... until the operation runs
// through without meeting one. After each, the public API must show the
// store's blocks as they were before the operation or as it leaves them, a
// sound heap, read-only pages, no before image left over, and a store that
// still works.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "tests/engine/platform_probe.h"
#include "tests/engine/store_fixture.h"
#include "tests/heap/heap_invariants.h"

namespace {

// What a store's user can see: its blocks' bytes and the heap's statistics.
struct View {
    std::map<uint8_t*, std::vector<uint8_t>> blocks;
    int32_t freeBytes = 0;
    int32_t freeChunks = 0;
};

enum class Outcome { Done, Raised, Unwound };

// Runs op the way the programs do; Unwound when a fault was passed on.
Outcome Run(const std::function<void()>& op) {
    Outcome outcome = Outcome::Done;
    const bool returned = RunOrUnwind([&] {
        try {
            op();
        } catch (const TxnException&) {
            outcome = Outcome::Raised;
        }
    });
    return returned ? outcome : Outcome::Unwound;
}

class World {
public:
    World() {
        // A flushed first transaction, as the document makes its drawing.
        EXPECT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(m_store)));
            for (uint32_t size : {200u, 5000u, 100u, 9000u})
                New(size);
            EXPECT_TRUE(TxnSucceeded(TxnCommit(m_store)));
            EXPECT_TRUE(TxnSucceeded(TxnFlushHistory(m_store)));
        }));
    }
    ~World() { EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(m_store))); }

    StoreId Store() const { return m_store; }

    // A block in the store, filled with bytes the view remembers.
    uint8_t* New(uint32_t size) {
        uint8_t* block = static_cast<uint8_t*>(TxnAlloc(size, m_store));
        m_now.blocks[block].resize(size);
        Refill(block);
        return block;
    }
    // New bytes all over a block.
    void Refill(uint8_t* block) {
        auto& bytes = m_now.blocks.at(block);
        const size_t size = bytes.size();
        for (size_t k = 0; k < size; ++k)
            bytes[k] = uint8_t(m_next++ * 13 + k);
        std::memcpy(block, bytes.data(), size);
    }
    void Free(uint8_t* block) {
        TxnFree(block);
        m_now.blocks.erase(block);
    }
    uint8_t* Block(size_t k) const {
        auto it = m_now.blocks.begin();
        std::advance(it, k);
        return it->first;
    }

    // Writes over several pages, frees, and allocates, one block in a new
    // region, inside the open transaction. The first transaction's blocks
    // lie in address order 9000, 100, 5000, 200: each was cut from the top
    // of what was left.
    void Change() {
        Refill(Block(0)); // 9000 bytes over three pages
        Refill(Block(1));
        Free(Block(2));
        New(300);
        New(70000);
    }

    View Seen() {
        m_now.freeBytes = TxnFreeBytes(m_store);
        m_now.freeChunks = TxnFreeChunks(m_store);
        return m_now;
    }
    void Become(const View& view) { m_now = view; }

    // The store shows exactly view, its heap is sound and, outside a
    // transaction, no before image is alive and every page is read-only
    // (unless a refused protection change left some writable, which the
    // next transaction mends).
    void Expect(const View& view, bool statistics = true, bool sealed = true) {
        for (const auto& [block, bytes] : view.blocks)
            ASSERT_EQ(std::memcmp(block, bytes.data(), bytes.size()), 0)
                << "block of " << bytes.size() << " bytes";
        ASSERT_EQ(HeapFault(m_store), "");
        if (statistics) {
            EXPECT_EQ(TxnFreeBytes(m_store), view.freeBytes);
            EXPECT_EQ(TxnFreeChunks(m_store), view.freeChunks);
        }
        if (TxnOpenNumber(m_store) != 0)
            return;
        EXPECT_EQ(LiveImages(), 0);
        if (sealed)
            ExpectReadOnly();
    }

    void ExpectReadOnly() {
        for (const auto& [start, size] : AllRegions(m_store))
            for (uint32_t offset = 0; offset < size; offset += 4096)
                ASSERT_FALSE(IsWritable(reinterpret_cast<void*>(start + offset)));
    }

    // A whole round of use: the store still works.
    void StillWorks() {
        const View was = Seen();
        uint8_t* block = nullptr;
        ASSERT_TRUE(RunOrUnwind([&] {
            ASSERT_TRUE(TxnSucceeded(TxnBegin(m_store)));
            ExpectReadOnly();
            block = New(64);
            Refill(Block(0));
            ASSERT_TRUE(TxnSucceeded(TxnCommit(m_store)));
        }));
        const View now = Seen();
        Expect(now);
        ASSERT_TRUE(TxnSucceeded(TxnUndo(m_store)));
        Expect(was);
        ASSERT_TRUE(TxnSucceeded(TxnRedo(m_store)));
        Expect(now);
        EXPECT_NE(block, nullptr);
    }

private:
    StoreId m_store = TxnCreateStore(24);
    View m_now;
    int m_next = 1;
};

// Runs one operation of a sweep with the platform call after `allowed`
// others refused; false once the operation has run without meeting it.
using Sweep = std::function<bool(int allowed)>;

void RunSweep(const Sweep& sweep) {
    int allowed = 0;
    for (; allowed < 1000; ++allowed) {
        SCOPED_TRACE(::testing::Message() << "refused call " << allowed + 1);
        const bool fired = sweep(allowed);
        if (::testing::Test::HasFatalFailure() || !fired)
            break;
    }
    EXPECT_LT(allowed, 1000);
    EXPECT_GT(allowed, 2) << "the operation makes too few platform calls to sweep";
}

// Arms the refusal, runs op, disarms; whether the refusal fired.
Outcome Refusing(int allowed, const std::function<void()>& op, bool* fired) {
    RefuseAnyCall(allowed);
    const Outcome outcome = Run(op);
    *fired = RefusalFired();
    RefuseNothing();
    return outcome;
}

TEST(RefusalSweep, Commit) {
    RunSweep([](int allowed) {
        World world;
        const StoreId store = world.Store();
        // An undone transaction that obtained a region, for the commit to
        // discard.
        const View start = world.Seen();
        EXPECT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            world.New(100000);
            EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
        }));
        const View undone = world.Seen();
        const int32_t redo = TxnUndoNumber(store);
        EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
        world.Become(start);
        const View before = world.Seen();
        EXPECT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            world.Change();
        }));
        const View after = world.Seen();

        bool fired;
        const Outcome outcome = Refusing(allowed, [&] { (void)TxnCommit(store); }, &fired);
        if (outcome == Outcome::Done) {
            EXPECT_EQ(TxnOpenNumber(store), 0);
            world.Expect(after, false);
            const View committed = world.Seen();
            EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
            world.Expect(before);
            EXPECT_TRUE(TxnSucceeded(TxnRedo(store)));
            world.Expect(committed);
        } else if (outcome == Outcome::Raised && allowed % 2 == 1) {
            // A commit that raised can be run again.
            EXPECT_NE(TxnOpenNumber(store), 0);
            EXPECT_TRUE(RunOrUnwind([&] { EXPECT_TRUE(TxnSucceeded(TxnCommit(store))); }));
            world.Expect(after, false);
            EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
            world.Expect(before);
            EXPECT_TRUE(TxnSucceeded(TxnRedo(store)));
        } else {
            EXPECT_NE(TxnOpenNumber(store), 0);
            EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
            world.Become(before);
            world.Expect(before);
            // A commit that raised had discarded the undone transaction; a
            // fault passed on while discarding left it whole.
            if (outcome == Outcome::Unwound) {
                EXPECT_EQ(TxnRedoNumber(store), redo);
                EXPECT_TRUE(TxnSucceeded(TxnRedo(store)));
                world.Become(undone);
                world.Expect(undone);
            } else {
                EXPECT_EQ(TxnRedoNumber(store), 0);
            }
        }
        world.StillWorks();
        return fired;
    });
}

TEST(RefusalSweep, Cancel) {
    RunSweep([](int allowed) {
        World world;
        const StoreId store = world.Store();
        const View before = world.Seen();
        EXPECT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            world.Change();
        }));
        bool fired;
        const Outcome outcome = Refusing(allowed, [&] { (void)TxnCancel(store); }, &fired);
        EXPECT_NE(outcome, Outcome::Unwound);
        // A cancel that raised can be repeated.
        if (outcome != Outcome::Done) {
            EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
        }
        world.Become(before);
        world.Expect(before);
        world.StillWorks();
        return fired;
    });
}

// Undo, or redo after an undo, of one committed transaction.
void SweepReplay(bool redo) {
    RunSweep([redo](int allowed) {
        World world;
        const StoreId store = world.Store();
        const View before = world.Seen();
        EXPECT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            world.Change();
            EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
        }));
        const View after = world.Seen();
        const int32_t number = TxnUndoNumber(store);
        if (redo) {
            EXPECT_TRUE(TxnSucceeded(TxnUndo(store)));
        }
        bool fired;
        const Outcome outcome =
            Refusing(allowed, [&] { redo ? TxnRedo(store) : TxnUndo(store); }, &fired);
        EXPECT_NE(outcome, Outcome::Unwound);
        // The lists say which of the two the bytes are.
        const bool undone = TxnRedoNumber(store) == number;
        EXPECT_EQ(TxnUndoNumber(store), undone ? 0 : number);
        if (outcome == Outcome::Done) {
            EXPECT_EQ(undone, !redo);
        }
        world.Become(undone ? before : after);
        world.Expect(undone ? before : after, true, outcome == Outcome::Done);
        world.StillWorks();
        return fired;
    });
}

TEST(RefusalSweep, Undo) {
    SweepReplay(false);
}

TEST(RefusalSweep, Redo) {
    SweepReplay(true);
}

TEST(RefusalSweep, Allocation) {
    RunSweep([](int allowed) {
        World world;
        const StoreId store = world.Store();
        const View before = world.Seen();
        EXPECT_TRUE(RunOrUnwind([&] { EXPECT_TRUE(TxnSucceeded(TxnBegin(store))); }));
        bool fired;
        const Outcome outcome = Refusing(
            allowed,
            [&] {
                world.New(70000); // a new region
                world.New(24);
                world.Free(world.Block(0));
            },
            &fired);
        // The transaction stays open whatever happened; what it did so far
        // is cancelled, or committed when it all ran.
        EXPECT_NE(TxnOpenNumber(store), 0);
        if (outcome == Outcome::Done) {
            const View after = world.Seen();
            EXPECT_TRUE(RunOrUnwind([&] { EXPECT_TRUE(TxnSucceeded(TxnCommit(store))); }));
            world.Expect(after);
        } else {
            EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
            world.Become(before);
            world.Expect(before);
        }
        world.StillWorks();
        return fired;
    });
}

} // namespace
