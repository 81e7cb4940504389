// The recording routine called directly, as a guard's filter, in a process
// of its own for each case (it records only once per process). It writes
// beside this test program, where a stand-in reporter waits.
#include "platform/crashreport/crash_report.h"
#include "platform/os/seh.h"
#include "tests/crashreport/drill_run.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

namespace {

fs::path Beside(const char* name) {
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

void ClearReport() {
    for (const char* name : {"ERRORLOG.TXT", "CRASH.DMP", "REPORTER_ARGS"})
        fs::remove(Beside(name));
}

// A write to a read-only page under a guard whose filter asks the kit; the
// guard unwinds whatever the kit says, so that the case goes on.
int FaultUnderTheKit(const char* label) {
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    int verdict = -1;
    SehGuard([&] { *static_cast<volatile char*>(page) = 1; },
             [&](EXCEPTION_POINTERS* info) {
                 verdict = RecordExceptionInfo(info, label);
                 return EXCEPTION_EXECUTE_HANDLER;
             });
    munmap(page, 4096);
    return verdict;
}

// Ends the case's process: 0 when every check held, else 1 with the failed
// checks on standard error.
[[noreturn]] void EndCase(const std::vector<std::string>& failures) {
    for (const std::string& f : failures)
        std::fprintf(stderr, "%s\n", f.c_str());
    std::_Exit(failures.empty() ? 0 : 1);
}

void SecondFault() {
    std::vector<std::string> failures;
    ClearReport();
    if (FaultUnderTheKit("first") != 1)
        failures.push_back("the first fault did not start the reporter");
    if (!WaitForFile(Beside("REPORTER_ARGS"), 10000))
        failures.push_back("the reporter never ran");
    ClearReport();
    if (FaultUnderTheKit("second") != 0)
        failures.push_back("the second fault was not passed on");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (const char* name : {"ERRORLOG.TXT", "CRASH.DMP", "REPORTER_ARGS"})
        if (fs::exists(Beside(name)))
            failures.push_back(std::string("the second fault left ") + name);
    EndCase(failures);
}

TEST(RecordExceptionInfo, ASecondFaultRecordsNothingAndIsPassedOn) {
    EXPECT_EXIT(SecondFault(), ::testing::ExitedWithCode(0), "");
}

// The traced process records the fault and starts no reporter.
void FaultUnderADebugger() {
    ClearReport();
    const pid_t traced = fork();
    if (traced == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        std::vector<std::string> failures;
        if (FaultUnderTheKit("traced") != 0)
            failures.push_back("the kit did not return 0 under a debugger");
        if (ReadFile(Beside("ERRORLOG.TXT")).find("Crash report: traced\n") == std::string::npos)
            failures.push_back("no report under a debugger");
        if (!fs::exists(Beside("CRASH.DMP")))
            failures.push_back("no dump under a debugger");
        if (WaitForFile(Beside("REPORTER_ARGS"), 1000))
            failures.push_back("the reporter was started under a debugger");
        EndCase(failures);
    }
    // The debugger: lets every signal through to the traced process.
    int status = 0;
    while (waitpid(traced, &status, 0) == traced && WIFSTOPPED(status)) {
        const int signal = WSTOPSIG(status);
        ptrace(PTRACE_CONT, traced, nullptr, signal == SIGSTOP ? 0 : signal);
    }
    std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
}

TEST(RecordExceptionInfo, UnderADebuggerItReportsButStartsNoReporter) {
    EXPECT_EXIT(FaultUnderADebugger(), ::testing::ExitedWithCode(0), "");
}

void FaultBesideAnotherThread() {
    ClearReport();
    std::atomic<bool> done{false};
    std::thread other([&] {
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    const int verdict = FaultUnderTheKit("threads");
    done = true;
    other.join();
    std::_Exit(verdict == 1 ? 0 : 1);
}

template <class T> T At(const std::string& file, size_t offset) {
    T value{};
    if (offset + sizeof value <= file.size())
        std::memcpy(&value, file.data() + offset, sizeof value);
    return value;
}

// The stream of that type: {size, offset}, or {0, 0}.
std::pair<uint32_t, uint32_t> Stream(const std::string& dump, uint32_t type) {
    const uint32_t count = At<uint32_t>(dump, 8), directory = At<uint32_t>(dump, 12);
    for (uint32_t i = 0; i < count; ++i)
        if (At<uint32_t>(dump, directory + 12 * i) == type)
            return {At<uint32_t>(dump, directory + 12 * i + 4),
                    At<uint32_t>(dump, directory + 12 * i + 8)};
    return {0, 0};
}

std::string BuildIdOf(const fs::path& program) {
    const std::string notes = RunAndRead({"readelf", "-n", program.string()});
    const size_t at = notes.find("Build ID: ");
    return at == std::string::npos ? "" : notes.substr(at + 10, notes.find('\n', at) - at - 10);
}

// Reads the dump as a debugger does: the threads, the faulting one first
// and named by the exception, its registers at the fault, and the program
// among the modules with its build id.
TEST(RecordExceptionInfo, TheDumpHoldsEveryThreadTheExceptionAndTheModulesBuildIds) {
    EXPECT_EXIT(FaultBesideAnotherThread(), ::testing::ExitedWithCode(0), "");
    const std::string dump = ReadFile(Beside("CRASH.DMP"));
    ASSERT_EQ(dump.substr(0, 4), "MDMP");

    const auto [threadSize, threads] = Stream(dump, 3);
    ASSERT_EQ(At<uint32_t>(dump, threads), 2u) << "both threads";
    const auto [exceptionSize, exception] = Stream(dump, 6);
    ASSERT_EQ(exceptionSize, 168u);
    EXPECT_EQ(At<uint32_t>(dump, exception), At<uint32_t>(dump, threads + 4)) << "faulting first";
    EXPECT_EQ(At<uint32_t>(dump, exception + 8), uint32_t(SIGSEGV));
    for (uint32_t i = 0; i < 2; ++i) {
        const size_t thread = threads + 4 + 48 * i;
        EXPECT_EQ(At<uint32_t>(dump, thread + 40), 1232u) << "a context for thread " << i;
        EXPECT_GT(At<uint32_t>(dump, thread + 32), 0u) << "stack memory for thread " << i;
    }
    // The faulting thread's context stands at the faulting instruction.
    const uint32_t context = At<uint32_t>(dump, threads + 4 + 44);
    EXPECT_EQ(At<uint64_t>(dump, context + 248), At<uint64_t>(dump, exception + 24));

    const auto [moduleSize, modules] = Stream(dump, 4);
    const uint32_t moduleCount = At<uint32_t>(dump, modules);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string buildId;
    for (uint32_t i = 0; i < moduleCount; ++i) {
        const size_t module = modules + 4 + 108 * i;
        const uint32_t name = At<uint32_t>(dump, module + 20);
        std::string path;
        for (uint32_t c = 0; c < At<uint32_t>(dump, name) / 2; ++c)
            path.push_back(char(At<uint16_t>(dump, name + 4 + 2 * c)));
        if (path != self)
            continue;
        const uint32_t cvSize = At<uint32_t>(dump, module + 76), cv = At<uint32_t>(dump, module + 80);
        ASSERT_GT(cvSize, 4u);
        EXPECT_EQ(dump.substr(cv, 4), "LEpB"); // the signature, little-endian
        for (uint32_t b = 4; b < cvSize; ++b) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", uint8_t(dump[cv + b]));
            buildId += hex;
        }
    }
    EXPECT_FALSE(buildId.empty()) << "the program is not among the modules";
    EXPECT_EQ(buildId, BuildIdOf(self));
}

// libunwind, which the kit unwinds with, also defines the C++ runtime's
// unwinding entry points; the program's exceptions must keep the compiler's.
TEST(CrashReportKit, CppExceptionsStillUnwindWithTheCompilersRuntime) {
    Dl_info where = {};
    ASSERT_TRUE(dladdr(dlsym(RTLD_DEFAULT, "_Unwind_RaiseException"), &where));
    EXPECT_NE(std::string(where.dli_fname).find("libgcc_s"), std::string::npos) << where.dli_fname;
}

} // namespace
