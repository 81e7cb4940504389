// A std::map kept in a store, as a program that links the engine keeps one.
#pragma once

#include <functional>
#include <map>

#include <quillo/store_allocator.h>

using Table = std::map<int, int, std::less<>, StoreAllocator<std::pair<const int, int>>>;
using Contents = std::map<int, int>;

inline Contents ContentsOf(const Table& table) {
    return Contents(table.begin(), table.end());
}
