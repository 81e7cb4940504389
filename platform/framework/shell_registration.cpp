/*
 * Turns a list of document types into two per-user text files, a MIME package and a desktop entry,
 * and takes them away again. Registering builds both texts in memory, compares each with what is
 * on disk and writes just the differences; a flag passed through both writes decides whether the
 * desktop databases are rebuilt. Registering and unregistering derive the paths from the same two
 * helpers, so the application name must be the same in both calls for the files to be found again.
 */
#include "platform/framework/shell_registration.h"

#include "platform/framework/document_file.h"
#include "platform/framework/user_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString MimePackagePath(const QString& data, const QString& appName) {
    return data + QStringLiteral("/mime/packages/") + appName + QStringLiteral(".xml");
}

QString DesktopEntryPath(const QString& data, const QString& appName) {
    return data + QStringLiteral("/applications/") + appName + QStringLiteral(".desktop");
}

// Covers the double quote as well as the angle brackets and ampersand, which the glob pattern
// needs because it stands inside a quoted attribute.
QString XmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// An installed program's desktop entry and MIME type come with it, in the
// share/ folder beside its bin/ (the install layout); a per-user copy of the
// same name would hide them.
bool InstalledWithItsEntry(const QString& appName, const QString& executable) {
    const QString bin = QFileInfo(executable).absolutePath();
    return QFileInfo::exists(QDir::cleanPath(bin + QStringLiteral("/../share/applications/") +
                                             appName + QStringLiteral(".desktop")));
}

// Sets changed when it wrote the file; a file that already holds the text
// is left as it is.
bool WriteFile(const QString& path, const QString& text, bool& changed) {
    const QByteArray bytes = text.toUtf8();
    // A missing or unreadable file fails to open and so falls through to the write.
    if (QFile current(path); current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    // The result goes unchecked because a folder that could not be made shows up as a failed save
    // just below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!AfxSaveWholeFile(path, bytes.constData(), bytes.size()).isEmpty())
        return false;
    changed = true;
    return true;
}

QString MimePackage(const std::vector<ShellFileType>& types) {
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const ShellFileType& type : types) {
        xml += QStringLiteral("  <mime-type type=\"%1\">\n").arg(AfxMimeTypeName(type.typeId));
        xml += QStringLiteral("    <comment>%1</comment>\n").arg(XmlEscaped(type.typeName));
        xml += QStringLiteral("    <glob pattern=\"*%1\"/>\n").arg(XmlEscaped(type.extension));
        xml += QStringLiteral("  </mime-type>\n");
    }
    return xml + QStringLiteral("</mime-info>\n");
}

QString DesktopEntry(const QString& appName, const QString& executable,
                     const std::vector<ShellFileType>& types, bool bPrintVerbs) {
    QString mimeTypes;
    for (const ShellFileType& type : types)
        mimeTypes += AfxMimeTypeName(type.typeId) + QLatin1Char(';');
    const QString exec = AfxDesktopExecArg(executable);
    // The %f is left for the desktop to fill with the file's path: arg() replaces only a percent
    // sign followed by a digit.
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %f\n"
                                   "MimeType=%3\nTerminal=false\n")
                        .arg(appName, exec, mimeTypes);
    // The text so far ends inside the [Desktop Entry] group, where the Actions key belongs, so it
    // has to come before the new group header.
    if (bPrintVerbs)
        entry +=
            QStringLiteral("Actions=Print;\n\n[Desktop Action Print]\nName=Print\nExec=%1 /p %f\n")
                .arg(exec);
    return entry;
}

// The shared databases are rebuilt where the tools exist; without them
// the files take effect the next time the system rebuilds.
void RefreshDatabases(const QString& data) {
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // Each tool is run to its end before the call returns, and its exit code does not affect the
    // registration's result.
    if (!mime.isEmpty())
        QProcess::execute(mime, {data + QStringLiteral("/mime")});
    const QString desktop =
        QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!desktop.isEmpty())
        QProcess::execute(desktop, {data + QStringLiteral("/applications")});
}

} // namespace

QString AfxMimeTypeName(const QString& typeId) {
    QString name;
    for (QChar c : typeId.toLower())
        name += c.isLetterOrNumber() ? c : QLatin1Char('-');
    return QStringLiteral("application/x-") + name;
}

QString AfxDesktopExecArg(const QString& arg) {
    // Quoted for the Exec field, then escaped as a string value.
    QString quoted;
    for (QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Must follow the loop, since the backslashes added there need doubling too: a$b becomes a\$b,
    // then a\\$b, and a single backslash ends up as four.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool AfxRegisterShellFileTypes(const QString& appName, const QString& executable,
                               const std::vector<ShellFileType>& types, bool bPrintVerbs) {
    const QString data = AfxUserDataHome();
    if (types.empty() || data.isEmpty() || InstalledWithItsEntry(appName, executable))
        return true;
    bool changed = false;
    // If the package fails the entry is not tried; if only the entry fails, the package already
    // written still triggers the rebuild below.
    const bool written = WriteFile(MimePackagePath(data, appName), MimePackage(types), changed) &&
                         WriteFile(DesktopEntryPath(data, appName),
                                   DesktopEntry(appName, executable, types, bPrintVerbs), changed);
    if (changed)
        RefreshDatabases(data);
    return written;
}

void AfxUnregisterShellFileTypes(const QString& appName) {
    const QString data = AfxUserDataHome();
    if (data.isEmpty())
        return;
    const bool removedPackage = QFile::remove(MimePackagePath(data, appName));
    // Removed in a statement of its own, so that a package that was already gone does not keep the
    // entry from being deleted.
    const bool removedEntry = QFile::remove(DesktopEntryPath(data, appName));
    if (removedPackage || removedEntry)
        RefreshDatabases(data);
}
