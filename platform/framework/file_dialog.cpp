#include "platform/framework/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

namespace {

class FileNameDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    QString Chosen() const { return m_typed.isEmpty() ? selectedFiles().value(0) : m_typed; }

    void accept() override {
        // Only Qt's own dialog has the field; a native one reads names as typed.
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        if (!typed.contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        const QString path = directory().absoluteFilePath(typed);
        const QFileInfo info(path);
        if (acceptMode() == AcceptOpen) {
            if (!info.isFile()) {
                QMessageBox::warning(this, windowTitle(),
                                     tr("%1\nFile not found.\nPlease verify the correct file "
                                        "name was given.")
                                         .arg(typed));
                return;
            }
        } else if (info.isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        } else if (info.exists() &&
                   QMessageBox::warning(
                       this, windowTitle(),
                       tr("%1 already exists.\nDo you want to replace it?").arg(typed),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
            return;
        }
        m_typed = path;
        QDialog::accept();
    }

private:
    QString m_typed;
};

} // namespace

bool AfxAskFileName(QWidget* pParent, const QString& title, const QStringList& filters, bool bOpen,
                    QString& rFileName) {
    FileNameDialog dialog(pParent, title);
    dialog.setNameFilters(filters);
    if (bOpen) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(rFileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty())
        return false;
    rFileName = dialog.Chosen();
    return true;
}
