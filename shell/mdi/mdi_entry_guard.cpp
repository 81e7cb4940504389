#include "platform/crashreport/crash_report.h"
#include "platform/os/seh.h"
#include "shell/mdi/quillo_mdi_app.h"

namespace {

const char* CrashLabel(EntryPoint entry) {
    return entry == EntryPoint::InitInstance ? "QuilloMDI InitInstance" : "QuilloMDI Run";
}

} // namespace

int CQuilloMdiApp::GuardEntryPoint(EntryPoint entry, const std::function<int()>& call) {
    // Before the first guard opens, which passes sent signals on to what
    // was there before it.
    static const bool watching = WatchSentSignals();
    (void)watching;
    const char* label = CrashLabel(entry);
    int result = 0;
    // The engine's guard inside the kit's: the kit sees what the engine
    // passes on.
    SehGuard([&] { result = CQuilloApp::GuardEntryPoint(entry, call); },
             [label](EXCEPTION_POINTERS* info) { return RecordExceptionInfo(info, label); });
    return result;
}
