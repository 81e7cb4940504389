#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "heap/free_tree.h"
#include "heap/heap_layout.h"
#include "tests/heap/heap_invariants.h"

namespace {

// Writable chunks inside the range, spaced like the smallest free chunks.
class FreeTree : public ::testing::Test {
protected:
    static constexpr uint32_t kNodes = 2000;

    void SetUp() override {
        memory = VirtualAlloc(nullptr, kNodes * 24, MEM_COMMIT, PAGE_READWRITE);
        ASSERT_NE(memory, nullptr);
    }
    void TearDown() override { VirtualFree(memory, 0, MEM_RELEASE); }

    uint32_t Node(uint32_t k) const { return OffsetOf(memory) + 24 * k; }

    void* memory = nullptr;
    uint32_t root = 0;
};

TEST_F(FreeTree, StaysABalancedSearchTreeUnderRandomInsertAndRemove) {
    std::mt19937 rng(99);
    std::set<uint32_t> model;
    for (int step = 0; step < 20000; ++step) {
        const uint32_t key = Node(rng() % kNodes);
        if (model.count(key)) {
            HeapTreeRemove(root, key);
            model.erase(key);
        } else {
            HeapTreeInsert(root, key);
            model.insert(key);
        }
        std::vector<uint32_t> inOrder;
        ASSERT_EQ(TreeFault(root, inOrder), "") << "step " << step;
        ASSERT_TRUE(std::equal(inOrder.begin(), inOrder.end(), model.begin(), model.end()))
            << "step " << step;

        const uint32_t probe = Node(0) + rng() % (kNodes * 24 + 48);
        auto it = model.lower_bound(probe);
        const uint32_t below = it == model.begin() ? 0 : *std::prev(it);
        ASSERT_EQ(HeapTreeBelow(root, probe), below) << "step " << step;
    }
}

TEST_F(FreeTree, PathsDeeperThanThirtyOneLevelsAreRefused) {
    // No AVL tree of a heap gets this deep (it takes millions of chunks), so
    // a chain stands in for one.
    constexpr uint32_t kChain = 33;
    for (uint32_t k = 0; k < kChain; ++k) {
        FreeChunk* c = ChunkAt(Node(k));
        *c = FreeChunk{20, 0, 0, k + 1 < kChain ? Node(k + 1) : 0, 1};
    }
    root = Node(0);
    EXPECT_THROW(HeapTreeInsert(root, Node(kChain)), std::out_of_range);
    EXPECT_THROW(HeapTreeRemove(root, Node(kChain - 1)), std::out_of_range);
    // Nothing changed.
    EXPECT_EQ(root, Node(0));
    for (uint32_t k = 0; k < kChain; ++k)
        EXPECT_EQ(ChunkAt(Node(k))->balance, 1);
    EXPECT_EQ(ChunkAt(Node(kChain - 1))->greater, 0u);
}

} // namespace
