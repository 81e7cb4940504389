// QuilloMDI's outer guards and the crash-report kit, seen from outside: the
// program crashes in a command or at start-up, and what it leaves (files,
// the reporter's arguments, its exit) is checked. Quillo, which has no outer
// guard, ends by the signal.
#include "tests/crashreport/drill_run.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

const fs::path kMdiDrill = CRASH_DRILL_MDI;
const fs::path kSdiDrill = CRASH_DRILL_SDI;
const fs::path kEngineLibrary = fs::canonical(ENGINE_LIBRARY);

// The argv the kit must start the reporter with.
std::vector<std::string> ExpectedReporterArgv(const DrillFolder& folder, const std::string& module,
                                              const std::string& offset) {
    return {(folder.Folder() / "XCrashReport").string(),
            "/a",
            folder.Program().string(),
            "/m",
            module,
            "/o",
            offset,
            "/f",
            "CRASH.DMP",
            "/f",
            "ERRORLOG.TXT"};
}

// The decimal offset the report gives on its "Offset:" line.
std::string OffsetInLog(const std::string& log) {
    const size_t at = log.find("Offset:");
    if (at == std::string::npos)
        return "";
    size_t start = log.find_first_of("0123456789", at);
    return log.substr(start, log.find_first_not_of("0123456789", start) - start);
}

// [start, end) of a function of the drill program, from its symbol table.
std::pair<uint64_t, uint64_t> SymbolRange(const fs::path& program, const std::string& name) {
    const std::string command = "nm -S --defined-only -C '" + program.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> nm(popen(command.c_str(), "r"), pclose);
    char line[4096];
    while (nm && fgets(line, sizeof line, nm.get())) {
        unsigned long long start = 0, size = 0;
        char type = 0;
        char symbol[3000] = {};
        if (sscanf(line, "%llx %llx %c %2999[^\n]", &start, &size, &type, symbol) == 4 &&
            std::string(symbol).rfind(name + "(", 0) == 0)
            return {start, start + size};
    }
    return {0, 0};
}

// What the report's register lines give for that register.
std::string RegisterValue(const std::string& registers, const std::string& name) {
    size_t at = registers.find(" " + name + " ");
    if (at == std::string::npos)
        return "";
    at = registers.find_first_not_of(' ', at + name.size() + 2);
    const size_t end = std::min(registers.find("  ", at), registers.find('\n', at));
    return registers.substr(at, end - at);
}

bool ExitedWith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

bool KilledBy(int status, int signal) {
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

class ProgramCrash : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Crashes are expected here; their cores are not wanted.
        rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
    }
};

struct ReportCase {
    const char* drill;
    const char* label;
    const char* exception; // what the report says of the exception
    bool exitInstanceRuns;
    bool inEngine; // the faulting module is the engine's library, else the program
};

class ReportedCrash : public ProgramCrash, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportedCrash, WritesBothFilesAndStartsTheReporterWithItsArgvUnchanged) {
    const ReportCase& c = GetParam();
    DrillFolder folder(kMdiDrill, true);
    const DrillOutcome outcome = RunDrill(folder, c.drill);

    // With the reporter started the entry point returns 0 and the program
    // ends: with 0 from Run, and as a failed start-up from InitInstance.
    const bool startUp = std::string(c.label).ends_with("InitInstance");
    EXPECT_TRUE(ExitedWith(outcome.status, startUp ? 1 : 0)) << "status " << outcome.status;
    EXPECT_EQ(outcome.output.find("ExitInstance ran") != std::string::npos, c.exitInstanceRuns);

    const std::string log = ReadFile(folder.Folder() / "ERRORLOG.TXT");
    EXPECT_NE(log.find(std::string("Crash report: ") + c.label + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find(c.exception), std::string::npos) << log;
    const std::string module = c.inEngine ? kEngineLibrary.string() : folder.Program().string();
    EXPECT_NE(log.find("Module:     " + module + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Backtrace of the faulting thread:"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(folder.Folder() / "CRASH.DMP").substr(0, 4), "MDMP");

    const std::vector<std::string> entries = ReporterEntries(folder.Folder());
    ASSERT_FALSE(entries.empty()) << "the reporter never ran";
    EXPECT_EQ(entries[0], folder.Folder().string()) << "started elsewhere";
    const std::vector<std::string> argv(entries.begin() + 1, entries.end());
    EXPECT_EQ(argv, ExpectedReporterArgv(folder, module, OffsetInLog(log)));
}

INSTANTIATE_TEST_SUITE_P(
    QuilloMDI, ReportedCrash,
    ::testing::Values(
        ReportCase{"stray-write", "QuilloMDI Run", "access violation: write at", false, false},
        ReportCase{"engine-failure", "QuilloMDI Run",
                   "C++ exception: attempt to deallocate unmanaged memory", false, true},
        ReportCase{"start-up-stray-write", "QuilloMDI InitInstance", "access violation: write at",
                   true, false}),
    [](const auto& info) {
        std::string name = info.param.drill;
        std::erase(name, '-');
        return name;
    });

TEST_F(ProgramCrash, TheOffsetIsTheFaultingInstructionsPlaceInTheProgram) {
    DrillFolder folder(kMdiDrill, true);
    RunDrill(folder, "stray-write");
    const auto [start, end] = SymbolRange(kMdiDrill, "StrayWriteIntoDrawing");
    ASSERT_LT(start, end) << "no symbol for the faulting function";
    const std::string log = ReadFile(folder.Folder() / "ERRORLOG.TXT");
    const uint64_t offset = std::stoull(OffsetInLog(log));
    EXPECT_GE(offset, start);
    EXPECT_LT(offset, end);
    // The backtrace names it too, above the command routing that called it.
    const std::string frames = log.substr(log.find("Backtrace of the faulting thread:"));
    const std::string top = frames.substr(frames.find("#0"), frames.find("#1") - frames.find("#0"));
    EXPECT_NE(top.find("StrayWriteIntoDrawing(CQuilloDoc*) + "), std::string::npos) << log;
    EXPECT_NE(frames.find("CCmdTarget::OnCmdMsg("), std::string::npos) << log;
}

// The functions of the program and of the libraries it stands on, named
// from their symbol tables as the user who ran it can read them.
TEST_F(ProgramCrash, TheBacktraceNamesFunctionsForAnOrdinaryUser) {
    DrillFolder folder(kMdiDrill, true);
    const DrillOutcome outcome = RunDrill(folder, "stray-write", {}, RunAs::OrdinaryUser);
    EXPECT_TRUE(ExitedWith(outcome.status, 0)) << "status " << outcome.status;
    const std::string log = ReadFile(folder.Folder() / "ERRORLOG.TXT");
    const std::string frames = log.substr(std::min(log.size(), log.find("Backtrace of")));
    for (const char* named :
         {"crash_drill_mdi+0x", "StrayWriteIntoDrawing(CQuilloDoc*) + ", "CCmdTarget::OnCmdMsg(",
          "libQt6Core.so.", "QCoreApplication::notifyInternal2(", "libc.so.6+0x",
          "__libc_start_main"})
        EXPECT_NE(frames.find(named), std::string::npos) << named << " in\n" << log;
}

// A call through a pointer to no code faults at an address in no module.
// The backtrace goes on from the return address the call left, and the
// reporter is told there is no module, with the address itself.
TEST_F(ProgramCrash, AJumpToABadAddressIsUnwoundFromItsReturnAddress) {
    DrillFolder folder(kMdiDrill, true);
    const DrillOutcome outcome = RunDrill(folder, "bad-jump");
    EXPECT_TRUE(ExitedWith(outcome.status, 0)) << "status " << outcome.status;
    const std::string log = ReadFile(folder.Folder() / "ERRORLOG.TXT");
    EXPECT_NE(log.find("access violation: execute at 0x1000)"), std::string::npos) << log;
    EXPECT_NE(log.find("Module:     (none)\nOffset:     (none)\n"), std::string::npos) << log;
    const std::string frames = log.substr(std::min(log.size(), log.find("Backtrace of")));
    EXPECT_NE(frames.find("#0  0x0000000000001000  0x1000 (no module)\n"), std::string::npos)
        << log;
    EXPECT_NE(frames.find("#1 "), std::string::npos) << log;
    const std::string caller =
        frames.substr(frames.find("#1 "), frames.find("#2 ") - frames.find("#1 "));
    EXPECT_NE(caller.find("CallNowhere() + "), std::string::npos) << log;
    EXPECT_NE(frames.find("CCmdTarget::OnCmdMsg("), std::string::npos) << log;
    EXPECT_NE(frames.find("CWinApp::Run()"), std::string::npos) << log;

    const std::vector<std::string> entries = ReporterEntries(folder.Folder());
    ASSERT_FALSE(entries.empty()) << "the reporter never ran";
    const std::vector<std::string> expected = ExpectedReporterArgv(folder, "", "4096");
    EXPECT_EQ(std::vector<std::string>(entries.begin() + 1, entries.end()), expected);
}

// An exception reaches the guard after the frames that threw it are gone:
// the report gives where it was thrown, and the registers that the guard
// could not capture say so rather than show what happened to be there.
TEST_F(ProgramCrash, AnEngineExceptionIsReportedWhereItWasThrown) {
    DrillFolder folder(kMdiDrill, true);
    RunDrill(folder, "engine-failure");
    const std::string log = ReadFile(folder.Folder() / "ERRORLOG.TXT");
    const size_t at = log.find("Backtrace of the throw:\n");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string thrown = log.substr(at, log.find("Backtrace of the faulting") - at);
    const std::string top = thrown.substr(thrown.find("#0"), thrown.find("#1") - thrown.find("#0"));
    EXPECT_NE(top.find(" TxnFree(void*)"), std::string::npos) << log;
    EXPECT_NE(thrown.find("CDrillApp::OnEngineFailure() + "), std::string::npos) << log;
    // The faulting address is the throw's: in the frame that threw.
    const std::string offset = OffsetInLog(log);
    char hex[32];
    std::snprintf(hex, sizeof hex, "+0x%llx ", std::stoull(offset) + 1);
    EXPECT_NE(top.find(hex), std::string::npos) << "offset " << offset << " in\n" << log;

    const std::string registers = log.substr(log.find("Registers:"), at - log.find("Registers:"));
    for (const char* lost : {"rax", "r8", "r9", "r10", "r11", "eflags"})
        EXPECT_EQ(RegisterValue(registers, lost), "(not captured)") << lost << " in\n" << registers;
    for (const char* kept : {"rbx", "rsp", "rip", "r12"})
        EXPECT_EQ(RegisterValue(registers, kept).substr(0, 2), "0x") << kept << " in\n"
                                                                     << registers;
}

TEST_F(ProgramCrash, LldbOpensTheDumpAtTheFaultingFunction) {
    if (!OnPath("lldb"))
        GTEST_SKIP() << "lldb is not installed (scripts/setup installs it)";
    // lldb's own command line cannot name a program whose path holds a
    // newline, whatever the dump says.
    DrillFolder folder(kMdiDrill, true, "drill");
    RunDrill(folder, "stray-write");
    const std::string shown = RunAndRead({"lldb", "--no-lldbinit", "--batch", "--core",
                                          (folder.Folder() / "CRASH.DMP").string(), "-o",
                                          "thread backtrace", folder.Program().string()});
    const size_t top = shown.find("frame #0:");
    ASSERT_NE(top, std::string::npos) << shown;
    const std::string line = shown.substr(top, shown.find('\n', top) - top);
    EXPECT_NE(line.find("`StrayWriteIntoDrawing("), std::string::npos) << shown;
    EXPECT_NE(shown.find("stop reason = signal SIGSEGV"), std::string::npos) << shown;
}

// The real reporter, started offscreen as under every test, waits for no
// one: it writes the report where the program's errors go and ends.
TEST_F(ProgramCrash, ACrashWithTheRealReporterLeavesNoReporterRunning) {
    DrillFolder folder(kMdiDrill, false);
    folder.PutReporter(XCRASH_REPORTER);
    const fs::path reporter = folder.Folder() / "XCrashReport";
    const DrillOutcome outcome = RunDrill(folder, "stray-write");
    EXPECT_TRUE(ExitedWith(outcome.status, 0)) << "status " << outcome.status;
    std::vector<pid_t> running = ProcessesRunning(reporter);
    for (int waited = 0; !running.empty() && waited < 30000; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        running = ProcessesRunning(reporter);
    }
    for (pid_t left : running)
        kill(left, SIGKILL);
    EXPECT_TRUE(running.empty()) << "the reporter was left running";
}

TEST_F(ProgramCrash, ACapturedStoreWriteNeverReachesTheKit) {
    DrillFolder folder(kMdiDrill, true);
    const DrillOutcome outcome = RunDrill(folder, "captured-write");
    EXPECT_TRUE(ExitedWith(outcome.status, 0)) << "status " << outcome.status;
    EXPECT_NE(outcome.output.find("ExitInstance ran"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.Folder() / "ERRORLOG.TXT"));
    EXPECT_FALSE(fs::exists(folder.Folder() / "CRASH.DMP"));
    EXPECT_TRUE(ReporterEntries(folder.Folder(), 1000).empty());
}

// The kit returns 0: the system's default handling ends the process.
TEST_F(ProgramCrash, WithoutAReporterTheReportIsWrittenAndTheSignalEndsTheProgram) {
    DrillFolder folder(kMdiDrill, false);
    const DrillOutcome outcome = RunDrill(folder, "stray-write");
    EXPECT_TRUE(KilledBy(outcome.status, SIGSEGV)) << "status " << outcome.status;
    EXPECT_EQ(outcome.output.find("ExitInstance ran"), std::string::npos);
    EXPECT_NE(ReadFile(folder.Folder() / "ERRORLOG.TXT").find("QuilloMDI Run"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder.Folder() / "CRASH.DMP"));
}

TEST_F(ProgramCrash, AFolderThatCannotTakeTheReportSendsItToTheCacheAndSaysSo) {
    DrillFolder folder(kMdiDrill, true);
    // Even root cannot create a file where a folder of that name stands.
    fs::create_directory(folder.Folder() / "ERRORLOG.TXT");
    const DrillOutcome outcome = RunDrill(folder, "stray-write");
    EXPECT_TRUE(ExitedWith(outcome.status, 0)) << "status " << outcome.status;

    const fs::path cache = folder.Cache() / folder.Program().filename();
    const std::string log = ReadFile(cache / "ERRORLOG.TXT");
    EXPECT_NE(log.find("Report in:  " + cache.string() + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find(folder.Folder().string() + " could not be written"), std::string::npos);
    EXPECT_TRUE(fs::exists(cache / "CRASH.DMP"));
    EXPECT_FALSE(fs::exists(folder.Folder() / "CRASH.DMP"));
    const std::vector<std::string> entries = ReporterEntries(cache);
    ASSERT_FALSE(entries.empty()) << "the reporter never ran";
    EXPECT_EQ(entries[0], cache.string());
}

TEST_F(ProgramCrash, ASegvSentByAnotherProcessIsReportedLikeAFault) {
    DrillFolder folder(kMdiDrill, true);
    const DrillOutcome outcome = RunDrill(folder, "wait", [&](pid_t pid) {
        ASSERT_TRUE(WaitForFile(folder.Root() / "READY", 30000)) << "the program never started";
        kill(pid, SIGSEGV);
    });
    EXPECT_TRUE(ExitedWith(outcome.status, 0)) << "status " << outcome.status;
    const std::string log = ReadFile(folder.Folder() / "ERRORLOG.TXT");
    EXPECT_NE(log.find("Crash report: QuilloMDI Run\n"), std::string::npos) << log;
    EXPECT_NE(log.find("a signal from another process"), std::string::npos) << log;
    EXPECT_NE(log.find("SIGSEGV sent by process " + std::to_string(getpid())), std::string::npos)
        << log;
    EXPECT_FALSE(ReporterEntries(folder.Folder()).empty());
}

// The kernel gives a signal sent to the process to any thread that takes
// it; one sent to a single thread (tgkill) stands for the times it picks a
// worker. Either way the user-interface thread reports it, and the program
// ends at once rather than going back into code that may hold a lock.
struct SentCase {
    const char* name;
    const char* drill;
    bool toWorker;
    int signal;
    const char* signalName;
    RunAs user;
};

class SentSignal : public ProgramCrash, public ::testing::WithParamInterface<SentCase> {};

TEST_P(SentSignal, IsReportedByTheUserInterfaceThreadAndEndsTheProgram) {
    const SentCase& c = GetParam();
    DrillFolder folder(kMdiDrill, true);
    pid_t program = 0;
    std::string worker;
    const DrillOutcome outcome = RunDrill(
        folder, c.drill,
        [&](pid_t pid) {
            program = pid;
            ASSERT_TRUE(WaitForFile(folder.Root() / "READY", 30000)) << "the program never started";
            worker = ReadFile(folder.Root() / "READY");
            if (c.toWorker)
                syscall(SYS_tgkill, pid, std::stoi(worker), c.signal);
            else
                kill(pid, c.signal);
        },
        c.user);
    EXPECT_TRUE(ExitedWith(outcome.status, 0)) << "status " << outcome.status;
    EXPECT_EQ(outcome.output.find("ExitInstance ran"), std::string::npos);
    const std::string log = ReadFile(folder.Folder() / "ERRORLOG.TXT");
    EXPECT_NE(log.find("Crash report: QuilloMDI Run\n"), std::string::npos) << log;
    // The main thread is the user-interface thread.
    const std::string main = std::to_string(program);
    EXPECT_NE(log.find("Process:    " + main + ", thread " + main + "\n"), std::string::npos)
        << log;
    std::string sent = std::string(c.signalName) + " sent by process " + std::to_string(getpid());
    EXPECT_NE(log.find(sent), std::string::npos) << log;
    if (c.toWorker) {
        EXPECT_NE(log.find("received by thread " + worker + "\n"), std::string::npos) << log;
    }
    EXPECT_FALSE(ReporterEntries(folder.Folder()).empty());
}

INSTANTIATE_TEST_SUITE_P(QuilloMDI, SentSignal,
                         ::testing::Values(SentCase{"SegvToAWorkerThread", "wait", true, SIGSEGV,
                                                    "SIGSEGV", RunAs::TestUser},
                                           SentCase{"BusToAWorkerThreadOfAnOrdinaryUser", "wait",
                                                    true, SIGBUS, "SIGBUS", RunAs::OrdinaryUser},
                                           SentCase{"SegvWhileALockIsHeld", "wait-holding-lock",
                                                    false, SIGSEGV, "SIGSEGV", RunAs::TestUser}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnguardedCase {
    const char* drill;
    int signal;
};

class UnguardedCrash : public ProgramCrash, public ::testing::WithParamInterface<UnguardedCase> {};

TEST_P(UnguardedCrash, QuilloEndsByTheSignalAndReportsNothing) {
    DrillFolder folder(kSdiDrill, true);
    const DrillOutcome outcome = RunDrill(folder, GetParam().drill);
    EXPECT_TRUE(KilledBy(outcome.status, GetParam().signal)) << "status " << outcome.status;
    EXPECT_FALSE(fs::exists(folder.Folder() / "ERRORLOG.TXT"));
    EXPECT_FALSE(fs::exists(folder.Folder() / "CRASH.DMP"));
    EXPECT_TRUE(ReporterEntries(folder.Folder(), 1000).empty());
}

INSTANTIATE_TEST_SUITE_P(Quillo, UnguardedCrash,
                         ::testing::Values(UnguardedCase{"stray-write", SIGSEGV},
                                           UnguardedCase{"engine-failure", SIGABRT}),
                         [](const auto& info) {
                             std::string name = info.param.drill;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
