// The guard under which every store write of the program is offered to the
// transaction engine first.
#pragma once

#include "engine/txn.h"

// Runs call() with every fault on this thread offered to TxnFaultFilter
// before anything else. The engine either resumes the write or passes the
// fault on, so the call ends normally or not at all; 0 stands for a call that
// an outer guard unwound.
template <class Call> int RunUnderTxnFilter(Call&& call) {
    int result = 0;
    SehGuard([&] { result = call(); },
             [](EXCEPTION_POINTERS* info) { return TxnFaultFilter(info); });
    return result;
}
