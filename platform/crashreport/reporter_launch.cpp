#include "platform/crashreport/reporter_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// Child side: only system calls until exec. Reports a failure through the
// pipe, whose write end closes by itself on a successful exec.
[[noreturn]] void ExecReporter(const char* program, const char* const* argv, const char* folder,
                               int report) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setsid();
    int error = 0;
    if (chdir(folder) != 0)
        error = errno;
    else {
        execve(program, const_cast<char* const*>(argv), environ);
        error = errno;
    }
    ssize_t ignored = write(report, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

} // namespace

bool StartReporter(const char* program, const char* const* argv, const char* folder) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    // _Fork runs no fork handlers and takes no locks: safe after a fault.
    pid_t child = _Fork();
    if (child == 0)
        ExecReporter(program, argv, folder, pipeEnds[1]);
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return false;
    }
    int error = 0;
    ssize_t n;
    do
        n = read(pipeEnds[0], &error, sizeof error);
    while (n < 0 && errno == EINTR);
    close(pipeEnds[0]);
    if (n == 0)
        return true;
    waitpid(child, nullptr, 0);
    return false;
}
