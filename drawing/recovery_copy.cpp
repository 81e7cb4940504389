/*
 * Writes a delayed copy of a changing document on a thread of its own. Changed starts a
 * single-shot timer that ends in Write, which takes the snapshot and title on its own thread and
 * gives them by value to WriteCopy. One future tracks the write in progress, and waiting on it
 * keeps writes and removal from overlapping.
 */
#include "drawing/recovery_copy.h"

#include <QFile>
#include <QSaveFile>

#include <atomic>
#include <utility>

#include "drawing/recovery_folder.h"

namespace {

constexpr int kRetryMs = 500;

QString NewCopyPath() {
    // The counter is shared by all documents of the process, so each gets its own file name in the
    // one session folder.
    static std::atomic<int> next{1};
    const QString folder = RecoverySessionFolder();
    return folder.isEmpty() ? QString() : folder + "/" + QString::number(next++) + ".qlo";
}

// Off the user-interface thread: everything here is the thread's own.
void WriteCopy(const DrawingFile& drawing, const QString& path, const QString& title) {
    // The extension is four characters long, so 3.qlo has its title in 3.title. The title is
    // written first, so a new drawing file does not appear ahead of it.
    QSaveFile titleFile(path.chopped(4) + ".title");
    if (titleFile.open(QIODevice::WriteOnly)) {
        titleFile.write(title.toUtf8());
        titleFile.commit();
    }
    const std::vector<uint8_t> bytes = EncodeDrawingFile(drawing);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        file.commit();
    }
}

} // namespace

RecoveryCopy::RecoveryCopy(Snapshot snapshot, std::function<QString()> title)
    : m_snapshot(std::move(snapshot)), m_title(std::move(title)) {
    m_timer.setSingleShot(true);
    m_timer.callOnTimeout([this] { Write(); });
}

RecoveryCopy::~RecoveryCopy() {
    Remove();
}

void RecoveryCopy::Changed() {
    // A running timer is not restarted, so steady editing cannot put the copy off: changes at 0
    // and 900 ms share the one due at 1000 ms.
    if (!m_timer.isActive())
        m_timer.start(kDelayMs);
}

void RecoveryCopy::Wait() {
    if (m_writing.valid())
        m_writing.wait();
}

void RecoveryCopy::Write() {
    std::optional<DrawingFile> drawing = m_snapshot();
    if (!drawing) {
        m_timer.start(kRetryMs);
        return;
    }
    if (m_path.isEmpty())
        m_path = NewCopyPath();
    // Without a session folder no copy is written; the next change asks for a path again.
    if (m_path.isEmpty())
        return;
    // Copies are written one after the other, so the newest always wins.
    Wait();
    m_writing =
        std::async(std::launch::async, [drawing = std::move(*drawing), path = m_path,
                                        title = m_title()] { WriteCopy(drawing, path, title); });
}

void RecoveryCopy::Remove() {
    // With the timer stopped no new write can start, and the wait keeps a running one from putting
    // the files back after their removal.
    m_timer.stop();
    Wait();
    if (!m_path.isEmpty()) {
        QFile::remove(m_path);
        QFile::remove(m_path.chopped(4) + ".title");
    }
}
