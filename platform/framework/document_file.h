// The files documents are read from: only regular files, opened without
// waiting, so that a named pipe or a device named as a document is
// refused at once instead of blocking the program.
#pragma once

#include "platform/framework/cstring.h"

class QFile;

// Opens lpszPathName (its bytes as the system gives them) for reading into
// file. FALSE when it cannot be opened or is no regular file; rReason then
// says why ("No such file or directory", "it is a named pipe, not a
// file").
BOOL AfxOpenDocumentFile(QFile& file, LPCTSTR lpszPathName, CString& rReason);
