#include "platform/framework/file_dialog.h"

#include "platform/framework/file_path.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <sys/stat.h>

namespace {

class FileNameDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    CString Chosen() const {
        return m_chosen.IsEmpty() ? AfxSystemFileName(selectedFiles().value(0)) : m_chosen;
    }

    void accept() override {
        // Only Qt's own dialog has the field; a native one reads names as typed.
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        const QString path = directory().absoluteFilePath(typed);
        if (acceptMode() == AcceptOpen && !typed.isEmpty() && !QFileInfo::exists(path)) {
            const CString system = AfxSystemFileName(path);
            struct stat st {};
            if (stat(system, &st) == 0 && S_ISREG(st.st_mode)) {
                m_chosen = system;
                QDialog::accept();
                return;
            }
        }
        if (!typed.contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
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
        m_chosen = AfxSystemFileName(path);
        QDialog::accept();
    }

private:
    CString m_chosen;
};

} // namespace

bool AfxAskFileName(QWidget* pParent, const QString& title, const QStringList& filters, bool bOpen,
                    CString& rFileName) {
    FileNameDialog dialog(pParent, title);
    dialog.setNameFilters(filters);
    if (bOpen) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(rFileName.ToQString());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().IsEmpty())
        return false;
    rFileName = dialog.Chosen();
    return true;
}
