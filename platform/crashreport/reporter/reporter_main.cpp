#include "platform/crashreport/reporter/reporter_main.h"

#include "platform/crashreport/reporter/crash_report_window.h"

#include <QMessageBox>

#include <cstdio>

int RunReporter(const QStringList& args) {
    QString error;
    const auto arguments = ParseReporterArguments(args, &error);
    if (!arguments) {
        const QString message =
            QStringLiteral("%1\n\nUsage: %2").arg(error, ReporterUsage());
        std::fprintf(stderr, "XCrashReport: %s\n", qPrintable(message));
        QMessageBox::critical(nullptr, QStringLiteral("XCrashReport"), message);
        return 2;
    }
    CrashReportWindow window(*arguments);
    window.exec();
    return 0;
}
