// The reserve of free before images. Memory given back to the system costs a
// page allocation (several microseconds here, about the fault itself) when a
// snapshot lands on it again, so slots are given back only beyond what the
// next transaction is likely to take.
#include "engine/internal/image_reserve.h"

#include <algorithm>
#include <cstdint>

#include "platform/os/snapshot.h"

namespace {

// 1 MiB: a small transaction, or a new drawing's first ones, never waits for
// memory.
constexpr uint32_t kFloor = 256;
// 2 MiB: the most that one big transaction leaves resident.
constexpr uint32_t kBound = 512;

// The larger of the last transaction's images and a share of those before,
// so that the reserve shrinks back to the floor over a few small ones.
uint32_t s_recent = 0;

} // namespace

void TrimImagesAfterTransaction(size_t images) {
    const uint32_t taken = uint32_t(std::min<size_t>(images, kBound));
    s_recent = std::max(taken, s_recent - s_recent / 8);
    SnapshotTrim(std::max(kFloor, s_recent));
}

void TrimImagesAfterStore() {
    SnapshotTrim(kFloor);
}

void TrimAllImages() {
    SnapshotTrim(0);
}
