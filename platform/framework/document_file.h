// The files documents are read from: only regular files, opened without
// waiting, so that a named pipe or a device named as a document is
// refused at once instead of blocking the program. And whole files written
// so that a failure never leaves one cut short.
#pragma once

#include <QString>

#include "platform/framework/cstring.h"

class QFile;

// Opens lpszPathName (its bytes as the system gives them) for reading into
// file. FALSE when it cannot be opened or is no regular file; rReason then
// says why ("No such file or directory", "it is a named pipe, not a
// file").
BOOL AfxOpenDocumentFile(QFile& file, LPCTSTR lpszPathName, CString& rReason);

// Writes size bytes to path through a file beside it that is renamed over
// it, unbuffered: a write that fails (a full disk) fails the call instead of
// leaving a file cut short behind a successful rename. Empty when every
// byte is written; otherwise the system's reason, and the old file, if
// any, stays whole.
// Precondition: size fits a UINT, as an archive write does.
QString AfxSaveWholeFile(const QString& path, const char* data, qint64 size);
