// Recovery copies of ended processes are found and taken, newest first, with
// their titles, files and times, also from a folder the user may only read;
// a session whose lock is held (this process's own, another running
// instance's) is left alone, even in the moment its folder is made; a
// session folder goes at its process's normal end when it holds no copy.
// Each test runs in a process of its own.
#include "drawing/recovery_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include "tests/drawing/recovery_sessions.h"
#include "tests/drawing/sample_files.h"

namespace {

// Another process holding a session's lock, as a running instance does,
// until destroyed.
class LockHolder {
public:
    explicit LockHolder(const QString& lock) {
        const QByteArray path = QFile::encodeName(lock);
        m_pid = fork();
        if (m_pid == 0) {
            const int fd = ::open(path.constData(), O_RDWR);
            ::flock(fd, LOCK_EX);
            ::pause();
            _exit(0);
        }
        // The lock is held once a try of ours fails.
        for (int i = 0; i < 500; ++i) {
            const int fd = ::open(path.constData(), O_RDWR);
            const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
            if (held)
                break;
            usleep(10000);
        }
    }
    ~LockHolder() {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t m_pid;
};

class RecoveryFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("XDG_DATA_HOME", Data().path().toLocal8Bit()); }

    static QTemporaryDir& Data() {
        static QTemporaryDir data;
        return data;
    }
};

TEST_F(RecoveryFolder, CopiesOfEndedSessionsAreTakenWithTheirTitles) {
    ASSERT_FALSE(RecoveryRoot().isEmpty());
    const QString ended = EndedSession("100-1");
    WriteEndedCopy(ended, "1", HandMadeFile(), "Quillo1");
    QFile damaged(ended + "/2.qlo");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x89QLO\r\n\x1A\n and then nothing sound");
    damaged.close();

    // Another running instance: its lock is held by a process of its own.
    const QString running = EndedSession("200-1");
    WriteEndedCopy(running, "1", HandMadeFile(), "Busy");
    std::optional<LockHolder> holder(std::in_place, running + "/lock");
    // This process's own session, locked by it.
    const QString own = RecoverySessionFolder();
    ASSERT_FALSE(own.isEmpty());
    WriteEndedCopy(own, "1", HandMadeFile(), "Mine");
    {
        OrphanedCopies orphans;
        ASSERT_EQ(orphans.Copies().size(), 1u);
        EXPECT_EQ(orphans.Copies()[0].title, "Quillo1");
        EXPECT_EQ(orphans.Copies()[0].drawing, HandMadeFile());
    }
    EXPECT_FALSE(QFileInfo::exists(ended)) << "taken copies and their folder are removed";
    EXPECT_TRUE(QFileInfo::exists(running + "/1.qlo"));
    EXPECT_TRUE(QFileInfo::exists(own + "/1.qlo"));
    holder.reset();

    // Once its process has ended, the other session's copy is offered too.
    OrphanedCopies later;
    ASSERT_EQ(later.Copies().size(), 1u);
    EXPECT_EQ(later.Copies()[0].title, "Busy");
}

TEST_F(RecoveryFolder, KeptCopyStaysForALaterStart) {
    const QString ended = EndedSession("300-1");
    WriteEndedCopy(ended, "1", HandMadeFile(), "Kept");
    {
        OrphanedCopies orphans;
        ASSERT_EQ(orphans.Copies().size(), 1u);
        orphans.Keep(orphans.Copies()[0].path);
    }
    OrphanedCopies again;
    ASSERT_EQ(again.Copies().size(), 1u);
    EXPECT_EQ(again.Copies()[0].title, "Kept");
}

} // namespace

namespace {

TEST_F(RecoveryFolder, CopiesComeNewestFirstWithTheirFilesAndTimes) {
    const QDateTime now = QDateTime::currentDateTime().addSecs(-1);
    struct Copy {
        const char* session;
        const char* name;
        QByteArray title, file;
        int minutesAgo;
    };
    // Listed by folder and name, they come in another order than by time.
    const Copy written[] = {{"500-1", "1", "old.qlo", "/a/old.qlo", 30},
                            {"500-1", "2", "Quillo2", "", 5},
                            {"501-1", "1", "mid.qlo", "/b/\xff mid.qlo", 10},
                            {"502-1", "1", "older.qlo", "/c/older.qlo", 60}};
    for (const char* session : {"500-1", "501-1", "502-1"})
        EndedSession(session);
    for (const Copy& c : written)
        WriteEndedCopy(RecoveryRoot() + "/" + c.session, c.name, HandMadeFile(), c.title, c.file,
                       now.addSecs(-60 * c.minutesAgo));

    OrphanedCopies orphans;
    const int newestFirst[] = {1, 2, 0, 3};
    ASSERT_EQ(orphans.Copies().size(), std::size(newestFirst));
    for (size_t i = 0; i < std::size(newestFirst); ++i) {
        const OrphanedCopy& found = orphans.Copies()[i];
        const Copy& c = written[newestFirst[i]];
        EXPECT_EQ(found.title, c.title) << i;
        EXPECT_EQ(found.file, c.file) << i;
        EXPECT_EQ(found.changed.toSecsSinceEpoch(),
                  now.addSecs(-60 * c.minutesAgo).toSecsSinceEpoch())
            << i;
    }
}

// Runs body in a child process as a user who may read the recovery folder
// but not write it (nobody, when the tests run as root); its exit status.
int AsReader(const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void MakeReadOnly(const QString& path) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0555 : 0444),
              0);
}

TEST_F(RecoveryFolder, SessionTheUserMayOnlyReadIsOfferedAllTheSame) {
    const QString ended = EndedSession("600-1");
    const QString copy = WriteEndedCopy(ended, "1", HandMadeFile(), "Quillo4", "/a/b.qlo");
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    for (QDir dir(RecoveryRoot()); dir.absolutePath().startsWith(data); dir.cdUp())
        ASSERT_EQ(::chmod(QFile::encodeName(dir.absolutePath()).constData(), 0755), 0);
    for (const QString& path :
         {ended + "/lock", copy, RecoveryTitlePath(copy), RecoveryFilePath(copy), ended})
        MakeReadOnly(path);

    EXPECT_EQ(AsReader([] {
                  OrphanedCopies orphans;
                  return orphans.Copies().size() == 1 && orphans.Copies()[0].title == "Quillo4" &&
                         orphans.Copies()[0].drawing == HandMadeFile();
              }),
              0);
    EXPECT_TRUE(QFileInfo::exists(copy)) << "a copy the user may not remove stays";
}

// Another instance's scan of the recovery folder right after each folder
// made inside it, as an instance starting at that very moment would run.
bool g_scanAfterMkdir = false;

} // namespace

extern "C" int mkdir(const char* path, mode_t mode) {
    using Mkdir = int (*)(const char*, mode_t);
    static const auto real = reinterpret_cast<Mkdir>(dlsym(RTLD_NEXT, "mkdir"));
    const int result = real(path, mode);
    if (g_scanAfterMkdir && result == 0 &&
        QFile::decodeName(path).startsWith(RecoveryRoot() + "/")) {
        g_scanAfterMkdir = false;
        { OrphanedCopies other; }
        g_scanAfterMkdir = true;
    }
    return result;
}

namespace {

TEST_F(RecoveryFolder, SessionFolderIsNeverSeenUnlocked) {
    g_scanAfterMkdir = true;
    const QString own = RecoverySessionFolder();
    g_scanAfterMkdir = false;
    ASSERT_FALSE(own.isEmpty()) << "another instance took the folder before it was locked";
    EXPECT_TRUE(QFileInfo(own).isDir());
    WriteEndedCopy(own, "1", HandMadeFile(), "Mine");
    OrphanedCopies other;
    EXPECT_TRUE(other.Copies().empty());
}

// The session folder of a child process that ends as asked, after writing a
// copy when asked.
enum class End { Normal, Killed };
QStringList SessionsLeftBy(QTemporaryDir& data, End end, bool copyLeft) {
    const pid_t pid = fork();
    if (pid == 0) {
        data.setAutoRemove(false); // the parent's
        const QString own = RecoverySessionFolder();
        if (own.isEmpty())
            _exit(2);
        if (copyLeft)
            WriteEndedCopy(own, "1", HandMadeFile(), "Left");
        if (end == End::Killed)
            raise(SIGKILL);
        std::exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(end == End::Killed ? WIFSIGNALED(status)
                                   : WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return QDir(RecoveryRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

TEST_F(RecoveryFolder, SessionFolderGoesAtANormalEndOnlyWhenItHoldsNoCopy) {
    const struct {
        End end;
        bool copyLeft;
        bool stays;
    } cases[] = {
        {End::Normal, false, false}, {End::Normal, true, true}, {End::Killed, false, true}};
    for (const auto& c : cases) {
        QDir(RecoveryRoot()).removeRecursively();
        EXPECT_EQ(SessionsLeftBy(Data(), c.end, c.copyLeft).size(), c.stays ? 1 : 0)
            << int(c.end) << " " << c.copyLeft;
    }
}

} // namespace
