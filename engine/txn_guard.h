// The two guards that code of the tree runs store writes under, one per
// meaning: RunOrDie as the programs run (a fault the engine passes on ends
// the process), RunOrUnwind for tests (it ends only the guarded call).
// Both offer every fault on this thread to TxnFaultFilter first.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/txn.h"

// Runs body. A fault that the engine passes on goes on to the guards
// outside this one and then to the system, which ends the process: the
// call ends normally or not at all. C++ exceptions go on to the caller.
void RunOrDie(const std::function<void()>& body);

// Runs body; false when a fault that the engine passed on ended it (the
// body's frames are left, as by an exception, without their destructors),
// true otherwise. C++ exceptions go on to the caller.
template <class Body> bool RunOrUnwind(Body&& body) {
    return SehGuard(body, [](EXCEPTION_POINTERS* info) {
        if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
            return EXCEPTION_CONTINUE_SEARCH;
        const int verdict = TxnFaultFilter(info);
        return verdict == EXCEPTION_CONTINUE_SEARCH ? EXCEPTION_EXECUTE_HANDLER : verdict;
    });
}

// What RunOrDie saw since the process started: the pages captured under it
// (one resumed fault each) and the time spent inside TxnFaultFilter for them.
int64_t CapturedPages();
double SecondsInFaultFilter();

// While set, called with the page address of every page captured under
// RunOrDie, from inside the fault's filter.
using CaptureTap = std::function<void(uintptr_t page)>;
void SetCaptureTap(CaptureTap tap);
