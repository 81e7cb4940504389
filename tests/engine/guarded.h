// Running test code under the tests' guard (RunOrUnwind), and what the
// engine's tests check a page with.
#pragma once

#include <cstdint>

#include "engine/txn.h"
#include "engine/txn_guard.h"
#include "platform/os/seh.h"

// Whether the byte at p can be written, found out without the engine seeing
// the attempt (so nothing is captured).
inline bool IsWritable(const void* p) {
    volatile uint8_t* byte = static_cast<volatile uint8_t*>(const_cast<void*>(p));
    return SehGuard([&] { *byte = *byte; },
                    [](EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; });
}

// A store write that the compiler may not drop or merge.
template <class T> void Poke(void* p, T value) {
    *static_cast<volatile T*>(p) = value;
}
