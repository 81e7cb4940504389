/*
 * Throws C++ exceptions out of bodies run under SehGuard, or raises them by hand with
 * SehRaiseCurrentException inside a catch block, then checks which filters were asked, what record
 * they saw and how control left the guards. Recording builds the filters: each writes what it saw
 * into a Seen and returns a verdict fixed beforehand. Counted keeps one count for the whole
 * process, so the tests that throw it expect zero live objects once the guards are done. The last
 * test runs in a child process because it expects the process to die.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/seh.h"

namespace {

// Counts live objects, so a test can tell that an exception left behind by a
// jump is still freed exactly once.
struct Counted : std::runtime_error {
    explicit Counted(const char* text) : std::runtime_error(text) { ++alive; }
    // Copies must be counted too, since the destructor runs for them as well; otherwise one copied
    // exception would take alive to -1.
    Counted(const Counted& other) : std::runtime_error(other) { ++alive; }
    ~Counted() override { --alive; }
    static inline int alive = 0;
};

struct Seen {
    uint32_t code = 0;
    uint32_t flags = 0;
    uint32_t parameters = 0;
    std::string text;
    int asked = 0;
};

// The filter keeps a reference to seen, so seen must outlive the guard that the filter is passed
// to.
auto Recording(Seen& seen, int verdict) {
    return [&seen, verdict](EXCEPTION_POINTERS* info) {
        const EXCEPTION_RECORD* r = info->ExceptionRecord;
        seen.code = r->ExceptionCode;
        seen.flags = r->ExceptionFlags;
        seen.parameters = r->NumberParameters;
        // The text is copied while the filter runs, so no test reads the record's pointer after
        // the guard has finished with the exception.
        seen.text = reinterpret_cast<const char*>(r->ExceptionInformation[0]);
        ++seen.asked;
        return verdict;
    };
}

TEST(SehCpp, EscapingExceptionReachesTheFilterWithItsText) {
    struct Case {
        void (*raise)();
        const char* text;
    } cases[] = {
        {[] { throw std::runtime_error("virtual alloc failed"); }, "virtual alloc failed"},
        {[] { throw std::bad_alloc(); }, "std::bad_alloc"},
        {[] { throw 7; }, "unknown exception"},
    };
    // A thrown int has no what(), so the third case expects a fixed text instead.
    for (const Case& c : cases) {
        Seen seen;
        EXPECT_FALSE(SehGuard(c.raise, Recording(seen, EXCEPTION_EXECUTE_HANDLER))) << c.text;
        EXPECT_EQ(seen.code, EXCEPTION_CPLUSPLUS);
        EXPECT_EQ(seen.flags, EXCEPTION_NONCONTINUABLE);
        EXPECT_EQ(seen.parameters, 1u);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(std::current_exception(), nullptr);
    }
}

TEST(SehCpp, DeclinedExceptionPropagatesOutOfTheOutermostGuardOnce) {
    // A thrown C++ exception cannot be resumed, so the inner filter's EXCEPTION_CONTINUE_EXECUTION
    // is expected to act like a refusal: the outer filter is still asked, once.
    for (int innerVerdict : {EXCEPTION_CONTINUE_SEARCH, EXCEPTION_CONTINUE_EXECUTION}) {
        Seen inner, outer;
        bool caught = false;
        try {
            SehGuard(
                [&] {
                    SehGuard([] { throw Counted("declined"); }, Recording(inner, innerVerdict));
                },
                Recording(outer, EXCEPTION_CONTINUE_SEARCH));
        } catch (const Counted& e) {
            caught = true;
            EXPECT_STREQ(e.what(), "declined");
        }
        EXPECT_TRUE(caught);
        EXPECT_EQ(inner.asked, 1);
        EXPECT_EQ(outer.asked, 1);
        EXPECT_EQ(Counted::alive, 0);
    }
}

TEST(SehCpp, OuterHandlerUnwindsPastTheInnerGuard) {
    Seen inner, outer;
    bool innerReturned = false;
    bool returned = SehGuard(
        [&] {
            SehGuard([] { throw Counted("to the outer guard"); },
                     Recording(inner, EXCEPTION_CONTINUE_SEARCH));
            innerReturned = true;
        },
        Recording(outer, EXCEPTION_EXECUTE_HANDLER));
    EXPECT_FALSE(returned);
    EXPECT_FALSE(innerReturned);
    EXPECT_EQ(inner.asked, 1);
    EXPECT_EQ(outer.asked, 1);
    EXPECT_EQ(outer.text, "to the outer guard");
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(std::current_exception(), nullptr);
}

TEST(SehCpp, RaisedFromACatchBlockWhileItsFramesAreOnTheStack) {
    for (bool nested : {false, true}) {
        Seen inner, outer;
        bool afterRaise = false;
        auto dispatch = [&] {
            try {
                throw Counted("from a handler");
            } catch (...) {
                // When a filter accepts, this call does not come back and the catch block never
                // reaches its normal end. The exception it held must be freed all the same, which
                // the checks of alive and current_exception confirm.
                SehRaiseCurrentException();
                afterRaise = true;
            }
        };
        bool returned = SehGuard(
            [&] {
                if (nested)
                    SehGuard(dispatch, Recording(inner, EXCEPTION_CONTINUE_SEARCH));
                else
                    dispatch();
            },
            Recording(outer, EXCEPTION_EXECUTE_HANDLER));
        EXPECT_FALSE(returned);
        EXPECT_FALSE(afterRaise);
        EXPECT_EQ(inner.asked, nested ? 1 : 0);
        EXPECT_EQ(outer.asked, 1);
        EXPECT_EQ(outer.code, EXCEPTION_CPLUSPLUS);
        EXPECT_EQ(outer.text, "from a handler");
        EXPECT_EQ(Counted::alive, 0);
        EXPECT_EQ(std::current_exception(), nullptr);
    }
}

TEST(SehCpp, RaiseWithoutAGuardReturns) {
    bool returned = false;
    try {
        throw Counted("nobody listens");
    } catch (...) {
        // With no guard open the call simply returns, and the end of the catch block frees the
        // exception as usual.
        SehRaiseCurrentException();
        returned = true;
    }
    EXPECT_TRUE(returned);
    EXPECT_EQ(Counted::alive, 0);
}

TEST(SehCpp, RaisedExceptionDeclinedByAllEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto declineAll = [] {
        SehGuard(
            [] {
                try {
                    throw std::runtime_error("attempt to deallocate unmanaged memory");
                } catch (...) {
                    SehRaiseCurrentException();
                }
            },
            [](EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; });
    };
    // The pattern is matched against what the child writes to stderr, so the exception's text must
    // still be printed as the process ends.
    EXPECT_DEATH(declineAll(), "attempt to deallocate unmanaged memory");
}

} // namespace
