/*
 * Opens regular files for reading and replaces files in one step, reporting a failure as text.
 * Opening checks the type by name, then by descriptor, before the caller's QFile gets that
 * descriptor. Saving goes through an archive into a QSaveFile; the two paths share no state.
 */
#include "platform/framework/document_file.h"

#include "platform/framework/archive.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* NotAFile(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(mode))
        return "it is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is not a regular file";
}

} // namespace

BOOL AfxOpenDocumentFile(QFile& file, LPCTSTR lpszPathName, CString& rReason) {
    // Looked at before opening, since opening a device may act on it; and
    // again through the descriptor, in case the name changed in between.
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes and a link to a folder is
    // refused as a folder.
    if (stat(lpszPathName, &st) != 0) {
        rReason = std::strerror(errno);
        return FALSE;
    }
    if (!S_ISREG(st.st_mode)) {
        rReason = NotAFile(st.st_mode);
        return FALSE;
    }
    // Without O_NONBLOCK, a pipe swapped in after the first check would block here until a writer
    // came.
    const int fd = open(lpszPathName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        rReason = std::strerror(errno);
        return FALSE;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        rReason = NotAFile(st.st_mode);
        close(fd);
        return FALSE;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From success on, file owns fd and closes it; on failure it is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        rReason = CString::FromQString(file.errorString());
        close(fd);
        return FALSE;
    }
    return TRUE;
}

QString AfxSaveWholeFile(const QString& path, const char* data, qint64 size) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    CArchive ar(&file, CArchive::store);
    ar.Write(data, static_cast<UINT>(size));
    // A failed archive skips commit, so QSaveFile's destructor discards the temporary file and
    // path stays untouched.
    return !ar.IsFailed() && file.commit() ? QString() : file.errorString();
}
