#include "engine/txn_guard.h"

#include "engine/txn.h"
#include "platform/os/seh.h"

#include <chrono>

namespace {

int64_t g_capturedPages = 0;
double g_filterSeconds = 0;
CaptureTap g_tap;

} // namespace

void RunOrDie(const std::function<void()>& body) {
    SehGuard(body, [](EXCEPTION_POINTERS* info) {
        const auto start = std::chrono::steady_clock::now();
        const int answer = TxnFaultFilter(info);
        if (answer == EXCEPTION_CONTINUE_EXECUTION) {
            ++g_capturedPages;
            g_filterSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (g_tap)
                g_tap(info->ExceptionRecord->ExceptionInformation[1] & ~uintptr_t(4095));
        }
        return answer;
    });
}

int64_t CapturedPages() {
    return g_capturedPages;
}

double SecondsInFaultFilter() {
    return g_filterSeconds;
}

void SetCaptureTap(CaptureTap tap) {
    g_tap = std::move(tap);
}
