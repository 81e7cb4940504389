#include "drawing/recovery_copy.h"

#include <QFile>

#include <atomic>
#include <utility>

#include "drawing/recovery_folder.h"
#include "platform/framework/document_file.h"
#include "platform/framework/message_box.h"

namespace {

constexpr int kRetryMs = 500;

QString NewCopyPath() {
    // The counter is shared by all documents of the process, so each gets its own file name in the
    // one session folder.
    static std::atomic<int> next{1};
    const QString folder = RecoverySessionFolder();
    return folder.isEmpty() ? QString() : folder + "/" + QString::number(next++) + ".qlo";
}

// The file's failure as "path: reason", empty once it is written.
QString Save(const QString& path, const char* data, qint64 size) {
    const QString reason = AfxSaveWholeFile(path, data, size);
    return reason.isEmpty() ? reason : path + ": " + reason;
}

// Off the user-interface thread: everything here is the thread's own. The
// side files go first, so that a copy never lacks them.
QString WriteCopy(const DrawingFile& drawing, const QString& path,
                  const RecoveryCopy::About& about) {
    const QByteArray title = about.title.toUtf8();
    QString failure = Save(RecoveryTitlePath(path), title.constData(), title.size());
    if (failure.isEmpty())
        failure = Save(RecoveryFilePath(path), about.file.constData(), about.file.size());
    if (!failure.isEmpty())
        return failure;
    const std::vector<uint8_t> bytes = EncodeDrawingFile(drawing);
    return Save(path, reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// Whether this process has said that copies cannot be written.
bool g_told = false;

void TellOnce(const QString& failure) {
    if (g_told)
        return;
    g_told = true;
    const QByteArray text =
        ("No recovery copy of the drawing can be written.\n" + failure +
         "\nShould the program end unexpectedly, changes not saved would be lost.")
            .toUtf8();
    AfxMessageBox(text.constData(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

RecoveryCopy::RecoveryCopy(Snapshot snapshot, std::function<About()> about)
    : m_snapshot(std::move(snapshot)), m_about(std::move(about)) {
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

QString RecoveryCopy::Collect() {
    if (m_writing.valid())
        m_failure = m_writing.get();
    return m_failure;
}

void RecoveryCopy::Ended(int write) {
    // A later write reports for itself; waiting for it here would hold up
    // the user-interface thread.
    if (write != m_writes)
        return;
    // Said from Write, where no transaction is open: a box in the middle of
    // a gesture would take its mouse release. Once said, a failure waits
    // for the next change.
    if (!Collect().isEmpty() && !g_told)
        m_timer.start(0);
}

void RecoveryCopy::Write() {
    std::optional<DrawingFile> drawing = m_snapshot();
    if (!drawing) {
        m_timer.start(kRetryMs);
        return;
    }
    // Copies are written one after the other, so the newest always wins.
    if (const QString failure = Collect(); !failure.isEmpty())
        TellOnce(failure);
    m_failure.clear();
    Start(std::move(*drawing));
}

bool RecoveryCopy::Start(DrawingFile drawing) {
    if (m_path.isEmpty())
        m_path = NewCopyPath();
    if (m_path.isEmpty()) {
        if (!RecoveryRoot().isEmpty())
            TellOnce("The folder " + RecoveryRoot() + " cannot be made or locked.");
        return false;
    }
    m_writing =
        std::async(std::launch::async, [this, write = ++m_writes, drawing = std::move(drawing),
                                        path = m_path, about = m_about()] {
            QString failure = WriteCopy(drawing, path, about);
            if (!failure.isEmpty())
                QMetaObject::invokeMethod(
                    &m_timer, [this, write] { Ended(write); }, Qt::QueuedConnection);
            return failure;
        });
    return true;
}

bool RecoveryCopy::WriteNow() {
    m_timer.stop();
    std::optional<DrawingFile> drawing = m_snapshot();
    Collect();
    m_failure.clear();
    if (!drawing || !Start(std::move(*drawing)))
        return false;
    if (const QString failure = Collect(); !failure.isEmpty()) {
        TellOnce(failure);
        return false;
    }
    return true;
}

void RecoveryCopy::Remove() {
    m_timer.stop();
    Collect();
    m_failure.clear();
    if (!m_path.isEmpty()) {
        QFile::remove(m_path);
        QFile::remove(RecoveryTitlePath(m_path));
        QFile::remove(RecoveryFilePath(m_path));
    }
}
