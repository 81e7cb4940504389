#include "shell/entry_guard.h"

#include "shell/txn_guard.h"

// The crash-report guard, labelled by the entry point, belongs around this
// one; until it exists a fault the engine does not take ends the process.
int GuardEntryPoint(EntryPoint, const std::function<int()>& call) {
    return RunUnderTxnFilter(call);
}
