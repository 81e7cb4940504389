// Test helpers: the guard every store write needs, and a fresh thread for
// tests that depend on the drawing's random sequence from its start.
#pragma once

#include <thread>

#include "engine/txn.h"
#include "platform/os/seh.h"

// Runs body under a guard that offers each fault to the engine, as the
// programs run everything that changes a drawing. False when unwound.
template <class Body> bool InTxnGuard(Body&& body) {
    return SehGuard(body, [](EXCEPTION_POINTERS* info) { return TxnFaultFilter(info); });
}

// Each thread's generator starts at 1, so a new thread sees the sequence from
// its first value whatever earlier tests drew.
template <class Body> void InFreshThread(Body&& body) {
    std::thread thread(body);
    thread.join();
}
