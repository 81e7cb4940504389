// File names as the system gives them: a CString holds a path's bytes
// unchanged, whether or not they are UTF-8, so that a file named in
// another encoding can still be opened. Conversion to QString is for
// showing a name only (bytes that are not UTF-8 show as replacement
// characters).
#pragma once

#include "platform/framework/cstring.h"

#include <QString>

// The absolute, cleaned path of lpszPath ("." and ".." steps and repeated
// slashes removed), relative paths taken from the current folder; the
// bytes of each step are kept.
CString AfxFullPath(LPCTSTR lpszPath);
// The last step of the path: "b.qlo" of "/a/b.qlo".
CString AfxFileTitle(LPCTSTR lpszPath);
// Whether Qt's file classes, which take QString names, reach the file of
// exactly these bytes.
bool AfxQtCanName(LPCTSTR lpszPath);
// The bytes of the file that an absolute path shown as text stands for:
// the text's own bytes when a file has them, else, step by step, the one
// entry of each folder whose name shows as that step (Qt shows a name that
// is not UTF-8 with replacement characters); the text's bytes when there
// is no such file.
CString AfxSystemFileName(const QString& path);
