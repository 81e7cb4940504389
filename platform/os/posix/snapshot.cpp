// Page snapshots live in one memory file mapped twice, chunk by chunk: the
// snapshots handed out lie in its read-only view, and the pool fills them
// through a writable view that only it knows. Taking one is a copy and no
// mapping change, because it runs inside the fault filter once for every page
// a transaction touches; writing the file with pwrite instead costs more than
// the fault itself. Freed slots keep their memory only up to the reserve the
// caller asks for; beyond it their file pages are punched out. Slots whose
// memory went back are filled again a batch at a time, both views' page
// tables populated in one call each: the system still has to find the
// memory, but no slot costs a fault of its own.
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/os/snapshot.h"

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kChunk = size_t{1} << 20;
constexpr size_t kSpan = size_t{16} << 30;
constexpr uint32_t kSlots = kSpan / kPage;
// Slots given memory again at once when the pool runs into those without.
constexpr uint32_t kRefillBatch = 64;

uintptr_t Reserve(size_t size) {
    void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? 0 : reinterpret_cast<uintptr_t>(p);
}

// Plain memory for the pool's bookkeeping, so that a snapshot taken inside a
// signal handler never calls malloc.
void* MapScratch(size_t size) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

class Pool {
public:
    // Returns the slot's number, or -1 when the pool cannot supply one.
    int64_t Take() {
        if (m_state == State::Closed)
            m_state = Open() ? State::Open : State::Broken;
        if (m_state == State::Broken || (m_freeCount == 0 && !Grow()))
            return -1;
        if (m_cold == m_freeCount)
            Refill();
        uint32_t slot = m_freeSlots[--m_freeCount];
        if (m_cold > m_freeCount)
            m_cold = m_freeCount;
        m_taken[slot] = true;
        return slot;
    }

    // Ignores what is no snapshot of the pool, and a second release.
    void Give(const void* snapshot) {
        uintptr_t a = reinterpret_cast<uintptr_t>(snapshot);
        if (m_state != State::Open || a < m_base || a % kPage != 0 ||
            (a - m_base) / kPage >= m_mapped)
            return;
        uint32_t slot = static_cast<uint32_t>((a - m_base) / kPage);
        if (!m_taken[slot])
            return;
        m_taken[slot] = false;
        m_freeSlots[m_freeCount++] = slot;
    }

    // Punches out the file pages of the free slots that were freed longest
    // ago until at most keep free slots hold memory. Neighbouring slots go in
    // one call.
    void Trim(uint32_t keep) {
        if (m_state != State::Open || m_freeCount - m_cold <= keep)
            return;
        const uint32_t from = m_cold;
        m_cold = m_freeCount - keep;
        std::sort(m_freeSlots + from, m_freeSlots + m_cold);
        for (uint32_t k = from; k < m_cold;) {
            uint32_t end = k + 1;
            while (end < m_cold && m_freeSlots[end] == m_freeSlots[end - 1] + 1)
                ++end;
            const off_t at = static_cast<off_t>(m_freeSlots[k]) * kPage;
            fallocate(m_fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, at,
                      static_cast<off_t>(end - k) * kPage);
            k = end;
        }
    }

    void* Writable(uint32_t slot) const {
        return reinterpret_cast<void*>(m_writable + slot * kPage);
    }
    const void* Snapshot(uint32_t slot) const {
        return reinterpret_cast<const void*>(m_base + slot * kPage);
    }

private:
    enum class State { Closed, Open, Broken };

    bool Open() {
        m_fd = memfd_create("snapshots", MFD_CLOEXEC);
        m_base = Reserve(kSpan);
        m_writable = Reserve(kSpan);
        m_freeSlots = static_cast<uint32_t*>(MapScratch(kSlots * sizeof(uint32_t)));
        m_taken = static_cast<bool*>(MapScratch(kSlots * sizeof(bool)));
        return m_fd >= 0 && m_base && m_writable && m_freeSlots && m_taken;
    }

    // Gives memory back to the top free slots that have none, up to a batch,
    // populating both views; neighbouring slots go in one call per view.
    // Where the system cannot populate, the slots fault in when first used.
    void Refill() {
        const uint32_t from = m_cold > kRefillBatch ? m_cold - kRefillBatch : 0;
        for (uint32_t k = from; k < m_cold;) {
            uint32_t end = k + 1;
            while (end < m_cold && m_freeSlots[end] == m_freeSlots[end - 1] + 1)
                ++end;
            const size_t at = size_t{m_freeSlots[k]} * kPage, length = (end - k) * kPage;
            madvise(reinterpret_cast<void*>(m_writable + at), length, MADV_POPULATE_WRITE);
            madvise(reinterpret_cast<void*>(m_base + at), length, MADV_POPULATE_READ);
            k = end;
        }
        m_cold = from;
    }

    // Adds one chunk of slots to the file, both views and the free list.
    bool Grow() {
        if (m_mapped == kSlots)
            return false;
        off_t end = static_cast<off_t>(m_mapped) * kPage;
        if (ftruncate(m_fd, end + kChunk) != 0 ||
            !MapChunk(m_writable, end, PROT_READ | PROT_WRITE) || !MapChunk(m_base, end, PROT_READ))
            return false;
        uint32_t first = m_mapped;
        m_mapped += kChunk / kPage;
        // Lowest slot on top, so snapshots fill the file from its start.
        for (uint32_t slot = m_mapped; slot-- > first;)
            m_freeSlots[m_freeCount++] = slot;
        return true;
    }

    // Populated up front: a page first touched inside the filter would cost a
    // fault of its own.
    bool MapChunk(uintptr_t view, off_t at, int prot) {
        return mmap(reinterpret_cast<void*>(view + at), kChunk, prot,
                    MAP_SHARED | MAP_FIXED | MAP_POPULATE, m_fd, at) != MAP_FAILED;
    }

    State m_state = State::Closed;
    int m_fd = -1;
    uintptr_t m_base = 0;     // the read-only view, where snapshots are handed out
    uintptr_t m_writable = 0; // the pool's own view of the same pages
    uint32_t* m_freeSlots = nullptr;
    bool* m_taken = nullptr;
    // Free slots, most recently freed on top. The bottom m_cold of them hold
    // no memory, so slots with memory are taken first.
    uint32_t m_freeCount = 0;
    uint32_t m_cold = 0;
    uint32_t m_mapped = 0;
};

Pool s_pool;
std::atomic_flag s_lock;

// A spin lock rather than a mutex: the holder never blocks, and the fault
// filter may take it inside a signal handler.
class PoolLock {
public:
    PoolLock() {
        while (s_lock.test_and_set(std::memory_order_acquire))
            sched_yield();
    }
    ~PoolLock() { s_lock.clear(std::memory_order_release); }
};

} // namespace

const void* SnapshotPage(const void* page) {
    int64_t slot;
    {
        PoolLock hold;
        slot = s_pool.Take();
    }
    if (slot < 0)
        return nullptr;
    memcpy(s_pool.Writable(static_cast<uint32_t>(slot)), page, kPage);
    return s_pool.Snapshot(static_cast<uint32_t>(slot));
}

void SnapshotRelease(const void* snapshot) {
    PoolLock hold;
    s_pool.Give(snapshot);
}

void SnapshotTrim(uint32_t keep) {
    PoolLock hold;
    s_pool.Trim(keep);
}
