// Where recovery copies live: a folder of the user's data location, with one
// session folder per running process. A session folder holds a lock file
// that its process keeps locked for its whole life, so a folder whose lock
// can be taken belongs to a process that is no longer running, however it
// ended (the crash kit, kill -9); a running instance's copies are never
// taken. Nothing is written outside a real home: without one there are no
// copies.
//
// Each copy N.qlo (the drawing file's format) has two side files: N.title,
// the document's title, and N.file, the bytes of the path of the file the
// document belongs to (empty for one never saved).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

#include "drawing/drawing_file.h"

// The folder all sessions live in; empty when there is no real home.
QString RecoveryRoot();

// This process's session folder, made on first use. It appears under its
// name with its lock already held (made and locked under a hidden name,
// then renamed), so no other instance ever sees it unlocked; at the
// process's normal end it is removed when it holds no copy. Empty when
// there is no real home or it cannot be made.
QString RecoverySessionFolder();

// A copy's side files: what the document was, beside its drawing.
QString RecoveryTitlePath(const QString& copy);
QString RecoveryFilePath(const QString& copy);

// A copy left by a process that ended.
struct OrphanedCopy {
    QString path;
    QString title;
    // The document's file; empty for one never saved.
    QByteArray file;
    // When the copy was last written.
    QDateTime changed;
    DrawingFile drawing;
};

// The copies of every session whose process ended, each readable and whole,
// newest first. A session whose folder is read-only counts as well: its
// copies are offered, though they cannot be removed. Their sessions stay
// locked by this object, so that no other instance takes them too; the
// destructor removes every copy it found (unreadable ones too) but those
// kept, and the folders left without copies.
class OrphanedCopies {
public:
    OrphanedCopies();
    ~OrphanedCopies();
    OrphanedCopies(const OrphanedCopies&) = delete;
    OrphanedCopies& operator=(const OrphanedCopies&) = delete;

    const std::vector<OrphanedCopy>& Copies() const { return m_copies; }
    // Leaves the copy where it is for a later start.
    void Keep(const QString& path) { m_kept.append(path); }
    // Removes the copy now: its drawing is safe elsewhere.
    void Remove(const QString& path);

private:
    std::vector<OrphanedCopy> m_copies;
    std::vector<int> m_locks;
    QStringList m_folders;
    QStringList m_kept;
};
