#include "drawing/recovery_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

#include "drawing/drawing_file_reader.h"

namespace {

constexpr char kLockName[] = "lock";

// The lock fd, or -1 when the lock is held elsewhere or there is none. A
// lock file the user may only read locks all the same: flock needs no
// write access.
int Lock(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder + "/" + kLockName);
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Read(const QString& path, OrphanedCopy* copy) {
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // Read as Open reads a drawing: a damaged copy of any size costs no more
    // than its header and layout show.
    DrawingFileRead read = ReadDrawingFile(file.handle());
    if (read.outcome != DrawingFileRead::Outcome::Drawing)
        return false;
    copy->drawing = std::move(read.drawing);
    copy->title = QString::fromUtf8(ReadAll(RecoveryTitlePath(path)));
    copy->file = ReadAll(RecoveryFilePath(path));
    copy->changed = info.lastModified();
    copy->path = path;
    return true;
}

void RemoveCopy(const QString& path) {
    QFile::remove(path);
    QFile::remove(RecoveryTitlePath(path));
    QFile::remove(RecoveryFilePath(path));
}

bool HoldsCopies(const QString& folder) {
    return !QDir(folder).entryList({"*.qlo"}, QDir::Files).isEmpty();
}

// This process's session: made locked, removed at a normal end when empty.
class SessionFolder {
public:
    SessionFolder() {
        const QString root = RecoveryRoot();
        if (root.isEmpty())
            return;
        const QString name = QString::number(::getpid()) + "-" +
                             QString::number(QDateTime::currentMSecsSinceEpoch());
        // Other instances pass over hidden names, so the folder is no
        // session to them until it appears under its own, locked.
        const QString hidden = "." + name;
        QDir dir(root);
        if (!dir.mkpath(".") || !dir.mkdir(hidden))
            return;
        m_lock = Lock(dir.filePath(hidden));
        if (m_lock >= 0 && dir.rename(hidden, name)) {
            m_path = dir.filePath(name);
            return;
        }
        QDir(dir.filePath(hidden)).removeRecursively();
        if (m_lock >= 0)
            ::close(m_lock);
        m_lock = -1;
    }
    // A copy still here is a drawing not saved: it stays for the next start.
    ~SessionFolder() {
        if (m_path.isEmpty())
            return;
        if (!HoldsCopies(m_path))
            QDir(m_path).removeRecursively();
        ::close(m_lock);
    }
    SessionFolder(const SessionFolder&) = delete;
    SessionFolder& operator=(const SessionFolder&) = delete;

    const QString& Path() const { return m_path; }

private:
    QString m_path;
    int m_lock = -1;
};

} // namespace

QString RecoveryRoot() {
    const QString home = QDir::homePath();
    // An empty result turns recovery off: no session folder is made and no orphaned copies are
    // looked for.
    if (home.isEmpty() || QDir(home).isRoot() || !QFileInfo(home).isDir())
        return {};
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + "/recovery";
}

QString RecoverySessionFolder() {
    static const SessionFolder session;
    return session.Path();
}

QString RecoveryTitlePath(const QString& copy) {
    return copy.chopped(4) + ".title";
}

QString RecoveryFilePath(const QString& copy) {
    return copy.chopped(4) + ".file";
}

OrphanedCopies::OrphanedCopies() {
    const QString root = RecoveryRoot();
    if (root.isEmpty())
        return;
    for (const QFileInfo& session : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = session.absoluteFilePath();
        // A lock is held per open file, so this process's own session is as
        // locked to this second open as another running instance's.
        const int lock = Lock(folder);
        if (lock < 0)
            continue; // its process is still running
        m_locks.push_back(lock);
        m_folders.append(folder);
        for (const QFileInfo& copy : QDir(folder).entryInfoList({"*.qlo"}, QDir::Files)) {
            OrphanedCopy found;
            if (Read(copy.absoluteFilePath(), &found))
                m_copies.push_back(std::move(found));
            else
                RemoveCopy(copy.absoluteFilePath());
        }
    }
    std::stable_sort(m_copies.begin(), m_copies.end(),
                     [](const auto& a, const auto& b) { return a.changed > b.changed; });
}

OrphanedCopies::~OrphanedCopies() {
    for (const OrphanedCopy& copy : m_copies)
        if (!m_kept.contains(copy.path))
            RemoveCopy(copy.path);
    for (const QString& folder : m_folders)
        if (!HoldsCopies(folder))
            QDir(folder).removeRecursively();
    for (int lock : m_locks)
        ::close(lock);
}

void OrphanedCopies::Remove(const QString& path) {
    RemoveCopy(path);
    m_kept.removeAll(path);
}
