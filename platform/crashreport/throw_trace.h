// Where each thread's C++ exceptions were thrown. The C++ runtime's throw
// entry point is wrapped, so that every throw keeps the return addresses of
// the frames it leaves (symbols are looked up only when a report is
// written), and a report of an exception that a guard is offered far from
// its throw, after those frames are gone, can still say where it came from.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kThrowFrameRoom = 48;

struct ThrowTrace {
    size_t frameCount;
    // Return addresses, the throwing function's first.
    uintptr_t frames[kThrowFrameRoom];
};

// The throw of the exception being handled on the calling thread (call in a
// catch block, or in a filter that a guard offered a C++ exception to), or
// null when it was not seen: thrown before the wrapper could be found, or
// followed by another throw on this thread before it was offered.
const ThrowTrace* CurrentThrowTrace();
