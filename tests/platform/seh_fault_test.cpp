/*
 * Causes real memory faults under SehGuard and checks what the filters are told and what each
 * verdict does to the faulting code. The pages come from Region with a protection that forbids the
 * access, and the accesses are volatile so that the compiler cannot drop them. A filter may open
 * the page and let the access run again, end the guarded body, or pass the fault to the next guard
 * outwards. The last test overflows the stack of a thread made for it, so the test runner's own
 * stack is not used up.
 */
#include <pthread.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/probe.h"

namespace {

// Clears the low 12 bits, so 0x5123 becomes 0x5000.
uintptr_t PageOf(uintptr_t address) {
    return address & ~uintptr_t{4095};
}

// Expects the record of an access violation, whose second parameter is the address that was
// accessed. The result is false when the protection could not be changed.
bool OpenPage(const EXCEPTION_RECORD* r) {
    return VirtualProtect(reinterpret_cast<void*>(PageOf(r->ExceptionInformation[1])), 4096,
                          PAGE_READWRITE, nullptr);
}

TEST(SehFault, WriteResumesOnceFilterOpensThePage) {
    Region region(2 * 4096, PAGE_READONLY);
    ASSERT_NE(region.bytes, nullptr);
    volatile int* words = reinterpret_cast<int*>(region.bytes);
    int asked = 0;
    bool returned = SehGuard(
        [&] {
            words[1] = 42;
            words[2] = 43; // same page: already writable
            // An int takes 4 bytes, so index 1029 is byte 4116, which lies in the second page and
            // faults anew. That makes two faults for three writes.
            words[1024 + 5] = 44;
        },
        [&](EXCEPTION_POINTERS* info) {
            ++asked;
            // Resuming without an open page would run the same write into the same fault again,
            // without end, so a failed change passes the fault on instead.
            return OpenPage(info->ExceptionRecord) ? EXCEPTION_CONTINUE_EXECUTION
                                                   : EXCEPTION_CONTINUE_SEARCH;
        });
    EXPECT_TRUE(returned);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(words[1], 42);
    EXPECT_EQ(words[2], 43);
    EXPECT_EQ(words[1024 + 5], 44);
}

// Code that returns at once, to be run from a page that is not executable.
void WriteReturnInstruction(char* at) {
#if defined(__x86_64__)
    at[0] = static_cast<char>(0xC3);
#elif defined(__aarch64__)
    const uint32_t ret = 0xD65F03C0;
    std::memcpy(at, &ret, sizeof ret);
#endif
}

TEST(SehFault, RecordCarriesAccessKindAndAddress) {
    Region none(4096, PAGE_NOACCESS);
    Region readOnly(4096, PAGE_READONLY);
    Region code(4096, PAGE_READWRITE);
    ASSERT_TRUE(none.bytes && readOnly.bytes && code.bytes);
    WriteReturnInstruction(code.bytes);
    // The instruction has to be written before this call takes write access away. The page is
    // readable but not executable afterwards, so only the jump into it faults.
    ASSERT_TRUE(VirtualProtect(code.bytes, 4096, PAGE_READONLY, nullptr));

    struct Case {
        const char* name;
        void (*access)(char*);
        char* target;
        uintptr_t kind;
    } cases[] = {
        {"read", [](char* p) { (void)*static_cast<volatile char*>(p); }, none.bytes + 123, 0},
        {"write", [](char* p) { *static_cast<volatile char*>(p) = 1; }, readOnly.bytes + 321, 1},
        {"execute", [](char* p) { reinterpret_cast<void (*)()>(p)(); }, code.bytes, 8},
    };
    for (const Case& c : cases) {
        EXCEPTION_RECORD seen = {};
        bool contextGiven = false;
        bool returned = SehGuard([&] { c.access(c.target); },
                                 [&](EXCEPTION_POINTERS* info) {
                                     // The whole record is copied so that the checks can run after
                                     // the guard has returned.
                                     seen = *info->ExceptionRecord;
                                     contextGiven = info->ContextRecord != nullptr;
                                     return EXCEPTION_EXECUTE_HANDLER;
                                 });
        EXPECT_FALSE(returned) << c.name;
        EXPECT_EQ(seen.ExceptionCode, EXCEPTION_ACCESS_VIOLATION) << c.name;
        EXPECT_EQ(seen.NumberParameters, 2u) << c.name;
        EXPECT_EQ(seen.ExceptionInformation[0], c.kind) << c.name;
        EXPECT_EQ(seen.ExceptionInformation[1], reinterpret_cast<uintptr_t>(c.target)) << c.name;
        EXPECT_NE(seen.ExceptionAddress, nullptr) << c.name;
        EXPECT_TRUE(contextGiven) << c.name;
    }
    // A fetch faults at the instruction it fetches.
    EXCEPTION_RECORD fetch = {};
    SehGuard([&] { cases[2].access(code.bytes); },
             [&](EXCEPTION_POINTERS* info) {
                 fetch = *info->ExceptionRecord;
                 return EXCEPTION_EXECUTE_HANDLER;
             });
    EXPECT_EQ(fetch.ExceptionAddress, code.bytes);
}

TEST(SehFault, HandlerVerdictSkipsTheRestOfTheBody) {
    Region readOnly(4096, PAGE_READONLY);
    bool after = false;
    bool returned = SehGuard(
        [&] {
            *static_cast<volatile char*>(readOnly.bytes) = 1;
            after = true;
        },
        [](EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; });
    EXPECT_FALSE(returned);
    EXPECT_FALSE(after);
    // Reading a read-only page is allowed, and the zero shows that the write never landed.
    EXPECT_EQ(readOnly.bytes[0], 0);
}

// Two nested guards around one faulting write; each filter logs its name and
// gives its verdict (-1 opens the page first).
struct NestingCase {
    // Verdicts are the filter's return values: -1 resumes, 0 passes on to the next guard and 1
    // ends the body of the guard whose filter gave it.
    int inner;
    int outer;
    std::string asked;
    bool innerReturned; // the inner SehTry returned (true or false) to the outer body
    // Compared only when innerReturned is true; otherwise the inner call never produced a result.
    bool innerResult;
    bool outerResult;
};

TEST(SehFault, NestedGuardsAskInnermostFirst) {
    // In the second case the inner filter passes on and the outer one opens the page, so the write
    // runs again inside the inner body and both guards return true. In the fourth the outer
    // handler jumps past the inner guard, so neither the inner result nor innerReturned is ever
    // set.
    const NestingCase cases[] = {
        {-1, 1, "inner", true, true, true},
        {0, -1, "inner outer", true, true, true},
        {1, 1, "inner", true, false, true},
        {0, 1, "inner outer", false, false, false},
    };
    for (const NestingCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "inner " << c.inner << ", outer " << c.outer);
        Region readOnly(4096, PAGE_READONLY);
        std::string asked;
        // Builds a filter that adds its name to the shared log, with a space between names, so the
        // log also shows the order of asking: "inner outer".
        auto filter = [&](const char* name, int verdict) {
            return [&asked, name, verdict](EXCEPTION_POINTERS* info) {
                asked += asked.empty() ? name : std::string(" ") + name;
                if (verdict == EXCEPTION_CONTINUE_EXECUTION)
                    OpenPage(info->ExceptionRecord);
                return verdict;
            };
        };
        bool innerReturned = false;
        bool innerResult = false;
        bool outerResult = SehGuard(
            [&] {
                innerResult = SehGuard([&] { *static_cast<volatile char*>(readOnly.bytes) = 7; },
                                       filter("inner", c.inner));
                innerReturned = true;
            },
            filter("outer", c.outer));
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(innerReturned, c.innerReturned);
        if (c.innerReturned) {
            EXPECT_EQ(innerResult, c.innerResult);
        }
        EXPECT_EQ(outerResult, c.outerResult);

        // Whatever happened, no guard of this case is still open.
        asked.clear();
        // A new page is needed because the first two cases leave readOnly writable, and a write
        // there would no longer fault. A guard left open would show up as a further name in the
        // log.
        Region fresh(4096, PAGE_READONLY);
        EXPECT_FALSE(SehGuard([&] { *static_cast<volatile char*>(fresh.bytes) = 1; },
                              filter("fresh", EXCEPTION_EXECUTE_HANDLER)));
        EXPECT_EQ(asked, "fresh");
    }
}

TEST(SehFault, FaultInsideAFilterGoesToTheOuterGuards) {
    Region readOnly(4096, PAGE_READONLY);
    Region none(4096, PAGE_NOACCESS);
    std::vector<uintptr_t> outerSaw;
    int innerAsked = 0;
    bool returned = SehGuard(
        [&] {
            SehGuard([&] { *static_cast<volatile char*>(readOnly.bytes) = 1; },
                     [&](EXCEPTION_POINTERS*) {
                         ++innerAsked;
                         // This read faults while the inner filter is still running, so the return
                         // never happens. Offering the new fault to the same filter would fault
                         // again and raise innerAsked above 1.
                         return static_cast<int>(*static_cast<volatile char*>(none.bytes));
                     });
        },
        [&](EXCEPTION_POINTERS* info) {
            outerSaw.push_back(info->ExceptionRecord->ExceptionInformation[1]);
            return EXCEPTION_EXECUTE_HANDLER;
        });
    EXPECT_FALSE(returned);
    EXPECT_EQ(innerAsked, 1);
    // The outer guard hears of the filter's own fault alone, not of the write that the inner
    // filter was asked about.
    ASSERT_EQ(outerSaw.size(), 1u);
    EXPECT_EQ(outerSaw[0], reinterpret_cast<uintptr_t>(none.bytes));
}

volatile int g_bottom = -1; // never reached; keeps the recursion honest

int Recurse(int depth) {
    if (depth == g_bottom)
        return 0;
    // Each call needs at least these 512 bytes, so a stack of 256 KiB is used up after fewer than
    // 512 calls. The addition after the recursive call keeps the frame in use, so that the
    // recursion is not a plain tail call.
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[0];
}

TEST(SehFault, StackOverflowStillReachesTheFilter) {
    struct Outcome {
        bool returned = true;
        uint32_t code = 0;
    } outcome;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        auto* out = static_cast<Outcome*>(arg);
        // An overflowed stack has no room left for a signal handler's frame, so the filter can be
        // reached only if the handler runs on a different stack.
        out->returned = SehGuard([] { Recurse(0); },
                                 [out](EXCEPTION_POINTERS* info) {
                                     out->code = info->ExceptionRecord->ExceptionCode;
                                     return EXCEPTION_EXECUTE_HANDLER;
                                 });
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &outcome), 0);
    // outcome lives on this test's stack and is written by the thread, so it may be read only
    // after the join.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_FALSE(outcome.returned);
    // The overflow is reported with the same code as other faults, not with one of its own.
    EXPECT_EQ(outcome.code, EXCEPTION_ACCESS_VIOLATION);
}

} // namespace
