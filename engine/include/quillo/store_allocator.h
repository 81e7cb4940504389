// The allocator of every container of a drawing. It finds its store from its
// own address: a container keeps its allocator inside itself (std::map holds
// its node allocator in the map object), so a container built inside a store
// puts its nodes and arrays in that same store without being told the id.
#pragma once

#include <cstddef>
#include <cstdint>

#include <quillo/txn.h>

template <class T> class StoreAllocator {
public:
    using value_type = T;

    StoreAllocator() = default;
    template <class U> StoreAllocator(const StoreAllocator<U>&) noexcept {}

    // Null outside every store and outside a transaction; the containers do
    // not test for it, so callers change a drawing only inside a transaction.
    T* allocate(size_t n) {
        return static_cast<T*>(TxnAllocNear(this, static_cast<uint32_t>(n * sizeof(T))));
    }

    // The heap knows each block's size, so n is not passed on.
    void deallocate(T* p, size_t) {
        if (p)
            TxnFree(p);
    }

    // Sizes travel to the heap as 32-bit byte counts.
    size_t max_size() const noexcept { return UINT32_MAX / sizeof(T); }

    template <class U> bool operator==(const StoreAllocator<U>&) const noexcept { return true; }
};
