// The recovery copy of one document: the drawing with its history, in the
// drawing file's format, in this process's session folder (see
// recovery_folder.h), with what the document was beside it. It is written
// shortly after each change while the document is modified, the file's
// encoding and writing on a thread of its own, and removed when the
// document is saved or closed.
//
// A copy that cannot be written (a folder that cannot be made, a write
// refused) is said once per process, in a box shown while no transaction is
// open, since a crash would then lose the drawing. Without a real home
// there are no copies by design, and nothing is said.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <functional>
#include <future>
#include <optional>

#include "drawing/drawing_file.h"

class RecoveryCopy {
public:
    // What to write: the drawing as a file keeps it, or nothing while it
    // cannot be taken (a transaction is open): then a later try. Called on
    // the user-interface thread.
    using Snapshot = std::function<std::optional<DrawingFile>()>;
    // What the document is: its title and its file (empty for none).
    struct About {
        QString title;
        QByteArray file;
    };

    RecoveryCopy(Snapshot snapshot, std::function<About()> about);
    // Removes the copy.
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;

    // The document changed: a copy follows within kDelayMs.
    void Changed();
    // Writes the copy now and waits for it: true once it is on disk; false
    // when it cannot be taken or written.
    bool WriteNow();
    // Cancels what is pending, waits for a write in progress and removes the
    // copy.
    void Remove();

    // The copy's path; empty before the first write, or without a home.
    QString Path() const { return m_path; }

    static constexpr int kDelayMs = 1000;

private:
    void Write();
    // Starts writing the drawing; false when there is nowhere to write.
    bool Start(DrawingFile drawing);
    // Waits for the write in progress; its failure, empty when none.
    QString Collect();
    // Write number `write` failed on its thread: the failure is said at the
    // next moment a snapshot can be taken.
    void Ended(int write);

    Snapshot m_snapshot;
    std::function<About()> m_about;
    QTimer m_timer;
    std::future<QString> m_writing;
    int m_writes = 0;
    QString m_failure;
    QString m_path;
};
