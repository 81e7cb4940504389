// Page snapshots live in one memory file whose pages are mapped read-only,
// chunk by chunk, into a reserved stretch of address space. A snapshot is
// written with pwrite, never through a mapping, so no address in the process
// can change it, and taking one costs no mapping change: it runs inside the
// fault filter, once for every page a transaction touches.
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

#include "platform/os/vm.h"

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kChunk = size_t{1} << 20;
constexpr size_t kSpan = size_t{16} << 30;
constexpr uint32_t kSlots = kSpan / kPage;

// Plain memory for the pool's bookkeeping, so that a snapshot taken inside a
// signal handler never calls malloc.
void* MapScratch(size_t size) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

struct Pool {
    bool Open() {
        fd = memfd_create("snapshots", MFD_CLOEXEC);
        if (fd < 0)
            return false;
        void* span =
            mmap(nullptr, kSpan, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        freeSlots = static_cast<uint32_t*>(MapScratch(kSlots * sizeof(uint32_t)));
        taken = static_cast<bool*>(MapScratch(kSlots * sizeof(bool)));
        if (span == MAP_FAILED || !freeSlots || !taken)
            return false;
        base = reinterpret_cast<uintptr_t>(span);
        return true;
    }

    // Adds one chunk of slots to the file and to the free list.
    bool Grow() {
        if (mapped == kSlots)
            return false;
        off_t end = static_cast<off_t>(mapped) * kPage;
        if (ftruncate(fd, end + kChunk) != 0)
            return false;
        if (mmap(reinterpret_cast<void*>(base + end), kChunk, PROT_READ, MAP_SHARED | MAP_FIXED, fd,
                 end) == MAP_FAILED)
            return false;
        uint32_t first = mapped;
        mapped += kChunk / kPage;
        // Lowest slot on top, so snapshots fill the file from its start.
        for (uint32_t slot = mapped; slot-- > first;)
            freeSlots[freeCount++] = slot;
        return true;
    }

    int fd = -1;
    uintptr_t base = 0;
    uint32_t* freeSlots = nullptr;
    bool* taken = nullptr;
    uint32_t freeCount = 0;
    uint32_t mapped = 0;
    bool opened = false;
    bool broken = false;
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

// Returns the slot's number, or -1 when the pool cannot supply one.
int64_t TakeSlot() {
    PoolLock hold;
    Pool& p = s_pool;
    if (p.broken)
        return -1;
    if (!p.opened) {
        p.opened = true;
        if (!p.Open()) {
            p.broken = true;
            return -1;
        }
    }
    if (p.freeCount == 0 && !p.Grow())
        return -1;
    uint32_t slot = p.freeSlots[--p.freeCount];
    p.taken[slot] = true;
    return slot;
}

void GiveSlot(uint32_t slot) {
    s_pool.taken[slot] = false;
    s_pool.freeSlots[s_pool.freeCount++] = slot;
}

bool Fill(uint32_t slot, const void* page) {
    const char* from = static_cast<const char*>(page);
    off_t at = static_cast<off_t>(slot) * kPage;
    size_t left = kPage;
    while (left > 0) {
        ssize_t n = pwrite(s_pool.fd, from, left, at);
        if (n <= 0)
            return false; // EFAULT when the source page is unreadable
        from += n;
        at += n;
        left -= n;
    }
    return true;
}

} // namespace

const void* SnapshotPage(const void* page) {
    int64_t slot = TakeSlot();
    if (slot < 0)
        return nullptr;
    if (!Fill(static_cast<uint32_t>(slot), page)) {
        PoolLock hold;
        GiveSlot(static_cast<uint32_t>(slot));
        return nullptr;
    }
    return reinterpret_cast<const void*>(s_pool.base + slot * kPage);
}

void SnapshotRelease(const void* snapshot) {
    uintptr_t a = reinterpret_cast<uintptr_t>(snapshot);
    PoolLock hold;
    const Pool& p = s_pool;
    if (p.base == 0 || a < p.base || a % kPage != 0 || (a - p.base) / kPage >= p.mapped)
        return;
    uint32_t slot = static_cast<uint32_t>((a - p.base) / kPage);
    // A second release of the same snapshot must not put its slot on the
    // free list twice.
    if (p.taken[slot])
        GiveSlot(slot);
}
