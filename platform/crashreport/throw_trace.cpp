#include "platform/crashreport/throw_trace.h"

#define UNW_LOCAL_ONLY
#include <cxxabi.h>
#include <dlfcn.h>
#include <libunwind.h>

#include <cstring>
#include <exception>
#include <typeinfo>

namespace {

struct LastThrow {
    const void* object;
    ThrowTrace trace;
};

thread_local constinit LastThrow t_last = {};

using ThrowFunction = void (*)(void*, std::type_info*, void (*)(void*));

ThrowFunction RuntimeThrow() {
    static const auto next = reinterpret_cast<ThrowFunction>(dlsym(RTLD_NEXT, "__cxa_throw"));
    return next;
}

// The C++ runtimes keep an exception_ptr as the thrown object's address.
const void* CurrentExceptionObject() {
    const std::exception_ptr current = std::current_exception();
    static_assert(sizeof current == sizeof(const void*));
    const void* object = nullptr;
    std::memcpy(&object, static_cast<const void*>(&current), sizeof object);
    return object;
}

} // namespace

namespace __cxxabiv1 {

// Every throw of the program and of the libraries it loads comes here first,
// the program being ahead of them in the search for symbols.
extern "C" void __cxa_throw(void* object, std::type_info* type, void (*destroy)(void*)) {
    const ThrowFunction next = RuntimeThrow();
    void* frames[kThrowFrameRoom + 1];
    // Frame 0 is this function.
    const int count = next ? unw_backtrace(frames, int(kThrowFrameRoom + 1)) : 0;
    t_last.object = object;
    t_last.trace.frameCount = count > 1 ? size_t(count - 1) : 0;
    for (size_t i = 0; i < t_last.trace.frameCount; ++i)
        t_last.trace.frames[i] = reinterpret_cast<uintptr_t>(frames[i + 1]);
    if (!next)
        std::terminate();
    next(object, type, destroy);
    __builtin_unreachable();
}

} // namespace __cxxabiv1

const ThrowTrace* CurrentThrowTrace() {
    if (!t_last.object || t_last.trace.frameCount == 0 || CurrentExceptionObject() != t_last.object)
        return nullptr;
    return &t_last.trace;
}
