/*
 * Composes the recovery question as plain text, shows it in a modal box and maps the clicked
 * button to an answer. Question builds the text from one Line per listed copy and from Count,
 * which picks singular or plural wording.
 */
#include "shell/recovery_question.h"

#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <cassert>

#include "platform/framework/app.h"
#include "platform/framework/wnd.h"

namespace {

// Count(1, "drawing?", "drawings?") gives "1 drawing?" and a count of 3 gives "3 drawings?". Zero
// would take the plural, but Question asks for the waiting count only above zero.
QString Count(size_t n, const char* one, const char* several) {
    return QString::number(n) + " " + (n == 1 ? one : several);
}

// "big.qlo (/home/ann/files/big.qlo), changed 04/01/2027 11:20".
QString Line(const OrphanedCopy& copy) {
    // The file name is held as encoded bytes and must be decoded for display; an empty one means
    // the drawing had no file yet.
    const QString file =
        copy.file.isEmpty() ? QStringLiteral("never saved") : QFile::decodeName(copy.file);
    return copy.title + " (" + file + "), changed " +
           QLocale().toString(copy.changed, QLocale::ShortFormat);
}

QString Question(std::span<const OrphanedCopy> listed, size_t waiting) {
    // The wording about the copies follows the number listed, not the number waiting.
    const bool one = listed.size() == 1;
    QString text = "Recover " + Count(listed.size(), "drawing?", "drawings?") + "\n";
    for (const OrphanedCopy& copy : listed)
        text += "\n" + Line(copy);
    text +=
        one ? "\n\nDiscard deletes its copy for good.\nDecide Later keeps it for the next start."
            : "\n\nDiscard deletes their copies for good.\nDecide Later keeps them for the next "
              "start.";
    if (waiting > 0)
        text += "\n" + Count(waiting, "more drawing waits", "more drawings wait") +
                " for the next start.";
    return text;
}

} // namespace

RecoveryAnswer AskToRecover(std::span<const OrphanedCopy> listed, size_t waiting) {
    assert(!listed.empty());
    // Without a main window the box is shown with no owner.
    CWnd* pMain = AfxGetMainWnd();
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(AfxGetAppName()), QString(),
                    QMessageBox::NoButton, pMain ? pMain->m_hWnd : nullptr);
    // Titles and file names are shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(Question(listed, waiting));
    QPushButton* recover = box.addButton(QStringLiteral("&Recover"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(QStringLiteral("Decide &Later"), QMessageBox::RejectRole);
    // Enter recovers, while Escape takes the button that changes nothing.
    box.setDefaultButton(recover);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == recover)
        return RecoveryAnswer::Recover;
    // Whatever is neither Recover nor Discard counts as Later, so copies are deleted only on an
    // explicit click.
    return box.clickedButton() == discard ? RecoveryAnswer::Discard : RecoveryAnswer::Later;
}
