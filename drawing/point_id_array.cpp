/*
 * Manages an array of ids by hand through the store's allocator. Adding and resizing check the
 * length against the allocator's limit, then have Reserve provide the room before they write.
 * Release clears the pointer and capacity but not the size, which Reserve relies on and the move
 * assignment overwrites.
 */
#include "drawing/point_id_array.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

PointIdArray::PointIdArray(PointIdArray&& other) noexcept
    : m_ids(std::exchange(other.m_ids, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

PointIdArray& PointIdArray::operator=(PointIdArray&& other) {
    if (this != &other) {
        // The list's own array goes back before its pointer is overwritten; the test above keeps a
        // self-move from freeing the array it is about to take.
        Release();
        m_ids = std::exchange(other.m_ids, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

PointIdArray::~PointIdArray() {
    Release();
}

void PointIdArray::push_back(uint32_t id) {
    if (m_size == m_alloc.max_size())
        throw std::length_error("vector<T> too long");
    Reserve(m_size + 1);
    m_ids[m_size++] = id;
}

void PointIdArray::resize(uint32_t n) {
    if (n > m_alloc.max_size())
        throw std::length_error("vector<T> too long");
    Reserve(n);
    // When n is the smaller, the range is empty and nothing is written; growing from 3 to 5 zeroes
    // positions 3 and 4.
    std::fill(m_ids + std::min(n, m_size), m_ids + n, 0u);
    m_size = n;
}

void PointIdArray::Reserve(uint32_t required) {
    if (required <= m_capacity)
        return;
    // The capacity never exceeds max_size, so the half-step cannot overflow.
    uint64_t grown = uint64_t(m_capacity) + m_capacity / 2;
    uint32_t capacity = grown > m_alloc.max_size() ? uint32_t(m_alloc.max_size()) : uint32_t(grown);
    // Half of 0 or 1 adds nothing, so the required length is the floor: single pushes give
    // capacities 1, 2, 3, 4, 6, 9.
    capacity = std::max(capacity, required);
    uint32_t* ids = m_alloc.allocate(capacity);
    // The entries are copied out of the old array, so it is released only after this.
    std::copy(m_ids, m_ids + m_size, ids);
    Release();
    m_ids = ids;
    m_capacity = capacity;
}

void PointIdArray::Release() {
    m_alloc.deallocate(m_ids, m_capacity);
    m_ids = nullptr;
    m_capacity = 0;
}
