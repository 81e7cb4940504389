// SIGSEGV and SIGBUS become access violations for the guards of the faulting
// thread. This handler is the hot path of write capture: it allocates
// nothing and takes no lock.
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <atomic>
#include <cerrno>

#include "platform/os/posix/seh_frame.h"
#include "platform/os/posix/write_protect.h"

namespace {

constexpr uintptr_t kReadAccess = 0;
constexpr uintptr_t kWriteAccess = 1;
constexpr uintptr_t kExecuteAccess = 8;

#if defined(__x86_64__)

uintptr_t AccessKind(const ucontext_t* context) {
    constexpr greg_t kPageFault = 14;
    constexpr greg_t kWriteBit = 0x2;
    constexpr greg_t kFetchBit = 0x10;
    const greg_t* regs = context->uc_mcontext.gregs;
    // Other traps (a general protection fault) carry no page-fault code.
    if (regs[REG_TRAPNO] != kPageFault)
        return kReadAccess;
    if (regs[REG_ERR] & kFetchBit)
        return kExecuteAccess;
    return (regs[REG_ERR] & kWriteBit) ? kWriteAccess : kReadAccess;
}

void* FaultingInstruction(const ucontext_t* context) {
    return reinterpret_cast<void*>(context->uc_mcontext.gregs[REG_RIP]);
}

#elif defined(__aarch64__)

// The kernel's records in the signal frame's reserved area.
struct FrameRecord {
    uint32_t magic;
    uint32_t size;
};
struct EsrRecord {
    FrameRecord head;
    uint64_t esr;
};
constexpr uint32_t kEsrMagic = 0x45535201;

uint64_t SyndromeOf(const ucontext_t* context) {
    const unsigned char* at =
        reinterpret_cast<const unsigned char*>(context->uc_mcontext.__reserved);
    const unsigned char* end = at + sizeof context->uc_mcontext.__reserved;
    while (at + sizeof(FrameRecord) <= end) {
        const auto* record = reinterpret_cast<const FrameRecord*>(at);
        if (record->magic == 0 || record->size == 0)
            break;
        if (record->magic == kEsrMagic)
            return reinterpret_cast<const EsrRecord*>(at)->esr;
        at += record->size;
    }
    return 0;
}

uintptr_t AccessKind(const ucontext_t* context) {
    constexpr uint64_t kWriteNotRead = uint64_t{1} << 6;
    constexpr uint64_t kCacheMaintenance = uint64_t{1} << 8;
    uint64_t esr = SyndromeOf(context);
    uint64_t exceptionClass = esr >> 26;
    if (exceptionClass == 0x20 || exceptionClass == 0x21)
        return kExecuteAccess;
    if ((exceptionClass == 0x24 || exceptionClass == 0x25) && (esr & kWriteNotRead) &&
        !(esr & kCacheMaintenance))
        return kWriteAccess;
    return kReadAccess;
}

void* FaultingInstruction(const ucontext_t* context) {
    return reinterpret_cast<void*>(context->uc_mcontext.pc);
}

#else
#error "access kinds of faults are known for x86-64 and aarch64 only"
#endif

constexpr int kSignals[] = {SIGSEGV, SIGBUS};

// What SIGSEGV and SIGBUS did before the first guard.
struct sigaction s_previous[2];

struct sigaction& PreviousOf(int signal) {
    return s_previous[signal == SIGSEGV ? 0 : 1];
}

void PassOn(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = PreviousOf(signal);
    bool sent = info->si_code <= 0;
    if (previous.sa_handler == SIG_IGN && sent)
        return;
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        if (previous.sa_flags & SA_SIGINFO)
            previous.sa_sigaction(signal, info, context);
        else
            previous.sa_handler(signal);
        return;
    }
    // The default ends the process: a fault comes back when the instruction
    // runs again (the kernel does not let a fault be ignored), a sent signal
    // has to be sent once more.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    if (sent)
        raise(signal);
}

// The page of a write-protect fault that no guard resumed, handed over to
// mprotect: its SIGSEGV, when the write runs again, goes straight on.
thread_local constinit uintptr_t t_handedOver __attribute__((tls_model("initial-exec"))) = 0;

uintptr_t PageOf(const void* address) {
    return reinterpret_cast<uintptr_t>(address) & ~uintptr_t(4095);
}

// The filter of threads without a guard, and whether this thread is inside
// it: a fault there goes on rather than back into it.
std::atomic<int (*)(EXCEPTION_POINTERS*)> s_unguarded{nullptr};
static_assert(decltype(s_unguarded)::is_always_lock_free, "read inside the signal handler");
thread_local constinit bool t_inUnguarded __attribute__((tls_model("initial-exec"))) = false;

bool OfferUnguarded(EXCEPTION_POINTERS* pointers) {
    int (*filter)(EXCEPTION_POINTERS*) = s_unguarded.load(std::memory_order_acquire);
    if (!filter || t_inUnguarded)
        return false;
    t_inUnguarded = true;
    const int verdict = filter(pointers);
    t_inUnguarded = false;
    return verdict < 0;
}

// Offers a fault to the thread's guards, innermost first, or with none open
// to the unguarded filter. True when it is to be resumed; a guard that
// takes it is unwound to.
bool Resumed(SehFrame* top, siginfo_t* info, void* context) {
    const auto* machine = static_cast<const ucontext_t*>(context);
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.ExceptionAddress = FaultingInstruction(machine);
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = AccessKind(machine);
    record.ExceptionInformation[1] = reinterpret_cast<uintptr_t>(info->si_addr);
    EXCEPTION_POINTERS pointers = {&record, static_cast<CONTEXT*>(context)};
    if (!top)
        return OfferUnguarded(&pointers);
    bool resumed;
    SehFrame* handler = SehSearch(top, &pointers, true, &resumed);
    if (handler)
        siglongjmp(handler->unwind, 1);
    return resumed;
}

void OnFault(int signal, siginfo_t* info, void* context) {
    int savedErrno = errno;
    // A signal sent by kill or raise is no fault of this thread's code.
    const bool fault = info->si_code > 0;
    bool offer = fault;
    if (signal == SIGSEGV && fault && t_handedOver != 0 && t_handedOver == PageOf(info->si_addr)) {
        t_handedOver = 0;
        offer = false;
    }
    if (offer && Resumed(t_sehTop, info, context)) {
        errno = savedErrno;
        return;
    }
    // What is passed on of a write-protect fault is the SIGSEGV that the
    // same write raises on a read-only mapping, so that what was there
    // before the guards sees the same signal on either path.
    if (signal == SIGBUS && fault && VirtualGiveUpWriteProtect(PageOf(info->si_addr))) {
        t_handedOver = PageOf(info->si_addr);
        errno = savedErrno;
        return;
    }
    PassOn(signal, info, context);
    errno = savedErrno;
}

void InstallHandlers() {
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) {
        sigaction(signal, nullptr, &PreviousOf(signal));
        sigaction(signal, &action, nullptr);
    }
}

// Large enough for filters that look up tables and write reports; only the
// pages a handler touches take memory.
constexpr size_t kAltStackSize = 256 * 1024;
constexpr size_t kGuardSize = 4096;

// The guarded thread's alternate signal stack, so that a fault from a stack
// overflow still reaches the filters. One that the thread already has is
// kept when it is big enough, and put back when the thread ends.
class AltStack {
public:
    AltStack() {
        if (sigaltstack(nullptr, &m_previous) != 0)
            return;
        if (!(m_previous.ss_flags & SS_DISABLE) && m_previous.ss_size >= kAltStackSize)
            return;
        void* memory = mmap(nullptr, kGuardSize + kAltStackSize, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED)
            return;
        mprotect(memory, kGuardSize, PROT_NONE);
        stack_t stack = {};
        stack.ss_sp = static_cast<char*>(memory) + kGuardSize;
        stack.ss_size = kAltStackSize;
        if (sigaltstack(&stack, nullptr) != 0) {
            munmap(memory, kGuardSize + kAltStackSize);
            return;
        }
        m_memory = memory;
    }

    ~AltStack() {
        if (!m_memory)
            return;
        if (m_previous.ss_flags & SS_DISABLE) {
            stack_t off = {};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
        } else {
            sigaltstack(&m_previous, nullptr);
        }
        munmap(m_memory, kGuardSize + kAltStackSize);
    }

    AltStack(const AltStack&) = delete;
    AltStack& operator=(const AltStack&) = delete;

private:
    stack_t m_previous = {};
    void* m_memory = nullptr;
};

void InstallHandlersOnce() {
    static const bool installed = (InstallHandlers(), true);
    (void)installed;
}

} // namespace

void SehPrepareThread() {
    InstallHandlersOnce();
    thread_local AltStack stack;
    (void)stack;
}

void SehOfferUnguardedFaults(int (*filter)(EXCEPTION_POINTERS* info)) {
    InstallHandlersOnce();
    s_unguarded.store(filter, std::memory_order_release);
}
