#include "platform/crashreport/thread_capture.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace {

constexpr size_t kThreadRoom = 256;

// Written by the thread it names, from its signal handler.
struct Slot {
    std::atomic<pid_t> tid;
    std::atomic<bool> ready;
    MachineState state;
};

Slot s_slots[kThreadRoom];
CapturedThread s_answered[kThreadRoom];
std::atomic<size_t> s_slotCount{0};
std::atomic<bool> s_release{false};

// A real-time signal nothing else in the programs uses.
int CaptureSignal() {
    return SIGRTMAX - 3;
}

long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void Nap() {
    timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
}

void OnCaptureSignal(int, siginfo_t*, void* context) {
    const pid_t self = pid_t(syscall(SYS_gettid));
    const size_t count = s_slotCount.load();
    for (size_t i = 0; i < count; ++i) {
        if (s_slots[i].tid.load() != self)
            continue;
        CopyMachineState(*static_cast<const ucontext_t*>(context), ContextSource::Signal,
                         &s_slots[i].state);
        s_slots[i].ready.store(true);
        // Never held for good, should the dumping thread itself die.
        const long deadline = NowMs() + 10000;
        while (!s_release.load() && NowMs() < deadline)
            Nap();
        return;
    }
}

// The ids of the process's threads but the caller's.
size_t ListOtherThreads(pid_t self, pid_t* out, size_t room) {
    int dir = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    size_t count = 0;
    alignas(8) char buffer[4096];
    for (;;) {
        long n = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (long at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            pid_t tid = 0;
            const char* name = entry->d_name;
            if (*name < '0' || *name > '9')
                continue;
            for (; *name >= '0' && *name <= '9'; ++name)
                tid = tid * 10 + (*name - '0');
            if (tid != self && count < room)
                out[count++] = tid;
        }
    }
    close(dir);
    return count;
}

} // namespace

size_t StopOtherThreads(const CapturedThread** threads) {
    *threads = s_answered;
    const pid_t self = pid_t(syscall(SYS_gettid));
    pid_t tids[kThreadRoom];
    const size_t count = ListOtherThreads(self, tids, kThreadRoom);
    s_release.store(false);
    for (size_t i = 0; i < count; ++i) {
        s_slots[i].tid.store(tids[i]);
        s_slots[i].ready.store(false);
    }
    s_slotCount.store(count);

    // The handler stays installed afterwards: a signal that arrives late
    // must find it, not the default, which would end the process.
    struct sigaction action = {};
    action.sa_sigaction = OnCaptureSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigfillset(&action.sa_mask);
    sigaction(CaptureSignal(), &action, nullptr);

    const pid_t pid = getpid();
    for (size_t i = 0; i < count; ++i)
        syscall(SYS_tgkill, pid, tids[i], CaptureSignal());

    const long deadline = NowMs() + 500;
    for (;;) {
        bool all = true;
        for (size_t i = 0; i < count; ++i)
            all = all && s_slots[i].ready.load();
        if (all || NowMs() >= deadline)
            break;
        Nap();
    }
    // A copy of what answered: a late thread still writes its own slot.
    size_t answered = 0;
    for (size_t i = 0; i < count; ++i)
        if (s_slots[i].ready.load())
            s_answered[answered++] = {tids[i], s_slots[i].state};
    return answered;
}

void ReleaseOtherThreads() {
    s_release.store(true);
}
