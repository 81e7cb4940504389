/*
 * Builds the dialog that shows a crash and lets the user save a copy of its report. The
 * constructor picks the report from the passed files, reads it once into a read-only text view and
 * fills three labels from the arguments. After that the widgets hold the data: Summary and
 * ReportText read them back, and saving writes what the view shows without opening the original
 * file again.
 */
#include "platform/crashreport/reporter/crash_report_window.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

// The first match in the given order wins, and the ending may be in either case. An empty result
// means that there is no report, which later disables the save button.
QString ReportFileOf(const QStringList& files) {
    for (const QString& file : files)
        if (file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
            return file;
    return {};
}

// Problems come back as text in place of the report, so the window opens and explains itself even
// without a readable file.
QString ReadReport(const QString& name) {
    if (name.isEmpty())
        return CrashReportWindow::tr("(No report was passed.)");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return CrashReportWindow::tr("(The report %1 cannot be read: %2)")
            .arg(QDir::current().absoluteFilePath(name), file.errorString());
    return QString::fromUtf8(file.readAll());
}

QLabel* PlainLabel(const QString& text) {
    auto* label = new QLabel(text);
    // Without this Qt guesses the format, and a path or name that looks like markup would be shown
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

// The kit passes no module when the faulting address lies in none (a jump to
// a bad address), and the address itself as the offset.
QString WhereText(const ReporterArguments& arguments) {
    // The offset appears in both bases, so 4660 reads "4660 (0x1234)".
    const QString hex = QString::number(arguments.offset, 16);
    if (arguments.module.isEmpty())
        return CrashReportWindow::tr("no module, at address %1 (0x%2)").arg(arguments.offset).arg(hex);
    return CrashReportWindow::tr("%1 at offset %2 (0x%3)")
        .arg(arguments.module)
        .arg(arguments.offset)
        .arg(hex);
}

} // namespace

CrashReportWindow::CrashReportWindow(const ReporterArguments& arguments, QWidget* parent)
    : QDialog(parent), m_reportName(ReportFileOf(arguments.files)) {
    const QString programName = QFileInfo(arguments.program).fileName();
    setWindowTitle(tr("%1 - Crash Report").arg(programName));

    m_headline = PlainLabel(tr("%1 has stopped working.").arg(programName));
    QFont bold = m_headline->font();
    bold.setBold(true);
    m_headline->setFont(bold);
    m_headline->setObjectName("headline");

    // Passing both values to one arg call replaces the markers in a single pass, so a "%2" inside
    // the program's path stays as it is.
    m_where = PlainLabel(tr("Program: %1\nWhere: %2").arg(arguments.program, WhereText(arguments)));
    m_where->setObjectName("where");

    m_files = PlainLabel(tr("Report files in %1: %2")
                             .arg(QDir::currentPath(), arguments.files.join(QLatin1String(", "))));
    m_files->setObjectName("files");

    m_report = new QPlainTextEdit(ReadReport(m_reportName));
    m_report->setReadOnly(true);
    // Long lines scroll instead of wrapping, which together with the fixed-width font keeps the
    // report's columns aligned.
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* buttons = new QDialogButtonBox;
    // An action button does not close the dialog, so the user can save and go on reading. Close
    // has the reject role and reaches QDialog::reject through the box's rejected signal.
    QPushButton* save = buttons->addButton(tr("Save Report As..."), QDialogButtonBox::ActionRole);
    save->setObjectName("save");
    save->setEnabled(!m_reportName.isEmpty());
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setDefault(true);
    connect(save, &QPushButton::clicked, this, &CrashReportWindow::SaveReportAs);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The widgets above were made without a parent; adding them to this layout makes the dialog
    // their owner.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_headline);
    layout->addWidget(m_where);
    layout->addWidget(m_files);
    // The stretch factor gives the report the extra height when the window grows.
    layout->addWidget(m_report, 1);
    layout->addWidget(buttons);
    resize(760, 560);
}

QString CrashReportWindow::Summary() const {
    return QStringList{m_headline->text(), m_where->text(), m_files->text()}.join('\n') + '\n';
}

QString CrashReportWindow::ReportText() const {
    return m_report->toPlainText();
}

bool CrashReportWindow::SaveReportTo(const QString& path) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failure at
    // any step leaves an existing file at path as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(ReportText().toUtf8()) >= 0 && file.commit())
        return true;
    QMessageBox::warning(this, windowTitle(),
                         tr("The report could not be saved to %1: %2").arg(path, file.errorString()));
    return false;
}

void CrashReportWindow::SaveReportAs() {
    const QString suggested = QDir::home().filePath(QFileInfo(m_reportName).fileName());
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Report As"), suggested,
                                                      tr("Text files (*.txt);;All files (*)"));
    // The path is empty when the user cancels, and then nothing is written or reported.
    if (!path.isEmpty())
        SaveReportTo(path);
}
