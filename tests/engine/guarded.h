// Running test code the way the programs run theirs: under a guard whose
// filter is TxnFaultFilter.
#pragma once

#include <cstdint>

#include "engine/txn.h"
#include "platform/os/seh.h"

// A fault that the engine passes on ends the body and makes this return
// false; C++ exceptions go on to the caller, so gtest reports them.
template <class Body> bool RunOrUnwind(Body&& body) {
    return SehGuard(body, [](EXCEPTION_POINTERS* info) {
        if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
            return EXCEPTION_CONTINUE_SEARCH;
        const int verdict = TxnFaultFilter(info);
        return verdict == EXCEPTION_CONTINUE_SEARCH ? EXCEPTION_EXECUTE_HANDLER : verdict;
    });
}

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
