#include "shell/entry_guard.h"

#include "platform/crashreport/crash_report.h"
#include "shell/txn_guard.h"

namespace {

const char* CrashLabel(EntryPoint entry) {
    return entry == EntryPoint::InitInstance ? "QuilloMDI InitInstance" : "QuilloMDI Run";
}

} // namespace

// Every fault the engine passes on, and every exception that escapes, goes to
// the crash-report kit under the entry point's label. Once the kit has
// started the reporter the entry point returns 0 at once; otherwise the fault
// goes on to the system, which ends the process.
int GuardEntryPoint(EntryPoint entry, const std::function<int()>& call) {
    // Before the first guard opens, which passes sent signals on to what
    // was there before it.
    static const bool watching = WatchSentSignals();
    (void)watching;
    const char* label = CrashLabel(entry);
    int result = 0;
    SehGuard([&] { result = RunUnderTxnFilter(call); },
             [label](EXCEPTION_POINTERS* info) { return RecordExceptionInfo(info, label); });
    return result;
}
