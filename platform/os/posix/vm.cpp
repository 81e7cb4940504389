// Regions carved out of one reserved 4 GiB range: committed by mapping fresh
// anonymous pages over the reservation, released by mapping inaccessible,
// unbacked pages back over them, so the range never gets holes that another
// mapping could take. A region is kept read-only either by its mapping's
// protection or, where the kernel allows it, by userfaultfd write protection
// over a read-write mapping (write_protect.h).
#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/os/posix/write_protect.h"
#include "platform/os/vm.h"

namespace {

constexpr uintptr_t kPage = 4096;
constexpr uintptr_t kRangeSize = uintptr_t{1} << 32;
constexpr size_t kRangePages = kRangeSize / kPage;

// Address -> length, for the free extents and for the regions handed out. One
// type for both lets a released region's node move into the free map, so
// release never allocates.
using ExtentMap = std::map<uintptr_t, size_t>;

struct Range {
    Range() {
        void* p = mmap(nullptr, kRangeSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
        if (p == MAP_FAILED)
            return;
        // The first page stays reserved so that offset 0 can mean none.
        try {
            free.emplace(reinterpret_cast<uintptr_t>(p) + kPage, kRangeSize - kPage);
        } catch (...) {
            munmap(p, kRangeSize);
            return;
        }
        base = reinterpret_cast<uintptr_t>(p);
    }

    uintptr_t base = 0;
    std::mutex lock;
    ExtentMap free;
    ExtentMap regions;
};

// Protection of each page of the range: 0 while the page is only reserved,
// otherwise the PAGE_ value it was last given, with kFirstPage added on the
// first page of each region and kWriteProtected on every page of a region
// kept read-only by write protection. Read without the lock, so that
// VirtualProtect stays a table check and one system call.
uint8_t s_protection[kRangePages];
constexpr uint8_t kFirstPage = 0x80;
constexpr uint8_t kWriteProtected = 0x40;
constexpr uint8_t kProtectionBits = 0x0F;

// How regions allocated from now on are kept read-only; chosen on first use.
std::atomic<int> s_way{-1};

Range& TheRange() {
    static Range range;
    return range;
}

uintptr_t RoundUp(uintptr_t n) {
    return (n + kPage - 1) & ~(kPage - 1);
}

bool ToProt(DWORD protect, int* prot) {
    switch (protect) {
    case PAGE_NOACCESS:
        *prot = PROT_NONE;
        return true;
    case PAGE_READONLY:
        *prot = PROT_READ;
        return true;
    case PAGE_READWRITE:
        *prot = PROT_READ | PROT_WRITE;
        return true;
    default:
        return false;
    }
}

std::atomic_ref<uint8_t> EntryOf(const Range& r, uintptr_t page) {
    return std::atomic_ref<uint8_t>(s_protection[(page - r.base) / kPage]);
}

// Gives the pages the protection; the region's marks stay.
void SetProtection(const Range& r, uintptr_t address, size_t size, uint8_t value) {
    for (uintptr_t a = address; a < address + size; a += kPage) {
        auto entry = EntryOf(r, a);
        entry.store((entry.load(std::memory_order_relaxed) & ~kProtectionBits) | value,
                    std::memory_order_relaxed);
    }
}

// A new region's pages, or (value 0) a released region's.
void MarkRegion(const Range& r, uintptr_t address, size_t size, uint8_t value) {
    for (uintptr_t a = address; a < address + size; a += kPage)
        EntryOf(r, a).store(value, std::memory_order_relaxed);
    if (value != 0)
        EntryOf(r, address).store(value | kFirstPage, std::memory_order_relaxed);
}

uint8_t ProtectionOf(const Range& r, uintptr_t page) {
    return EntryOf(r, page).load(std::memory_order_relaxed) & kProtectionBits;
}

// Pages that are only reserved belong to no region: opening them up would
// turn a stale pointer's fault into a silent write. A run over two regions
// is refused as Windows refuses it, so that code which does it fails here
// too.
bool WithinOneRegion(const Range& r, uintptr_t first, uintptr_t end) {
    if (first < r.base || end > r.base + kRangeSize)
        return false;
    for (uintptr_t page = first; page < end; page += kPage) {
        const uint8_t entry = EntryOf(r, page).load(std::memory_order_relaxed);
        if (entry == 0 || (page != first && (entry & kFirstPage)))
            return false;
    }
    return true;
}

int ProtOf(uint8_t protection) {
    return protection == PAGE_READWRITE  ? PROT_READ | PROT_WRITE
           : protection == PAGE_READONLY ? PROT_READ
                                         : PROT_NONE;
}

VirtualProtection WayInUse() {
    int way = s_way.load(std::memory_order_relaxed);
    if (way < 0) {
        // The setting is for running everything on the mprotect path.
        const char* forced = std::getenv("QUILLO_CAPTURE");
        const bool mprotect = forced && std::strcmp(forced, "mprotect") == 0;
        way = int(!mprotect && WriteProtectOpen() ? VirtualProtection::WriteProtect
                                                  : VirtualProtection::Mprotect);
        s_way.store(way, std::memory_order_relaxed);
    }
    return VirtualProtection(way);
}

// Write protection of a run of one write-protected region: inaccessible
// pages are the mapping's, the others stay mapped read-write.
bool WriteProtectRun(const Range& r, uintptr_t first, uintptr_t end, DWORD protect) {
    if (protect == PAGE_NOACCESS)
        return mprotect(reinterpret_cast<void*>(first), end - first, PROT_NONE) == 0;
    for (uintptr_t page = first; page < end; page += kPage) {
        if (ProtectionOf(r, page) == PAGE_NOACCESS) {
            if (mprotect(reinterpret_cast<void*>(first), end - first, PROT_READ | PROT_WRITE) != 0)
                return false;
            break;
        }
    }
    return WriteProtect(first, end - first, protect == PAGE_READONLY);
}

// The pages [first, end) of write-protected regions go over to their
// mappings' protection, one mprotect per run of equal protection; false when
// one is refused. Async-signal-safe.
bool HandOverToMprotect(const Range& r, uintptr_t first, uintptr_t end) {
    bool ok = true;
    for (uintptr_t run = first; run < end;) {
        const uint8_t protection = ProtectionOf(r, run);
        uintptr_t next = run + kPage;
        while (next < end && ProtectionOf(r, next) == protection)
            next += kPage;
        ok = mprotect(reinterpret_cast<void*>(run), next - run, ProtOf(protection)) == 0 && ok;
        for (uintptr_t page = run; page < next; page += kPage) {
            auto entry = EntryOf(r, page);
            entry.store(entry.load(std::memory_order_relaxed) & ~kWriteProtected,
                        std::memory_order_relaxed);
        }
        run = next;
    }
    return ok;
}

// A forked child keeps its parent's page table, but the kernel has dropped
// every write protection from the child's mappings: its write-protected
// regions go over to mprotect at once, before the child runs on.
void AfterForkInChild() {
    const Range& r = TheRange();
    WriteProtectForget();
    s_way.store(int(VirtualProtection::Mprotect), std::memory_order_relaxed);
    if (r.base == 0)
        return;
    for (size_t k = 0; k < kRangePages;) {
        if (!(s_protection[k] & kWriteProtected)) {
            ++k;
            continue;
        }
        size_t end = k + 1;
        while (end < kRangePages && (s_protection[end] & kWriteProtected) &&
               !(s_protection[end] & kFirstPage))
            ++end;
        HandOverToMprotect(r, r.base + k * kPage, r.base + end * kPage);
        k = end;
    }
}

// Enrols a new region for write protection and protects it as asked; false
// when the kernel refuses (the region is then still read-write).
bool EnrolRegion(uintptr_t region, size_t size, DWORD protect) {
    static const bool forkHandled = pthread_atfork(nullptr, nullptr, AfterForkInChild) == 0;
    return forkHandled && WriteProtectEnrol(region, size) &&
           (protect != PAGE_READONLY || WriteProtect(region, size, true));
}

bool Unback(uintptr_t address, size_t size) {
    return mmap(reinterpret_cast<void*>(address), size, PROT_NONE,
                MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE, -1, 0) != MAP_FAILED;
}

// First fit, taken from the front of the extent. Returns 0 when nothing fits
// or the pages cannot be committed.
uintptr_t Commit(Range& r, size_t size, int prot) {
    auto it = r.free.begin();
    while (it != r.free.end() && it->second < size)
        ++it;
    if (it == r.free.end())
        return 0;
    uintptr_t address = it->first;
    if (mmap(reinterpret_cast<void*>(address), size, prot, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
             -1, 0) == MAP_FAILED) {
        Unback(address, size); // a refused MAP_FIXED may have dropped the reservation
        return 0;
    }
    if (it->second == size) {
        r.regions.insert(r.free.extract(it));
        return address;
    }
    try {
        r.regions.emplace(address, size);
    } catch (...) {
        Unback(address, size);
        return 0;
    }
    auto node = r.free.extract(it);
    node.key() = address + size;
    node.mapped() -= size;
    r.free.insert(std::move(node));
    return address;
}

void ReturnExtent(Range& r, ExtentMap::node_type node) {
    uintptr_t address = node.key();
    auto next = r.free.lower_bound(address);
    if (next != r.free.end() && next->first == address + node.mapped()) {
        node.mapped() += next->second;
        next = r.free.erase(next);
    }
    if (next != r.free.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second == address) {
            prev->second += node.mapped();
            return;
        }
    }
    r.free.insert(next, std::move(node));
}

} // namespace

void* VirtualAlloc(void* address, SIZE_T size, DWORD allocationType, DWORD protect) {
    int prot;
    if (address != nullptr || size == 0 || size > kRangeSize || !(allocationType & MEM_COMMIT) ||
        !ToProt(protect, &prot))
        return nullptr;
    Range& r = TheRange();
    if (r.base == 0)
        return nullptr;
    size = RoundUp(size);
    const bool writeProtect =
        protect != PAGE_NOACCESS && WayInUse() == VirtualProtection::WriteProtect;
    std::lock_guard<std::mutex> hold(r.lock);
    const uintptr_t region = Commit(r, size, writeProtect ? PROT_READ | PROT_WRITE : prot);
    if (region == 0)
        return nullptr;
    uint8_t marks = 0;
    if (writeProtect) {
        if (EnrolRegion(region, size, protect)) {
            marks = kWriteProtected;
        } else if (mprotect(reinterpret_cast<void*>(region), size, prot) != 0) {
            Unback(region, size);
            ReturnExtent(r, r.regions.extract(region));
            return nullptr;
        }
    }
    MarkRegion(r, region, size, static_cast<uint8_t>(protect | marks));
    return reinterpret_cast<void*>(region);
}

BOOL VirtualProtect(void* address, SIZE_T size, DWORD newProtect, DWORD* oldProtect) {
    int prot;
    if (!ToProt(newProtect, &prot))
        return FALSE;
    uintptr_t first = reinterpret_cast<uintptr_t>(address) & ~(kPage - 1);
    uintptr_t end = RoundUp(reinterpret_cast<uintptr_t>(address) + size);
    if (size == 0 || end <= first)
        return FALSE;
    const Range& r = TheRange();
    bool inRange = r.base != 0 && first < r.base + kRangeSize && end > r.base;
    if (inRange && !WithinOneRegion(r, first, end))
        return FALSE;
    DWORD old = inRange ? ProtectionOf(r, first) : 0;
    const bool writeProtected =
        inRange && (EntryOf(r, first).load(std::memory_order_relaxed) & kWriteProtected);
    if (writeProtected ? !WriteProtectRun(r, first, end, newProtect)
                       : mprotect(reinterpret_cast<void*>(first), end - first, prot) != 0)
        return FALSE;
    if (inRange)
        SetProtection(r, first, end - first, static_cast<uint8_t>(newProtect));
    if (oldProtect)
        *oldProtect = old;
    return TRUE;
}

BOOL VirtualFree(void* address, SIZE_T size, DWORD freeType) {
    if (size != 0 || freeType != MEM_RELEASE)
        return FALSE;
    Range& r = TheRange();
    std::lock_guard<std::mutex> hold(r.lock);
    auto it = r.regions.find(reinterpret_cast<uintptr_t>(address));
    if (it == r.regions.end() || !Unback(it->first, it->second))
        return FALSE;
    MarkRegion(r, it->first, it->second, 0);
    ReturnExtent(r, r.regions.extract(it));
    return TRUE;
}

uintptr_t VirtualRangeBase() {
    return TheRange().base;
}

VirtualProtection VirtualProtectionInUse() {
    return WayInUse();
}

bool VirtualChooseProtection(VirtualProtection way) {
    if (way == VirtualProtection::WriteProtect && !WriteProtectOpen())
        return false;
    WayInUse(); // so that the setting cannot undo the choice later
    s_way.store(int(way), std::memory_order_relaxed);
    return true;
}

bool VirtualGiveUpWriteProtect(uintptr_t address) {
    const Range& r = TheRange();
    if (r.base == 0 || address < r.base || address >= r.base + kRangeSize)
        return false;
    uintptr_t first = address & ~(kPage - 1);
    if (!(EntryOf(r, first).load(std::memory_order_relaxed) & kWriteProtected))
        return false;
    while (!(EntryOf(r, first).load(std::memory_order_relaxed) & kFirstPage))
        first -= kPage;
    uintptr_t end = first + kPage;
    while (end < r.base + kRangeSize) {
        const uint8_t entry = EntryOf(r, end).load(std::memory_order_relaxed);
        if (entry == 0 || (entry & kFirstPage))
            break;
        end += kPage;
    }
    // The mapping first, so that no page is writable in between.
    const bool ok = HandOverToMprotect(r, first, end);
    WriteProtect(first, end - first, false);
    return ok;
}
