// The recovery copy of one document: the drawing with its history, in the
// drawing file's format, in this process's session folder (see
// recovery_folder.h). It is written shortly after each change while the
// document is modified, the file's encoding and writing on a thread of its
// own, and removed when the document is saved or closed.
#pragma once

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

    RecoveryCopy(Snapshot snapshot, std::function<QString()> title);
    // Removes the copy.
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;

    // The document changed: a copy follows within kDelayMs.
    void Changed();
    // Cancels what is pending, waits for a write in progress and removes the
    // copy.
    void Remove();

    // The copy's path; empty before the first write, or without a home.
    QString Path() const { return m_path; }

    static constexpr int kDelayMs = 1000;

private:
    void Write();
    void Wait();

    Snapshot m_snapshot;
    std::function<QString()> m_title;
    QTimer m_timer;
    std::future<void> m_writing;
    QString m_path;
};
