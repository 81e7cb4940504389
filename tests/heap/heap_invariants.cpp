/*
 * Holds a heap's free list and its tree of free chunks to the rules and reports the first break
 * found as text, with an empty string for none. HeapFault walks the list by its next links, then
 * has TreeFault collect the tree's keys in order and compares the two sequences. Store memory is
 * only read.
 */
#include "tests/heap/heap_invariants.h"

#include "engine/region.h"
#include "heap/heap_layout.h"

namespace {

// Height of the subtree, or -1 after recording a fault.
int Check(uint32_t node, uint32_t low, uint32_t high, std::vector<uint32_t>& inOrder,
          std::string& fault) {
    if (node == 0)
        return 0;
    // Both bounds are exclusive, so a duplicate key fails too. A link back to an ancestor also
    // lands on or outside a bound, which ends the recursion on a cyclic tree.
    if (node <= low || node >= high) {
        fault = "tree out of order at " + std::to_string(node);
        return -1;
    }
    const FreeChunk* c = ChunkAt(node);
    const int less = Check(c->less, low, node, inOrder, fault);
    if (less < 0)
        return -1;
    inOrder.push_back(node);
    const int greater = Check(c->greater, node, high, inOrder, fault);
    if (greater < 0)
        return -1;
    // The heights are measured here, so a stored balance that is within range but stale is still
    // caught.
    if (c->balance != greater - less || c->balance < -1 || c->balance > 1) {
        fault = "bad balance " + std::to_string(c->balance) + " at " + std::to_string(node);
        return -1;
    }
    return 1 + (less > greater ? less : greater);
}

} // namespace

std::string TreeFault(uint32_t root, std::vector<uint32_t>& inOrder) {
    std::string fault;
    Check(root, 0, UINT32_MAX, inOrder, fault);
    return fault;
}

std::string HeapFault(StoreId store) {
    const uintptr_t headerPage = StoreHeapHeader(store);
    if (headerPage == 0)
        return "";
    const auto* header = reinterpret_cast<const HeapHeader*>(headerPage);
    std::vector<uint32_t> list;
    for (uint32_t c = header->freeHead; c != 0; c = ChunkAt(c)->next) {
        const FreeChunk* chunk = ChunkAt(c);
        const uint8_t* last = reinterpret_cast<const uint8_t*>(chunk) + 4 + chunk->size - 1;
        if (RegionOwner(chunk) != store || RegionOwner(last) != store)
            return "free chunk outside the store at " + std::to_string(c);
        if ((reinterpret_cast<uintptr_t>(chunk) & ~uintptr_t{4095}) == headerPage)
            return "header page in the free list";
        // Touching chunks count as a fault because insertion should have merged them: offset 100
        // with size 20 ends at 124, so next must be above 124. The 64-bit sum cannot wrap.
        if (chunk->next != 0 && uint64_t(c) + 4 + chunk->size >= chunk->next)
            return "free chunks touch or overlap at " + std::to_string(c);
        list.push_back(c);
    }
    std::vector<uint32_t> tree;
    std::string fault = TreeFault(header->treeRoot, tree);
    if (fault.empty() && tree != list)
        fault = "tree and list hold different chunks";
    return fault;
}
