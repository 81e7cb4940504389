#include "platform/crashreport/sent_signal.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "platform/crashreport/crash_report.h"

namespace {

constexpr int kWatched[] = {SIGSEGV, SIGBUS};

pid_t s_watchedThread = 0;
// A page nothing may touch: reading it raises the fault that carries a sent
// signal to the guards.
char* s_trap = nullptr;
// Set once, on the watched thread, before the trap is read.
SentSignal s_pending = {};
std::atomic<bool> s_taken{false};
// The thread a forwarded signal landed on first.
std::atomic<pid_t> s_landedOn{0};

pid_t CurrentThread() {
    return pid_t(syscall(SYS_gettid));
}

bool IsTrap(uintptr_t address) {
    const auto trap = reinterpret_cast<uintptr_t>(s_trap);
    return s_trap && address >= trap && address < trap + 4096;
}

[[noreturn]] void EndWithDefault(int signal) {
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGSEGV, &fallback, nullptr);
    sigaction(SIGBUS, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal); // not reached: the default action ends the process
}

// The kernel gives a signal sent to the process to any thread that does not
// block it, a pool thread of Qt's as well. The guards and the report belong
// to the watched thread: the signal goes on to it with its sender, marked
// as queued (the kernel lets a thread pass on a kill's own code only to
// itself).
bool ForwardToWatched(int signal, const siginfo_t& info) {
    pid_t none = 0;
    s_landedOn.compare_exchange_strong(none, CurrentThread());
    siginfo_t forwarded = info;
    forwarded.si_code = SI_QUEUE;
    return syscall(SYS_rt_tgsigqueueinfo, getpid(), s_watchedThread, signal, &forwarded) == 0;
}

// Installed before the guards, so they pass on to it what they do not take:
// faults that every guard declined, and every sent signal.
void OnSegvOrBus(int signal, siginfo_t* info, void* context) {
    const bool sent = info->si_code <= 0;
    if (!sent) {
        // The trap itself declined: the process ends by the signal that was
        // sent. Any other fault: the default ends it when the instruction
        // runs again.
        if (s_taken.load() && IsTrap(reinterpret_cast<uintptr_t>(info->si_addr)))
            EndWithDefault(s_pending.signal);
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigaction(signal, &fallback, nullptr);
        return;
    }
    // The program's own raise or kill: it means to end.
    if (info->si_pid == getpid())
        EndWithDefault(signal);
    const pid_t self = CurrentThread();
    if (self != s_watchedThread) {
        if (!ForwardToWatched(signal, *info))
            EndWithDefault(signal);
        return;
    }
    // One sent signal is recorded; those that follow it change nothing.
    if (s_taken.exchange(true))
        return;
    const pid_t landedOn = s_landedOn.load();
    s_pending = {signal, info->si_pid, info->si_uid, static_cast<const ucontext_t*>(context),
                 landedOn ? landedOn : self};
    // The guard that takes the fault records it and ends the process.
    (void)*static_cast<volatile char*>(s_trap);
    EndWithDefault(signal);
}

} // namespace

const SentSignal* SentSignalOf(const EXCEPTION_RECORD& record) {
    if (!s_taken.load() || record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION ||
        record.NumberParameters < 2 || !IsTrap(record.ExceptionInformation[1]))
        return nullptr;
    return &s_pending;
}

void EndAfterSentSignal(bool reported) {
    if (reported)
        _exit(0);
    EndWithDefault(s_pending.signal);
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
    s_watchedThread = CurrentThread();
    struct sigaction action = {};
    action.sa_sigaction = OnSegvOrBus;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGBUS, &action, nullptr);
    return true;
}
