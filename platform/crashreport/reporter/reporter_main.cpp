/*
 * Turns a command line into either a report or a refusal with exit code 2. Both entry points parse
 * through the same helper, so standard error gets the refusal either way, and both build the same
 * window object; one runs it, the other only reads its texts.
 */
#include "platform/crashreport/reporter/reporter_main.h"

#include "platform/crashreport/reporter/crash_report_window.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

// The arguments, or nothing after the refusal was written to standard error.
std::optional<ReporterArguments> ParseOrRefuse(const QStringList& args, QString* message) {
    QString error;
    auto arguments = ParseReporterArguments(args, &error);
    // message is set only on a refusal; RunReporter shows it again in a box.
    if (!arguments) {
        *message = QStringLiteral("%1\n\nUsage: %2").arg(error, ReporterUsage());
        std::fprintf(stderr, "XCrashReport: %s\n", qPrintable(*message));
    }
    return arguments;
}

} // namespace

bool UserCanSeeWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

int ReportToStandardError(const QStringList& args) {
    QString message;
    const auto arguments = ParseOrRefuse(args, &message);
    if (!arguments)
        return 2;
    const CrashReportWindow window(*arguments);
    std::fprintf(stderr, "XCrashReport: %s\n\n%s", qPrintable(window.Summary()),
                 qPrintable(window.ReportText()));
    return 0;
}

int RunReporter(const QStringList& args) {
    QString message;
    const auto arguments = ParseOrRefuse(args, &message);
    if (!arguments) {
        QMessageBox::critical(nullptr, QStringLiteral("XCrashReport"), message);
        return 2;
    }
    CrashReportWindow window(*arguments);
    // Blocks until the window is closed; its result does not change the exit code.
    window.exec();
    return 0;
}
