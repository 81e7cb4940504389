#include "heap/free_tree.h"

#include <stdexcept>

#include "heap/heap_layout.h"

namespace {

constexpr int kMaxDepth = 31;

uint32_t& Link(uint32_t node, bool greater) {
    FreeChunk* c = ChunkAt(node);
    return greater ? c->greater : c->less;
}

// The nodes from the root down, and the side taken at each. Chunks have no
// parent link, so the way back up is this record.
struct Path {
    void Push(uint32_t n, bool towardsGreater) {
        if (length == kMaxDepth)
            throw std::out_of_range("free tree deeper than 31 levels");
        node[length] = n;
        greater[length] = towardsGreater;
        ++length;
    }

    // The link that holds the node at depth j.
    uint32_t& SlotOf(uint32_t& root, int j) const {
        return j == 0 ? root : Link(node[j - 1], greater[j - 1]);
    }

    uint32_t node[kMaxDepth];
    bool greater[kMaxDepth];
    int length = 0;
};

// Rotates a node whose balance is +2 or -2; returns the subtree's new top.
// shorter tells whether the subtree lost a level (always, except for a
// single rotation around a balanced child, which removal can meet).
uint32_t Rebalance(uint32_t top, bool& shorter) {
    FreeChunk* a = ChunkAt(top);
    const int sign = a->balance > 0 ? 1 : -1;
    const bool heavy = sign > 0;
    const uint32_t child = Link(top, heavy);
    FreeChunk* b = ChunkAt(child);
    if (b->balance * sign >= 0) {
        Link(top, heavy) = Link(child, !heavy);
        Link(child, !heavy) = top;
        shorter = b->balance != 0;
        a->balance = shorter ? 0 : sign;
        b->balance = shorter ? 0 : -sign;
        return child;
    }
    const uint32_t grandchild = Link(child, !heavy);
    FreeChunk* c = ChunkAt(grandchild);
    Link(child, !heavy) = Link(grandchild, heavy);
    Link(grandchild, heavy) = child;
    Link(top, heavy) = Link(grandchild, !heavy);
    Link(grandchild, !heavy) = top;
    a->balance = c->balance == sign ? -sign : 0;
    b->balance = c->balance == -sign ? sign : 0;
    c->balance = 0;
    shorter = true;
    return grandchild;
}

} // namespace

uint32_t HeapTreeInsert(uint32_t& root, uint32_t chunk) {
    Path path;
    uint32_t below = 0;
    for (uint32_t n = root; n != 0; n = Link(n, chunk > n)) {
        path.Push(n, chunk > n);
        if (chunk > n)
            below = n;
    }
    FreeChunk* c = ChunkAt(chunk);
    c->less = c->greater = 0;
    c->balance = 0;
    path.SlotOf(root, path.length) = chunk;
    // Walk back up while the subtree grew; one rotation ends it.
    for (int j = path.length - 1; j >= 0; --j) {
        FreeChunk* n = ChunkAt(path.node[j]);
        n->balance += path.greater[j] ? 1 : -1;
        if (n->balance == 0)
            break;
        if (n->balance != 1 && n->balance != -1) {
            bool shorter;
            path.SlotOf(root, j) = Rebalance(path.node[j], shorter);
            break;
        }
    }
    return below;
}

void HeapTreeRemove(uint32_t& root, uint32_t chunk) {
    Path path;
    for (uint32_t n = root; n != chunk; n = Link(n, chunk > n))
        path.Push(n, chunk > n);
    const int depth = path.length;
    FreeChunk* x = ChunkAt(chunk);
    if (x->less != 0 && x->greater != 0) {
        // Take the neighbour in order from the taller side, so the hole left
        // behind is on the side that can best afford it.
        const bool side = x->balance >= 0;
        path.Push(chunk, side);
        uint32_t r = Link(chunk, side);
        for (; Link(r, !side) != 0; r = Link(r, !side))
            path.Push(r, !side);
        path.SlotOf(root, path.length) = Link(r, side);
        FreeChunk* y = ChunkAt(r);
        y->less = x->less;
        y->greater = x->greater;
        y->balance = x->balance;
        path.SlotOf(root, depth) = r;
        path.node[depth] = r;
    } else {
        path.SlotOf(root, depth) = x->less != 0 ? x->less : x->greater;
    }
    // Walk back up while the subtree shrank.
    for (int j = path.length - 1; j >= 0; --j) {
        FreeChunk* n = ChunkAt(path.node[j]);
        n->balance += path.greater[j] ? -1 : 1;
        if (n->balance == 1 || n->balance == -1)
            return;
        if (n->balance != 0) {
            bool shorter;
            path.SlotOf(root, j) = Rebalance(path.node[j], shorter);
            if (!shorter)
                return;
        }
    }
}
