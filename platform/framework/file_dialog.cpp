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
        if (acceptMode() == AcceptOpen && !typed.isEmpty() && !QFileInfo::exists(path) &&
            TakeSystemName(path))
            return;
        if (typed.contains(QLatin1Char('"')))
            TakeAsTyped(typed, path, edit);
        else
            QFileDialog::accept();
    }

private:
    // A file Qt takes for missing may be one whose name it shows in other
    // characters; TRUE when there is such a file, now chosen.
    bool TakeSystemName(const QString& path) {
        const CString system = AfxSystemFileName(path);
        struct stat st {};
        if (stat(system, &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        m_chosen = system;
        QDialog::accept();
        return true;
    }

    // What the dialog does for any name, for one it cannot read itself: an
    // existing file to open, a folder to go into, a file to replace asked.
    void TakeAsTyped(const QString& typed, const QString& path, QLineEdit* edit) {
        const QFileInfo info(path);
        if (acceptMode() == AcceptOpen && !info.isFile()) {
            QMessageBox::warning(
                this, windowTitle(),
                tr("%1\nFile not found.\nPlease verify the correct file name was given.")
                    .arg(typed));
            return;
        }
        if (acceptMode() == AcceptSave && info.isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        }
        if (acceptMode() == AcceptSave && info.exists() &&
            QMessageBox::warning(this, windowTitle(),
                                 tr("%1 already exists.\nDo you want to replace it?").arg(typed),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) != QMessageBox::Yes)
            return;
        m_chosen = AfxSystemFileName(path);
        QDialog::accept();
    }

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
