#include "shell/entry_guard.h"

#include "shell/txn_guard.h"

// A fault the engine does not take goes on to the system and ends the process.
int GuardEntryPoint(EntryPoint, const std::function<int()>& call) {
    return RunUnderTxnFilter(call);
}
