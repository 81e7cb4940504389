// Shell registration of document types, the freedesktop way: a MIME type
// per type (matched by the file extension) and a desktop entry that opens
// such files with this program, both in the user's data folder
// (AfxUserDataHome); without one, nothing is registered.
#pragma once

#include <QString>
#include <vector>

struct ShellFileType {
    QString typeId;    // "QuilloMDI.Document"
    QString typeName;  // "Quillo Drawing"
    QString extension; // ".qlo"
};

// "QuilloMDI.Document" -> "application/x-quillomdi-document".
QString AfxMimeTypeName(const QString& typeId);
// A desktop entry's Exec argument, quoted and escaped for the file.
QString AfxDesktopExecArg(const QString& arg);

// Writes <data>/mime/packages/<appName>.xml and
// <data>/applications/<appName>.desktop; with bPrintVerbs the entry also
// offers printing (the program's /p switch). Files that already say the
// same are left alone, and the desktop's databases are rebuilt only after
// a change. FALSE when a file could not be written; TRUE, with nothing
// written, when there is no data folder or the program is installed with a
// desktop entry of that name (../share/applications beside its folder).
bool AfxRegisterShellFileTypes(const QString& appName, const QString& executable,
                               const std::vector<ShellFileType>& types, bool bPrintVerbs);
void AfxUnregisterShellFileTypes(const QString& appName);
