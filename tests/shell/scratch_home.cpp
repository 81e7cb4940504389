/*
 * Redirects the process to a temporary folder through environment variables, which Qt reads later
 * when it looks up its paths and platform.
 */
#include "tests/shell/scratch_home.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

void Set(const char* name, const QString& value) {
    qputenv(name, value.toLocal8Bit());
}

} // namespace

QString UseScratchHome() {
    // Lives as long as the process; removed at its normal end.
    static QTemporaryDir home;
    const QString root = home.path();
    for (const char* sub : {"config", "data", "runtime"})
        QDir(root).mkpath(sub);
    // The XDG rules require a runtime folder that only its owner can use, and Qt checks this.
    QFile::setPermissions(root + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Set("XDG_CONFIG_HOME", root + "/config");
    Set("XDG_DATA_HOME", root + "/data");
    Set("XDG_RUNTIME_DIR", root + "/runtime");
    Set("QT_QPA_PLATFORM", "offscreen");
    return root;
}
