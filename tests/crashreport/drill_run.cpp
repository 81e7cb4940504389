/*
 * Copies a program into a scratch tree, runs it there under a controlled environment and gathers
 * its exit status, its output and the files it leaves. RunDrill joins the pieces: DrillEnvironment
 * gives the variables and CommandFor the command line, then the child is spawned, handed to the
 * caller while alive, and polled until it ends. The DrillFolder must outlive both the run and the
 * reading of its files, because its destructor deletes the whole tree. Processes that are not
 * children of the test cannot be waited for, so they are followed through the files they write or
 * through /proc.
 */
#include "tests/crashreport/drill_run.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

void CopyInto(const fs::path& file, const fs::path& folder, const std::string& name) {
    fs::copy_file(file, folder / name, fs::copy_options::overwrite_existing);
}

// Inherited entries that an override replaces are dropped rather than followed by a second one,
// since a lookup in a list with duplicates usually finds the first.
std::vector<std::string> DrillEnvironment(const DrillFolder& folder, const std::string& drill) {
    const std::string home = folder.Home().string();
    const std::vector<std::string> overrides = {
        "QT_QPA_PLATFORM=offscreen",        "QUILLO_DRILL=" + drill,
        "HOME=" + home,                     "XDG_CONFIG_HOME=" + home + "/config",
        "XDG_DATA_HOME=" + home + "/data",  "XDG_CACHE_HOME=" + folder.Cache().string(),
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool overridden = false;
        // The comparison takes in the equals sign, so whole names must match: for "HOME=/x" it
        // covers 5 characters, which drops "HOME=/root" but keeps "HOMEPAGE=y".
        for (const std::string& o : overrides)
            overridden = overridden || entry.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
        if (!overridden)
            env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

// The command line that starts program as an ordinary user, after handing
// the drill's folders to that user; just the program when the test is not
// root.
std::vector<std::string> CommandFor(const DrillFolder& folder, const std::string& program,
                                    RunAs user) {
    if (user == RunAs::TestUser || geteuid() != 0)
        return {program};
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        throw std::runtime_error("no user nobody to run the drill as");
    // The iterator does not yield the folder it starts from, so the root is added by hand.
    std::vector<fs::path> entries = {folder.Root()};
    for (const auto& entry : fs::recursive_directory_iterator(folder.Root()))
        entries.push_back(entry.path());
    // lchown changes a symbolic link itself and leaves its target's owner alone.
    for (const fs::path& entry : entries)
        if (lchown(entry.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
            throw std::runtime_error("cannot hand " + entry.string() + " to nobody");
    // setpriv replaces itself with the program, so the pid that RunDrill gets is still the
    // program's own.
    return {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
            "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "--", program};
}

} // namespace

DrillFolder::DrillFolder(const fs::path& program, bool withReporter, const std::string& name) {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, which
    // afterwards holds the real path.
    std::string pattern = (fs::temp_directory_path() / "crashreport-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no scratch folder");
    m_root = pattern;
    m_folder = m_root / name;
    fs::create_directories(m_folder);
    fs::create_directories(Home());
    m_program = m_folder / program.filename();
    CopyInto(program, m_folder, program.filename().string());
    CopyInto(fs::path(QUILLO_SHAPES_LIBRARY), m_folder, "libQuilloShapes.so");
    if (withReporter)
        PutReporter(STAND_IN_REPORTER);
}

void DrillFolder::PutReporter(const fs::path& program) const {
    CopyInto(program, m_folder, "XCrashReport");
}

// Entries cannot be removed from a folder without write permission, so the owner's rights are put
// back first. Errors go into the code because a destructor must not throw.
DrillFolder::~DrillFolder() {
    std::error_code ignored;
    fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_root, ignored);
}

DrillOutcome RunDrill(const DrillFolder& folder, const std::string& drill,
                      const std::function<void(pid_t)>& whileRunning, RunAs user) {
    // envp and argv only point into these strings, so env and command must stay unchanged until
    // the spawn. Both pointer lists end with a null, as exec requires.
    const std::vector<std::string> env = DrillEnvironment(folder, drill);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string program = folder.Program().string();
    const std::vector<std::string> command = CommandFor(folder, program, user);
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const fs::path outputFile = folder.Root() / "stdout.txt";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.Root().c_str());
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // The search of PATH serves the bare name setpriv; a path with a slash is used as it is.
    // Failure comes back as the result, not through errno.
    const int spawned =
        posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);
    if (whileRunning)
        whileRunning(pid);

    int status = 0;
    // The 60 seconds start after whileRunning returns, so time spent in it does not count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // The killed child is still reaped, or it would stay as a zombie.
            waitpid(pid, &status, 0);
            throw std::runtime_error("the drill did not end");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {status, ReadFile(outputFile)};
}

std::vector<pid_t> ProcessesRunning(const fs::path& program) {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        std::error_code gone; // ended meanwhile, or not a process
        // Only names made wholly of digits are processes: "1234" passes, while "self" does not and
        // so cannot list this process twice. A link that cannot be read gives an empty path, which
        // does not match.
        if (name.find_first_not_of("0123456789") == std::string::npos &&
            fs::read_symlink(entry.path() / "exe", gone) == program)
            found.push_back(pid_t(std::stoi(name)));
    }
    return found;
}

// Output goes to a file, so a command that writes a lot cannot block on a full pipe. Both streams
// share one file offset and keep their order of writing. A command that cannot start yields an
// empty string.
std::string RunAndRead(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    char pattern[] = "/tmp/crashreport-output-XXXXXX";
    const int out = mkstemp(pattern);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, out, 2);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out);
    int status = 0;
    if (spawned == 0)
        waitpid(pid, &status, 0);
    std::string text = ReadFile(pattern);
    unlink(pattern);
    return text;
}

bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((fs::path(folder) / name).c_str(), X_OK) == 0)
            return true;
    return false;
}

bool WaitForFile(const fs::path& path, int timeoutMs) {
    // The file is checked before the time, so a timeout of 0 still looks once; 25 looks at 0, 10,
    // 20 and 30 ms, then gives up.
    for (int waited = 0; !fs::exists(path); waited += 10) {
        if (waited >= timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::vector<std::string> ReporterEntries(const fs::path& folder, int timeoutMs) {
    std::vector<std::string> entries;
    if (!WaitForFile(folder / "REPORTER_ARGS", timeoutMs))
        return entries;
    const std::string text = ReadFile(folder / "REPORTER_ARGS");
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\0', at);
        // Splitting at NUL lets an entry be empty or hold newlines: "a\0\0b\0" gives "a", "" and
        // "b".
        entries.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return entries;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
