// Structured-exception guards: Windows-shaped exception records and scoped
// filters on one thread, built on signals.
#pragma once

#include <cstdint>

struct CONTEXT; // the interrupted thread's machine state (a ucontext_t here)

struct EXCEPTION_RECORD {
    uint32_t ExceptionCode;
    uint32_t ExceptionFlags;
    EXCEPTION_RECORD* ExceptionRecord;
    void* ExceptionAddress;
    uint32_t NumberParameters;
    uintptr_t ExceptionInformation[15];
};

struct EXCEPTION_POINTERS {
    EXCEPTION_RECORD* ExceptionRecord;
    CONTEXT* ContextRecord;
};

inline constexpr uint32_t EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
// A C++ exception; ExceptionInformation[0] points at its what() text.
inline constexpr uint32_t EXCEPTION_CPLUSPLUS = 0xE06D7363;

// ExceptionFlags of an exception that cannot be resumed (every C++ one).
inline constexpr uint32_t EXCEPTION_NONCONTINUABLE = 0x1;

inline constexpr int EXCEPTION_CONTINUE_EXECUTION = -1;
inline constexpr int EXCEPTION_CONTINUE_SEARCH = 0;
inline constexpr int EXCEPTION_EXECUTE_HANDLER = 1;

using SehFilter = int (*)(EXCEPTION_POINTERS* info, void* context);

// Runs body(bodyArg) under a guard on the calling thread. Every fault and
// every C++ exception escaping the body is offered to filter(info,
// filterArg), innermost guard first: -1 resumes the faulting instruction,
// 0 asks the next guard and finally the disposition that was in place before
// the first guard, 1 unwinds to this guard (the frames in between are left
// without running their destructors). Returns true when the body returned,
// false when it was unwound.
//
// An access violation (SIGSEGV or SIGBUS) carries the access kind in
// ExceptionInformation[0] (0 read, 1 write, 8 execute), the faulting address
// in [1], the faulting instruction in ExceptionAddress and the signal's
// ucontext_t as ContextRecord. A C++ exception cannot be resumed: -1 counts
// as 0, and when every guard passes it on it leaves the outermost SehTry as
// itself. Faults on threads without a guard go to SehOfferUnguardedFaults's
// filter if one was given, and signals sent by kill or raise straight to
// the earlier disposition. A fault inside a filter is offered to the guards
// outside that filter's own (inside the outermost one's, as on a thread
// without a guard).
bool SehTry(void (*body)(void*), void* bodyArg, SehFilter filter, void* filterArg);

// Offers every fault on a thread with no guard open to filter(info), as a
// guard would: -1 resumes the faulting instruction, any other verdict hands
// the fault to the disposition that was in place before the first guard or
// this call, whichever came first (there is no guard to unwind to). Installs
// the fault handlers; the filter given last counts. A fault inside the
// filter itself goes straight on.
void SehOfferUnguardedFaults(int (*filter)(EXCEPTION_POINTERS* info));

// Offers the exception being handled (call inside a catch block) to this
// thread's guards as an EXCEPTION_CPLUSPLUS record, while the frames that
// threw are still on the stack. A guard that takes it is unwound to (the
// catch block is left for good); when all pass it on the process ends as
// for an uncaught exception. Returns only when no guard is open.
void SehRaiseCurrentException();

// Lambda form of SehTry; body and filter may be any callables, held by
// reference for the call.
template <class Body, class Filter> bool SehGuard(Body&& body, Filter&& filter) {
    auto run = [&body] { body(); };
    auto ask = [&filter](EXCEPTION_POINTERS* info) -> int { return filter(info); };
    return SehTry([](void* b) { (*static_cast<decltype(run)*>(b))(); }, &run,
                  [](EXCEPTION_POINTERS* info, void* f) -> int {
                      return (*static_cast<decltype(ask)*>(f))(info);
                  },
                  &ask);
}
