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
