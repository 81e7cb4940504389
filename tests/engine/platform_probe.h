// Watches, and on request refuses, the engine's calls into the platform
// layer. Test programs that link engine_test_support have these calls
// routed through the probe by the linker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

enum class PlatformCall { VirtualAlloc, VirtualProtect, VirtualFree, SnapshotPage };

// Regions obtained with VirtualAlloc and not yet given back: start -> size.
const std::map<uintptr_t, size_t>& LiveRegions();
// VirtualFree calls for a start that was not live (a second release).
int StrayReleases();
// VirtualProtect calls so far.
int ProtectCalls();
// Snapshots taken and not yet released: the before images alive.
int LiveImages();

// The call of that kind after `after` more successful ones fails, once.
void Refuse(PlatformCall call, int after = 0);
// The platform call of any kind after `after` more successful ones fails,
// once. RefusalFired tells whether it has.
void RefuseAnyCall(int after);
bool RefusalFired();
void RefuseNothing();
