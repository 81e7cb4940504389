// A shape's growable list of point ids, kept in the store that holds the
// list. It grows by half its capacity (or to the length asked for, when that
// is more), which keeps the store heap's block sizes predictable, and never
// gives room back while it lives.
#pragma once

#include <cstdint>

#include <quillo/store_allocator.h>

class PointIdArray {
public:
    PointIdArray() = default;
    PointIdArray(const PointIdArray&) = delete;
    PointIdArray& operator=(const PointIdArray&) = delete;
    // Moves keep the array where it is: a moved list must stay in the same
    // store, which holds for every move inside one drawing.
    PointIdArray(PointIdArray&& other) noexcept;
    PointIdArray& operator=(PointIdArray&& other);
    ~PointIdArray();

    // Start of the array; null while the list has never had one.
    uint32_t* data() const { return m_ids; }
    uint32_t size() const { return m_size; }
    uint32_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    uint32_t* begin() const { return m_ids; }
    uint32_t* end() const { return m_ids + m_size; }
    uint32_t& operator[](uint32_t position) const { return m_ids[position]; }

    void push_back(uint32_t id);
    // Cuts to the first n entries or appends entries of 0.
    void resize(uint32_t n);

private:
    void Reserve(uint32_t required);
    void Release();

    [[no_unique_address]] StoreAllocator<uint32_t> m_alloc;
    uint32_t* m_ids = nullptr;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
};
