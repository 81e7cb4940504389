// Save As takes a typed name with double quotes as it stands; Qt's
// dialog alone would read the quotes as marking several names and pick
// another file.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/standard_ids.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

class FileDialogTest : public FrameworkTest {
protected:
    // Types the name into the dialog's name field in the scratch folder and
    // presses Enter. A dialog that took no name and stays open (without
    // asking anything over it) fails the test and is closed. (Open is
    // tested end to end: offscreen, the field lacks the focus that keeps
    // the dialog from replacing a typed name by the files it names.)
    void TypeName(const QString& name, bool bTakes = true) {
        AnswerModal([this, name, bTakes](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(m_dir.path());
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            edit->clear();
            QTest::keyClicks(edit, name);
            // The name is typed whole: no completion is taken.
            if (QCompleter* completer = edit->completer())
                completer->popup()->hide();
            QTest::keyClick(edit, Qt::Key_Return);
            if (!bTakes)
                return;
            QPointer<QFileDialog> open = dialog;
            QMetaObject::invokeMethod(
                qApp,
                [open, name] {
                    if (open && open->isVisible()) {
                        ADD_FAILURE() << "the dialog took no name from " << name.toStdString();
                        open->reject();
                    }
                },
                Qt::QueuedConnection);
        });
    }
    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(FileDialogTest, SaveAsTakesANameWithQuotesAsTyped) {
    StartMdi();
    CDocument* pDoc = NewMdiDocument();
    for (const QString name : {"say \"hi\".qlo", "a\"b.qlo", "\"quoted\".qlo"}) {
        TypeName(name);
        MainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        EXPECT_EQ(pDoc->GetTitle().ToQString(), name);
        EXPECT_TRUE(Files().contains(name)) << Files().join(", ").toStdString();
    }
    EXPECT_EQ(Files().size(), 3) << Files().join(", ").toStdString();
}

// Qt lists such a name with a replacement character and takes the file for
// missing; the dialog finds it by its bytes.
TEST_F(FileDialogTest, OpenChoosesAFileWhoseNameIsNotUtf8ByItsBytes) {
    StartMdi();
    const std::string path = m_dir.path().toStdString() + "/caf\xe9.qlo";
    // Qt cannot remove such a name with the scratch folder; the test does.
    const std::unique_ptr<const char, int (*)(const char*)> created(path.c_str(), unlink);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    AnswerModal([this](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(m_dir.path());
        dialog->selectFile(QFile::decodeName("caf\xe9.qlo"));
        // A box saying the file is not there fails the test and ends the dialog.
        auto* refusal = new QTimer(qApp);
        refusal->setObjectName("AnswerModal");
        QObject::connect(refusal, &QTimer::timeout, refusal, [refusal, dialog] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                refusal->stop();
                ADD_FAILURE() << box->text().toStdString();
                box->button(QMessageBox::Ok)->click();
                dialog->reject();
            }
        });
        refusal->start(10);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    CFrameWnd* pChild = MainFrame()->GetActiveFrame();
    ASSERT_NE(pChild, MainFrame());
    EXPECT_EQ(pChild->GetActiveDocument()->GetPathName().str(), path);
}

// The name is taken as it stands, so replacing a file is asked first, as
// the dialog does for any name.
TEST_F(FileDialogTest, SaveAsOverAQuotedNameAsksFirst) {
    StartMdi();
    CDocument* pDoc = NewMdiDocument();
    {
        QFile file(Path("a\"b.qlo"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    QString asked;
    TypeName("a\"b.qlo", false);
    AnswerModal([&asked](QWidget*) {
        // The file dialog is up first; the question comes over it.
        QTimer* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &asked] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll->deleteLater();
            poll->stop();
            asked = box->text();
            box->button(QMessageBox::No)->click();
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                        d->reject();
                },
                Qt::QueuedConnection);
        });
        poll->start(10);
    });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_EQ(asked, "a\"b.qlo already exists.\nDo you want to replace it?");
    EXPECT_NE(pDoc->GetTitle(), "a\"b.qlo");
    QFile file(Path("a\"b.qlo"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep");
}

} // namespace
