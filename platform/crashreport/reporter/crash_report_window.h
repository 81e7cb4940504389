// The reporter's window: which program crashed, where, and the report's
// text, with Close and "Save Report As...".
#pragma once

#include "platform/crashreport/reporter/reporter_arguments.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class CrashReportWindow : public QDialog {
    Q_OBJECT

public:
    // Files are read from the current folder, where the kit wrote them; the
    // report shown is the first text file (.txt) among them.
    explicit CrashReportWindow(const ReporterArguments& arguments, QWidget* parent = nullptr);

    QString ReportText() const;
    // The lines above the report: which program stopped, where, and the files.
    QString Summary() const;
    // Writes the report's text to path; false (and a warning shown) when it
    // cannot be written.
    bool SaveReportTo(const QString& path);

private slots:
    void SaveReportAs();

private:
    QString m_reportName;
    QLabel* m_headline;
    QLabel* m_where;
    QLabel* m_files;
    QPlainTextEdit* m_report;
};
