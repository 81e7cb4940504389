// Recovery copies of ended processes are found and taken, with their titles;
// a session whose lock is held (this process's own, another running
// instance's) is left alone.
#include "drawing/recovery_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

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
    static void SetUpTestSuite() {
        static QTemporaryDir data;
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    }

    // A session folder as a process leaves it: a lock file and copies.
    static QString Session(const QString& name) {
        const QString folder = RecoveryRoot() + "/" + name;
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile(folder + "/lock").open(QIODevice::WriteOnly);
        return folder;
    }

    static void WriteCopy(const QString& folder, const QString& name, const DrawingFile& drawing,
                          const QByteArray& title) {
        const std::vector<uint8_t> bytes = EncodeDrawingFile(drawing);
        QFile file(folder + "/" + name + ".qlo");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        QFile titleFile(folder + "/" + name + ".title");
        ASSERT_TRUE(titleFile.open(QIODevice::WriteOnly));
        titleFile.write(title);
    }
};

TEST_F(RecoveryFolder, CopiesOfEndedSessionsAreTakenWithTheirTitles) {
    ASSERT_FALSE(RecoveryRoot().isEmpty());
    const QString ended = Session("100-1");
    WriteCopy(ended, "1", HandMadeFile(), "Quillo1");
    QFile damaged(ended + "/2.qlo");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x89QLO\r\n\x1A\n and then nothing sound");
    damaged.close();

    // Another running instance: its lock is held by a process of its own.
    const QString running = Session("200-1");
    WriteCopy(running, "1", HandMadeFile(), "Busy");
    std::optional<LockHolder> holder(std::in_place, running + "/lock");
    // This process's own session, locked by it.
    const QString own = RecoverySessionFolder();
    ASSERT_FALSE(own.isEmpty());
    WriteCopy(own, "1", HandMadeFile(), "Mine");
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
    const QString ended = Session("300-1");
    WriteCopy(ended, "1", HandMadeFile(), "Kept");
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
