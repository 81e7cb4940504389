#include "platform/crashreport/crash_report.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/crashreport/error_log.h"
#include "platform/crashreport/minidump_writer.h"
#include "platform/crashreport/process_maps.h"
#include "platform/crashreport/report_text.h"
#include "platform/crashreport/reporter_launch.h"
#include "platform/crashreport/sent_signal.h"
#include "platform/crashreport/thread_capture.h"
#include "platform/crashreport/throw_trace.h"

namespace {

constexpr char kLogName[] = "ERRORLOG.TXT";
constexpr char kDumpName[] = "CRASH.DMP";
constexpr char kReporterName[] = "XCrashReport";
constexpr size_t kPathRoom = 4096;

// Everything lives here rather than on the (alternate, small) signal stack.
ProcessMaps s_maps;
char s_status[16 * 1024];
char s_programPath[kPathRoom];
char s_programFolder[kPathRoom];
char s_cacheFolder[kPathRoom];
char s_reporterPath[kPathRoom];
char s_filePath[kPathRoom];
char s_offset[24];
char s_sentBy[128];

// The faulting thread's record and context, after a sent signal has been
// put in place of the trap that carried it.
struct Fault {
    EXCEPTION_RECORD record;
    const ucontext_t* context;
    bool signalContext;
    int signal;
    const char* sentBy;
    const ThrowTrace* thrown; // a C++ exception's throw, when it was seen
};

ContextSource SourceOf(const Fault& fault) {
    return fault.signalContext ? ContextSource::Signal : ContextSource::GetContext;
}

Fault DescribeFault(const EXCEPTION_POINTERS& info) {
    Fault fault = {*info.ExceptionRecord, reinterpret_cast<const ucontext_t*>(info.ContextRecord),
                   true, SIGSEGV, nullptr, nullptr};
    if (fault.record.ExceptionCode == EXCEPTION_CPLUSPLUS) {
        fault.signalContext = false;
        fault.signal = SIGABRT; // what an uncaught exception would have raised
        // Its address is the throw's call (a return address is past it).
        fault.thrown = CurrentThrowTrace();
        if (fault.thrown)
            fault.record.ExceptionAddress = reinterpret_cast<void*>(fault.thrown->frames[0] - 1);
    } else if (const SentSignal* sent = SentSignalOf(fault.record)) {
        fault.context = sent->context;
        fault.signal = sent->signal;
        fault.record.ExceptionAddress =
            reinterpret_cast<void*>(fault.context->uc_mcontext.gregs[REG_RIP]);
        fault.record.ExceptionInformation[0] = 0;
        fault.record.ExceptionInformation[1] = 0;
        ReportText text(s_sentBy, sizeof s_sentBy);
        text.Add(sent->signal == SIGBUS ? "SIGBUS" : "SIGSEGV").Add(" sent by process ");
        text.AddDecimal(uint64_t(sent->sender)).Add(" (user ").AddDecimal(sent->senderUser);
        text.Add(")");
        if (sent->receiver != pid_t(syscall(SYS_gettid)))
            text.Add(", received by thread ").AddDecimal(uint64_t(sent->receiver));
        fault.sentBy = s_sentBy;
    }
    return fault;
}

// Program path and folder, the reporter beside it, and the cache folder
// that takes the report when the program's folder cannot.
bool FindPlaces() {
    ssize_t n = readlink("/proc/self/exe", s_programPath, kPathRoom - 1);
    if (n <= 0)
        return false;
    s_programPath[n] = '\0';
    const char* slash = strrchr(s_programPath, '/');
    const size_t folderLength = size_t(slash - s_programPath);
    ReportText(s_programFolder, kPathRoom).Add(s_programPath, folderLength ? folderLength : 1);
    ReportText(s_reporterPath, kPathRoom).Add(s_programFolder).Add("/").Add(kReporterName);

    ReportText cache(s_cacheFolder, kPathRoom);
    const char* xdg = getenv("XDG_CACHE_HOME");
    const char* home = getenv("HOME");
    if (xdg && xdg[0] == '/')
        cache.Add(xdg);
    else if (home && home[0] == '/')
        cache.Add(home).Add("/.cache");
    else
        return true;
    mkdir(s_cacheFolder, 0700);
    cache.Add("/").Add(slash + 1);
    mkdir(s_cacheFolder, 0700);
    return true;
}

int CreateIn(const char* folder, const char* name) {
    ReportText(s_filePath, kPathRoom).Add(folder).Add("/").Add(name);
    return open(s_filePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

bool DebuggerAttached() {
    const char* at = strstr(s_status, "TracerPid:");
    if (!at)
        return false;
    for (at += 10; *at == ' ' || *at == '\t'; ++at) {
    }
    return *at != '0';
}

void WriteDump(int fd, const Fault& fault) {
    const CapturedThread* others = nullptr;
    const size_t otherCount = StopOtherThreads(&others);
    MachineState state;
    CopyMachineState(*fault.context, SourceOf(fault), &state);
    DumpContent content = {&fault.record, uint32_t(fault.signal),
                           pid_t(syscall(SYS_gettid)), &state,
                           others, otherCount,
                           &s_maps, s_status,
                           TextLength(s_status)};
    WriteMinidump(fd, content);
    ReleaseOtherThreads();
}

// The reporter, with the faulting module and the address's offset in it;
// with an empty module and the address itself when it lies in none.
bool StartReporterFor(const Module* module, uintptr_t address, const char* folder) {
    ReportText(s_offset, sizeof s_offset).AddDecimal(module ? address - module->base : address);
    const char* const argv[] = {s_reporterPath, "/a",      s_programPath,
                                "/m",           module ? module->path : "",
                                "/o",           s_offset,  "/f",
                                kDumpName,      "/f",      kLogName,
                                nullptr};
    return StartReporter(s_reporterPath, argv, folder);
}

} // namespace

int RecordExceptionInfo(EXCEPTION_POINTERS* info, const char* label) {
    static std::atomic<bool> recorded{false};
    if (!info || !info->ExceptionRecord || !info->ContextRecord || recorded.exchange(true))
        return 0;
    if (!FindPlaces())
        return 0;
    const Fault fault = DescribeFault(*info);
    s_maps.Read();
    ReadWholeFile("/proc/self/status", s_status, sizeof s_status);

    // An exception whose throw was not seen has no faulting instruction of
    // its own: the place it was offered from stands for it.
    MachineState state;
    CopyMachineState(*fault.context, SourceOf(fault), &state);
    const uintptr_t address = fault.record.ExceptionAddress
                                  ? reinterpret_cast<uintptr_t>(fault.record.ExceptionAddress)
                                  : InstructionPointer(state);
    const Module* module = s_maps.ModuleOf(address);

    const char* folder = s_programFolder;
    const char* refused = nullptr;
    int log = CreateIn(folder, kLogName);
    if (log < 0 && s_cacheFolder[0]) {
        refused = folder;
        folder = s_cacheFolder;
        log = CreateIn(folder, kLogName);
    }
    if (log < 0)
        return 0;
    LogContent content = {label,        &fault.record, fault.context, fault.signalContext,
                          fault.thrown, fault.sentBy,  pid_t(syscall(SYS_gettid)),
                          address,      module,        &s_maps,       s_programPath,
                          folder,       refused};
    WriteErrorLog(log, content);
    close(log);
    int dump = CreateIn(folder, kDumpName);
    if (dump >= 0) {
        WriteDump(dump, fault);
        close(dump);
    }

    const bool started = !DebuggerAttached() && StartReporterFor(module, address, folder);
    // The code a sent signal interrupted may hold a lock: the process ends
    // here rather than unwinding into it.
    if (fault.sentBy)
        EndAfterSentSignal(started);
    return started ? 1 : 0;
}
