// Guards and the offering of C++ exceptions to their filters. Faults reach
// the same search from the signal handler in fault.cpp.
#include <cxxabi.h>
#include <ucontext.h>

#include <exception>

#include "platform/os/posix/seh_frame.h"

thread_local constinit SehFrame* t_sehTop __attribute__((tls_model("initial-exec"))) = nullptr;

namespace {

// The exception that every guard of this thread has already passed on, so
// that the guards it propagates through do not offer it again.
thread_local std::exception_ptr t_declined;

const char* CurrentWhat() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Offers the exception being handled to `from` and the guards outside it.
SehFrame* OfferCurrentException(SehFrame* from) {
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = EXCEPTION_CPLUSPLUS;
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.NumberParameters = 1;
    record.ExceptionInformation[0] = reinterpret_cast<uintptr_t>(CurrentWhat());
    ucontext_t context;
    getcontext(&context);
    EXCEPTION_POINTERS info = {&record, reinterpret_cast<CONTEXT*>(&context)};
    bool resumed;
    return SehSearch(from, &info, false, &resumed);
}

// Leaves the catch block we are in for good: the runtime must forget the
// exception as being handled (and free it), since the block's own exit never
// runs.
[[noreturn]] void UnwindFromCatch(SehFrame* to) {
    abi::__cxa_end_catch();
    siglongjmp(to->unwind, 1);
}

// Pops the guard. Once the outermost one closes, no guard can see the
// declined exception again.
void Close(const SehFrame& frame) {
    t_sehTop = frame.outer;
    if (!t_sehTop)
        t_declined = nullptr;
}

} // namespace

SehFrame* SehSearch(SehFrame* from, EXCEPTION_POINTERS* info, bool resumable,
                    bool* resumed) noexcept {
    *resumed = false;
    SehFrame* top = t_sehTop;
    for (SehFrame* g = from; g; g = g->outer) {
        // An exception raised inside a filter is for the guards outside it.
        t_sehTop = g->outer;
        int verdict = g->filter(info, g->filterArg);
        t_sehTop = top;
        if (verdict > 0)
            return g;
        if (verdict < 0 && resumable) {
            *resumed = true;
            return nullptr;
        }
    }
    return nullptr;
}

bool SehTry(void (*body)(void*), void* bodyArg, SehFilter filter, void* filterArg) {
    SehPrepareThread();
    SehFrame frame;
    frame.filter = filter;
    frame.filterArg = filterArg;
    frame.outer = t_sehTop;
    if (sigsetjmp(frame.unwind, 1) != 0) {
        Close(frame);
        return false;
    }
    t_sehTop = &frame;
    try {
        body(bodyArg);
    } catch (abi::__forced_unwind&) {
        Close(frame);
        throw; // thread cancellation is not an exception to offer
    } catch (...) {
        std::exception_ptr current = std::current_exception();
        if (current != t_declined) {
            SehFrame* handler = OfferCurrentException(&frame);
            if (handler == &frame) {
                Close(frame);
                return false;
            }
            if (handler) {
                current = nullptr;
                UnwindFromCatch(handler);
            }
            t_declined = current;
        }
        Close(frame);
        throw;
    }
    Close(frame);
    return true;
}

void SehRaiseCurrentException() {
    SehFrame* top = t_sehTop;
    std::exception_ptr current = std::current_exception();
    if (!top || !current)
        return;
    SehFrame* handler = current == t_declined ? nullptr : OfferCurrentException(top);
    current = nullptr;
    if (handler)
        UnwindFromCatch(handler);
    // Passed on by every guard: what an uncaught exception does.
    std::terminate();
}
