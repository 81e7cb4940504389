#include "platform/crashreport/sent_signal.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/crashreport/crash_report.h"

namespace {

constexpr int kWatched[] = {SIGSEGV, SIGBUS};

pid_t s_watchedThread = 0;
// A page nothing may touch: reading it raises the fault that carries a sent
// signal to the guards.
char* s_trap = nullptr;
SentSignal s_pending = {};

bool IsTrap(uintptr_t address) {
    const auto trap = reinterpret_cast<uintptr_t>(s_trap);
    return s_trap && address >= trap && address < trap + 4096;
}

void EndWithDefault(int signal) {
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGSEGV, &fallback, nullptr);
    sigaction(SIGBUS, &fallback, nullptr);
    raise(signal);
}

// Installed before the guards, so they pass on to it what they do not take:
// faults that every guard declined, and every sent signal.
void OnSegvOrBus(int signal, siginfo_t* info, void* context) {
    const bool sent = info->si_code <= 0;
    if (!sent) {
        // The trap itself declined: the process ends by the signal that was
        // sent. Any other fault: the default ends it when the instruction
        // runs again.
        if (s_pending.signal && IsTrap(reinterpret_cast<uintptr_t>(info->si_addr))) {
            EndWithDefault(s_pending.signal);
            return;
        }
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigaction(signal, &fallback, nullptr);
        return;
    }
    if (info->si_pid != getpid() && pid_t(syscall(SYS_gettid)) == s_watchedThread &&
        !s_pending.signal) {
        s_pending = {signal, info->si_pid, info->si_uid, static_cast<const ucontext_t*>(context)};
        // A guard that takes the fault unwinds from here.
        (void)*static_cast<volatile char*>(s_trap);
    }
    EndWithDefault(signal);
}

} // namespace

const SentSignal* SentSignalOf(const EXCEPTION_RECORD& record) {
    if (!s_pending.signal || record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION ||
        record.NumberParameters < 2 || !IsTrap(record.ExceptionInformation[1]))
        return nullptr;
    return &s_pending;
}

bool WatchSentSignals() {
    for (int signal : kWatched) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            return false;
    }
    void* trap = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (trap == MAP_FAILED)
        return false;
    s_trap = static_cast<char*>(trap);
    s_watchedThread = pid_t(syscall(SYS_gettid));
    struct sigaction action = {};
    action.sa_sigaction = OnSegvOrBus;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGBUS, &action, nullptr);
    return true;
}
