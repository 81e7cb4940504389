// POSITION over the framework's lists (documents, views, templates), which
// are vectors: the index of the next element plus one, so that a null
// POSITION ends the walk.
#pragma once

#include "platform/framework/types.h"

#include <cassert>
#include <cstdint>
#include <vector>

// The position of the first element; null for an empty list.
template <class T> POSITION AfxListHead(const std::vector<T>& list) {
    return list.empty() ? nullptr : reinterpret_cast<POSITION>(uintptr_t(1));
}

// The element at rPos, which must be a position of this list; rPos moves
// on to the next element, or becomes null after the last.
template <class T> T AfxListNext(const std::vector<T>& list, POSITION& rPos) {
    const size_t index = reinterpret_cast<uintptr_t>(rPos) - 1;
    assert(rPos && index < list.size());
    rPos = index + 1 < list.size() ? reinterpret_cast<POSITION>(uintptr_t(index + 2)) : nullptr;
    return list[index];
}
