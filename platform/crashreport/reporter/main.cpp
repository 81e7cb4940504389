/*
 * Builds the QApplication first, since both the platform check and the window need it.
 */
#include "platform/crashreport/reporter/reporter_main.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    return UserCanSeeWindows() ? RunReporter(args) : ReportToStandardError(args);
}
