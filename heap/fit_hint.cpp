// A walk of the free list costs a dependent load per chunk, and a heap that
// frees many small blocks keeps a long run of small chunks at the start of
// its list, which every bigger request walks past. The hint remembers where
// the last walk stopped and the largest chunk before it: a request bigger
// than that starts there.
#include "heap/fit_hint.h"

#include <algorithm>

#include "engine/region.h"

namespace {

struct Hint {
    StoreId store = 0; // 0: no hint
    uint32_t rewinds = 0;
    uint32_t before = 0;  // the chunk whose next holds at; 0: the list head
    uint32_t at = 0;      // a chunk of the list, or 0 for its end
    uint32_t largest = 0; // no chunk before at is bigger
};

Hint s_hint;

uint32_t* LinkAfter(HeapHeader* header, uint32_t chunk) {
    return chunk == 0 ? &header->freeHead : &ChunkAt(chunk)->next;
}

} // namespace

uint32_t* HeapFirstFit(StoreId store, HeapHeader* header, uint32_t n) {
    const bool held = s_hint.store == store && s_hint.rewinds == StoreRewinds(store) &&
                      *LinkAfter(header, s_hint.before) == s_hint.at;
    const bool skip = held && n > s_hint.largest;
    uint32_t before = skip ? s_hint.before : 0;
    uint32_t largest = skip ? s_hint.largest : 0;
    uint32_t* link = LinkAfter(header, before);
    while (*link != 0 && ChunkAt(*link)->size < n) {
        largest = std::max(largest, ChunkAt(*link)->size);
        before = *link;
        link = &ChunkAt(before)->next;
    }
    // A small request that stops short of the hint leaves it as it is: it
    // still serves the bigger ones.
    const bool shortOfHint = held && !skip && *link != 0 && (s_hint.at == 0 || *link < s_hint.at);
    if (!shortOfHint)
        s_hint = {store, StoreRewinds(store), before, *link, largest};
    return link;
}

void HeapFitInserted(StoreId store, uint32_t chunk) {
    // A chunk after the hint's leaves the chunks before it as they are.
    if (s_hint.store == store && (s_hint.at == 0 || chunk < s_hint.at))
        s_hint.store = 0;
}

void HeapFitTaken(StoreId store, uint32_t chunk, uint32_t next) {
    if (s_hint.store != store)
        return;
    // A chunk taken from before the hint's leaves the others' largest size
    // an upper bound, which is all the hint needs, unless it is the one
    // whose link the hint keeps.
    if (chunk == s_hint.at)
        s_hint.at = next;
    else if (chunk == s_hint.before)
        s_hint.store = 0;
}
