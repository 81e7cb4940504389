/*
 * Redirects the program's per-user folders by setting environment variables, which affects the
 * whole process.
 */
#include "driver/program_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void Set(const char* name, const QString& value) {
    qputenv(name, value.toLocal8Bit());
}

} // namespace

void UseHome(const QString& root) {
    for (const char* sub : {"config", "data", "runtime"})
        QDir(root).mkpath(sub);
    // Only the owner may enter the runtime folder, as the XDG rules demand.
    QFile::setPermissions(root + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Set("XDG_CONFIG_HOME", root + "/config");
    Set("XDG_DATA_HOME", root + "/data");
    Set("XDG_RUNTIME_DIR", root + "/runtime");
    Set("QT_QPA_PLATFORM", "offscreen");
}

QString UseScratchHome() {
    // Being static, it is made once: later calls return the same folder.
    static QTemporaryDir home;
    UseHome(home.path());
    return home.path();
}
