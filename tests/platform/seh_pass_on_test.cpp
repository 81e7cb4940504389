// What a guard passes on goes to what SIGSEGV did before the first guard.
// Each case runs in a child process of its own, where no guard has been
// opened before.
#include <signal.h>
#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>

#include "tests/platform/probe.h"

namespace {

char* g_target;

void InfoHandler(int, siginfo_t* info, void*) {
    _exit(info->si_addr == g_target ? 42 : 41);
}
void PlainHandler(int) {
    _exit(43);
}

void Install(void (*handler)(int), void (*action)(int, siginfo_t*, void*)) {
    struct sigaction sa = {};
    if (action) {
        sa.sa_sigaction = action;
        sa.sa_flags = SA_SIGINFO;
    } else {
        sa.sa_handler = handler;
    }
    sigaction(SIGSEGV, &sa, nullptr);
}

// Writes to a read-only page under a guard that passes everything on.
void FaultPassedOn() {
    g_target = static_cast<char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READONLY));
    SehGuard([] { *static_cast<volatile char*>(g_target) = 1; },
             [](EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; });
    _exit(0);
}

class SehPassOn : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SehPassOn, ToTheEarlierDisposition) {
    EXPECT_EXIT((Install(SIG_DFL, nullptr), FaultPassedOn()), ::testing::KilledBySignal(SIGSEGV),
                "");
    EXPECT_EXIT((Install(SIG_IGN, nullptr), FaultPassedOn()), ::testing::KilledBySignal(SIGSEGV),
                "");
    EXPECT_EXIT((Install(nullptr, InfoHandler), FaultPassedOn()), ::testing::ExitedWithCode(42),
                "");
    EXPECT_EXIT((Install(PlainHandler, nullptr), FaultPassedOn()), ::testing::ExitedWithCode(43),
                "");
}

// The first thread's filter would open the page and resume, so the child
// only dies if the other thread's fault never reached it.
void FaultOnUnguardedThread() {
    g_target = static_cast<char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READONLY));
    SehGuard(
        [] {
            std::thread other([] { *static_cast<volatile char*>(g_target) = 1; });
            other.join();
        },
        [](EXCEPTION_POINTERS*) {
            VirtualProtect(g_target, 4096, PAGE_READWRITE, nullptr);
            return EXCEPTION_CONTINUE_EXECUTION;
        });
    _exit(0);
}

TEST_F(SehPassOn, FaultOnAnotherThreadIsNotThisThreadsToServe) {
    EXPECT_EXIT(FaultOnUnguardedThread(), ::testing::KilledBySignal(SIGSEGV), "");
}

// The unguarded filter's verdicts, seen from a child that dies only when
// the fault was passed on.
int OpenAndResume(EXCEPTION_POINTERS*) {
    VirtualProtect(g_target, 4096, PAGE_READWRITE, nullptr);
    return EXCEPTION_CONTINUE_EXECUTION;
}
int PassEverythingOn(EXCEPTION_POINTERS*) {
    return EXCEPTION_CONTINUE_SEARCH;
}
int TakeIt(EXCEPTION_POINTERS*) {
    return EXCEPTION_EXECUTE_HANDLER;
}
int g_entries = 0;
int FaultAgain(EXCEPTION_POINTERS*) {
    if (++g_entries > 1)
        _exit(3);
    *static_cast<volatile char*>(g_target) = 2;
    return EXCEPTION_CONTINUE_EXECUTION;
}

void WriteWithoutGuard(int (*filter)(EXCEPTION_POINTERS*), bool onAnotherThread) {
    g_target = static_cast<char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READONLY));
    SehOfferUnguardedFaults(filter);
    auto write = [] { *static_cast<volatile char*>(g_target) = 1; };
    if (onAnotherThread)
        std::thread(write).join();
    else
        write();
    _exit(g_target[0] == 1 ? 0 : 1);
}

TEST_F(SehPassOn, FaultsWithoutAGuardGoToTheUnguardedFilter) {
    EXPECT_EXIT(WriteWithoutGuard(OpenAndResume, false), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(WriteWithoutGuard(OpenAndResume, true), ::testing::ExitedWithCode(0), "");
}

TEST_F(SehPassOn, WhatTheUnguardedFilterPassesOnGoesToTheEarlierDisposition) {
    EXPECT_EXIT(WriteWithoutGuard(PassEverythingOn, true), ::testing::KilledBySignal(SIGSEGV), "");
    // No guard to unwind to: taking it passes it on.
    EXPECT_EXIT(WriteWithoutGuard(TakeIt, false), ::testing::KilledBySignal(SIGSEGV), "");
    // Not offered to the filter again, which would never end.
    EXPECT_EXIT(WriteWithoutGuard(FaultAgain, false), ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EXIT((Install(nullptr, InfoHandler), WriteWithoutGuard(PassEverythingOn, true)),
                ::testing::ExitedWithCode(42), "");
}

// A thread with a guard keeps to its guards.
void PassedOnUnderGuardWithUnguardedFilter() {
    g_target = static_cast<char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READONLY));
    SehOfferUnguardedFaults(OpenAndResume);
    SehGuard([] { *static_cast<volatile char*>(g_target) = 1; }, PassEverythingOn);
    _exit(0);
}

TEST_F(SehPassOn, AGuardedThreadsFaultIsNotOfferedToTheUnguardedFilter) {
    EXPECT_EXIT(PassedOnUnderGuardWithUnguardedFilter(), ::testing::KilledBySignal(SIGSEGV), "");
}

// A SIGSEGV sent to the process is no access violation of the guarded code.
void SentSignalUnderGuard() {
    SehGuard([] { raise(SIGSEGV); },
             [](EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_EXECUTION; });
    _exit(0);
}

TEST_F(SehPassOn, SentSignalIsNotOfferedToFilters) {
    EXPECT_EXIT(SentSignalUnderGuard(), ::testing::KilledBySignal(SIGSEGV), "");
}

} // namespace
