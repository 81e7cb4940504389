// Runs a drill program (drill_app.cpp) in a folder of its own, the way a
// user starts it, and reads what its crash left behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A program folder whose name holds what a shell would split, quote or
// expand; the program, its plug-in and (optionally) the stand-in reporter
// are copied into it. Everything goes when the folder does.
inline constexpr char kAwkwardFolderName[] = "drill 'single' \"double\" $HOME; echo owned\nsecond line";

class DrillFolder {
public:
    DrillFolder(const fs::path& program, bool withReporter,
                const std::string& name = kAwkwardFolderName);
    ~DrillFolder();
    DrillFolder(const DrillFolder&) = delete;
    DrillFolder& operator=(const DrillFolder&) = delete;

    // Puts program beside the drill as its reporter, XCrashReport.
    void PutReporter(const fs::path& program) const;
    const fs::path& Folder() const { return m_folder; }
    const fs::path& Program() const { return m_program; }
    // The scratch home the program runs with, and its cache folder.
    fs::path Home() const { return m_root / "home"; }
    fs::path Cache() const { return Home() / "cache"; }
    // Where the program runs (its working folder).
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
    fs::path m_folder;
    fs::path m_program;
};

struct DrillOutcome {
    int status;         // as waitpid reports it
    std::string output; // standard output
};

// Who runs the program: the test's own user, or an ordinary one. Tests that
// run as root (CI does) run it as nobody then, in a folder handed to nobody:
// a kit that reads only what root may would pass as root.
enum class RunAs { TestUser, OrdinaryUser };

// Starts the folder's program offscreen with QUILLO_DRILL=drill and waits for
// its end; whileRunning, when given, is called with its pid first.
DrillOutcome RunDrill(const DrillFolder& folder, const std::string& drill,
                      const std::function<void(pid_t)>& whileRunning = {},
                      RunAs user = RunAs::TestUser);

// The entries the stand-in reporter wrote (its folder first, then its argv),
// waiting up to the timeout for it, since it runs on after the program;
// empty when it never ran.
std::vector<std::string> ReporterEntries(const fs::path& folder, int timeoutMs = 10000);

// The processes running the program at that path.
std::vector<pid_t> ProcessesRunning(const fs::path& program);

// Runs a command found on PATH and returns what it wrote to standard output
// and standard error.
std::string RunAndRead(const std::vector<std::string>& argv);
// Whether PATH has an executable of that name.
bool OnPath(const std::string& name);

std::string ReadFile(const fs::path& path);
// Waits up to the timeout for the file to exist.
bool WaitForFile(const fs::path& path, int timeoutMs);
