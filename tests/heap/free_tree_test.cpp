#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
            // Insertion tells the chunk just below, or 0.
            auto it = model.lower_bound(key);
            const uint32_t below = it == model.begin() ? 0 : *std::prev(it);
            ASSERT_EQ(HeapTreeInsert(root, key), below) << "step " << step;
            model.insert(key);
        }
        std::vector<uint32_t> inOrder;
        ASSERT_EQ(TreeFault(root, inOrder), "") << "step " << step;
        ASSERT_TRUE(std::equal(inOrder.begin(), inOrder.end(), model.begin(), model.end()))
            << "step " << step;
    }
}

// The tree's rules written out plainly with recursion, to hold the heap's
// tree to the very same shape: standard AVL insertion and removal, and a
// removed chunk with two subtrees replaced by its in-order predecessor when
// its balance is negative, else by its successor.
class ReferenceTree {
public:
    void Insert(uint32_t key) { Insert(m_root, key); }
    void Remove(uint32_t key) { Remove(m_root, key); }

    // Keys and balances in pre-order, 0 for each missing child.
    std::vector<int64_t> Shape() const {
        std::vector<int64_t> out;
        Walk(m_root.get(), out);
        return out;
    }

private:
    struct Node {
        uint32_t key;
        int balance = 0; // height of greater minus height of less
        std::unique_ptr<Node> less, greater;
    };
    using Link = std::unique_ptr<Node>;

    static void Walk(const Node* n, std::vector<int64_t>& out) {
        if (!n) {
            out.push_back(0);
            return;
        }
        out.push_back(n->key);
        out.push_back(n->balance);
        Walk(n->less.get(), out);
        Walk(n->greater.get(), out);
    }

    static void RotateTowards(Link& top, bool greater) {
        // The child on the other side comes up.
        Link& child = greater ? top->less : top->greater;
        Link up = std::move(child);
        Link& inner = greater ? up->greater : up->less;
        child = std::move(inner);
        inner = std::move(top);
        top = std::move(up);
    }

    // Rebalances a node at +2 or -2; whether the subtree got shorter.
    static bool Fix(Link& top) {
        const int sign = top->balance > 0 ? 1 : -1;
        Link& heavy = sign > 0 ? top->greater : top->less;
        const int childBalance = heavy->balance;
        if (childBalance * sign >= 0) {
            RotateTowards(top, sign < 0);
            const bool shorter = childBalance != 0;
            Node* oldTop = (sign > 0 ? top->less : top->greater).get();
            oldTop->balance = shorter ? 0 : sign;
            top->balance = shorter ? 0 : -sign;
            return shorter;
        }
        const int grand = (sign > 0 ? heavy->less : heavy->greater)->balance;
        RotateTowards(heavy, sign > 0);
        RotateTowards(top, sign < 0);
        Node* low = top->less.get();
        Node* high = top->greater.get();
        low->balance = grand > 0 ? -1 : 0;
        high->balance = grand < 0 ? 1 : 0;
        top->balance = 0;
        return true;
    }

    // Whether the subtree got taller.
    static bool Insert(Link& n, uint32_t key) {
        if (!n) {
            n = std::make_unique<Node>(Node{key, 0, nullptr, nullptr});
            return true;
        }
        const bool greater = key > n->key;
        if (!Insert(greater ? n->greater : n->less, key))
            return false;
        n->balance += greater ? 1 : -1;
        if (n->balance == 0)
            return false;
        if (n->balance == 1 || n->balance == -1)
            return true;
        Fix(n);
        return false;
    }

    // After the subtree on one side got shorter; whether n's did.
    static bool Shrunk(Link& n, bool greater) {
        n->balance += greater ? -1 : 1;
        if (n->balance == 1 || n->balance == -1)
            return false;
        if (n->balance == 0)
            return true;
        return Fix(n);
    }

    // Takes out the extreme node of the subtree on the given side.
    static bool TakeExtreme(Link& n, bool greater, Link& taken) {
        Link& next = greater ? n->greater : n->less;
        if (next)
            return TakeExtreme(next, greater, taken) && Shrunk(n, greater);
        Link rest = std::move(greater ? n->less : n->greater);
        taken = std::move(n);
        n = std::move(rest);
        return true;
    }

    static bool Remove(Link& n, uint32_t key) {
        if (n->key != key) {
            const bool greater = key > n->key;
            return Remove(greater ? n->greater : n->less, key) && Shrunk(n, greater);
        }
        if (!n->less || !n->greater) {
            n = std::move(n->less ? n->less : n->greater);
            return true;
        }
        const bool successor = n->balance >= 0;
        Link taken;
        const bool shorter = TakeExtreme(successor ? n->greater : n->less, !successor, taken);
        taken->less = std::move(n->less);
        taken->greater = std::move(n->greater);
        taken->balance = n->balance;
        n = std::move(taken);
        return shorter && Shrunk(n, successor);
    }

    Link m_root;
};

std::vector<int64_t> ShapeOf(uint32_t node) {
    std::vector<int64_t> out;
    std::function<void(uint32_t)> walk = [&](uint32_t n) {
        if (n == 0) {
            out.push_back(0);
            return;
        }
        out.push_back(n);
        out.push_back(ChunkAt(n)->balance);
        walk(ChunkAt(n)->less);
        walk(ChunkAt(n)->greater);
    };
    walk(node);
    return out;
}

TEST_F(FreeTree, KeepsTheShapeThatTheRulesGiveAfterEveryRemoval) {
    std::mt19937 rng(7);
    std::set<uint32_t> keys;
    ReferenceTree reference;
    // Few keys, so that many removals meet a chunk with two subtrees.
    for (int step = 0; step < 20000; ++step) {
        const uint32_t key = Node(rng() % 200);
        if (keys.count(key)) {
            HeapTreeRemove(root, key);
            reference.Remove(key);
            keys.erase(key);
        } else {
            HeapTreeInsert(root, key);
            reference.Insert(key);
            keys.insert(key);
        }
        ASSERT_EQ(ShapeOf(root), reference.Shape()) << "step " << step;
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
