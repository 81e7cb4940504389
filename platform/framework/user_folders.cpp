#include "platform/framework/user_folders.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Qt takes a missing HOME for "/", so the variable is read as it is.
QString RealHome() {
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || QDir::isRelativePath(home))
        return {};
    const QString clean = QDir::cleanPath(home);
    return clean != QDir::rootPath() && QFileInfo(clean).isDir() ? clean : QString();
}

// A relative path in an XDG variable is invalid and ignored, as the base
// directory rules have it.
QString XdgFolder(const char* variable, const QString& underHome) {
    const QString given = qEnvironmentVariable(variable);
    if (!given.isEmpty() && QDir::isAbsolutePath(given))
        return QDir::cleanPath(given);
    const QString home = RealHome();
    return home.isEmpty() ? QString() : home + underHome;
}

} // namespace

QString AfxUserDataHome() {
    return XdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

QString AfxUserConfigHome() {
    return XdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}
