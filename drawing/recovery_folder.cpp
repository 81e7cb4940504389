/*
 * Gives the process a locked folder for its recovery copies and finds the copies that ended
 * processes left behind. The session's lock lives as long as its open descriptor, so the system
 * drops it when the process ends, even by a crash. OrphanedCopies claims each folder whose lock is
 * free, reads its copies, and holds the locks until its destructor has removed what is not to be
 * kept.
 */
#include "drawing/recovery_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <string>

namespace {

constexpr char kLockName[] = "lock";

// The lock fd, or -1 when the lock is held elsewhere or cannot be made.
int Lock(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder + "/" + kLockName);
    // Close-on-exec keeps a program started from this process from inheriting the descriptor,
    // which would hold the lock after the process has ended.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // Non-blocking, so a lock held elsewhere fails at once instead of waiting for its holder to
    // end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool Read(const QString& path, OrphanedCopy* copy) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.constData()),
                                         static_cast<size_t>(data.size()));
    std::string reason;
    if (!HasDrawingMagic(bytes) || !DecodeDrawingFile(bytes, &copy->drawing, &reason))
        return false;
    QFile title(path.chopped(4) + ".title");
    // A missing title does not cost the user the drawing; the copy is returned with an empty one.
    copy->title = title.open(QIODevice::ReadOnly) ? QString::fromUtf8(title.readAll()) : QString();
    copy->path = path;
    return true;
}

void RemoveCopy(const QString& path) {
    QFile::remove(path);
    QFile::remove(path.chopped(4) + ".title");
}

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
    // Worked out on the first call and kept for the life of the process, a failure included: an
    // empty result is not tried again.
    static const QString folder = [] {
        const QString root = RecoveryRoot();
        if (root.isEmpty())
            return QString();
        // Process ids are used again over time, so the milliseconds tell this session from an
        // older one with the same id.
        const QString session = root + "/" + QString::number(::getpid()) + "-" +
                                QString::number(QDateTime::currentMSecsSinceEpoch());
        // The lock stays held, on purpose, until the process ends.
        if (!QDir().mkpath(session) || Lock(session) < 0)
            return QString();
        return session;
    }();
    return folder;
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
        // Held until the destructor, so another instance that starts meanwhile skips this folder
        // and does not offer the same copies.
        m_locks.push_back(lock);
        m_folders.append(folder);
        for (const QFileInfo& copy : QDir(folder).entryInfoList({"*.qlo"}, QDir::Files)) {
            OrphanedCopy found;
            // A copy that cannot be read or decoded is removed at once with its title; left there,
            // it would keep the destructor from clearing the folder.
            if (Read(copy.absoluteFilePath(), &found))
                m_copies.push_back(std::move(found));
            else
                RemoveCopy(copy.absoluteFilePath());
        }
    }
    // Puts the most recently written copy first, across all the folders.
    std::sort(m_copies.begin(), m_copies.end(), [](const auto& a, const auto& b) {
        return QFileInfo(a.path).lastModified() > QFileInfo(b.path).lastModified();
    });
}

OrphanedCopies::~OrphanedCopies() {
    // Copies whose path is in m_kept stay on disk with their titles; the others go, whether or not
    // they were used.
    for (const OrphanedCopy& copy : m_copies)
        if (!m_kept.contains(copy.path))
            RemoveCopy(copy.path);
    for (const QString& folder : m_folders) {
        QDir dir(folder);
        // A folder that still holds a copy is left whole, for a later run to find.
        if (dir.entryList({"*.qlo"}, QDir::Files).isEmpty()) {
            QFile::remove(folder + "/" + kLockName);
            dir.removeRecursively();
        }
    }
    // Closing a descriptor gives up its lock. This comes last, so a folder that stays is free to
    // be claimed only once the removals are over.
    for (int lock : m_locks)
        ::close(lock);
}
