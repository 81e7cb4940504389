// Where recovery copies live: a folder of the user's data location, with one
// session folder per running process. A session folder holds a lock file
// that its process keeps locked for its whole life, so a folder whose lock
// can be taken belongs to a process that is no longer running, however it
// ended (the crash kit, kill -9); a running instance's copies are never
// taken. Nothing is written outside a real home: without one there are no
// copies.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "drawing/drawing_file.h"

// The folder all sessions live in; empty when there is no real home.
QString RecoveryRoot();

// This process's session folder, made and locked on first use; empty when
// there is no real home or it cannot be made.
QString RecoverySessionFolder();

// A copy left by a process that ended.
struct OrphanedCopy {
    QString path;
    QString title;
    DrawingFile drawing;
};

// The copies of every session whose process ended, each readable and whole,
// newest first. Their sessions stay locked by this object, so that no other
// instance takes them too; the destructor removes every copy it found
// (unreadable ones too) and the folders that held them.
class OrphanedCopies {
public:
    OrphanedCopies();
    ~OrphanedCopies();
    OrphanedCopies(const OrphanedCopies&) = delete;
    OrphanedCopies& operator=(const OrphanedCopies&) = delete;

    const std::vector<OrphanedCopy>& Copies() const { return m_copies; }
    // Leaves the copy where it is for a later start.
    void Keep(const QString& path) { m_kept.append(path); }

private:
    std::vector<OrphanedCopy> m_copies;
    std::vector<int> m_locks;
    QStringList m_folders;
    QStringList m_kept;
};
