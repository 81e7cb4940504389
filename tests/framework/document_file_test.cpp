// Files named as documents: only regular files are read, a pipe or a device
// is refused at once, names keep their bytes whether or not they are
// UTF-8, and a failure names the file and the reason under the
// framework's first line.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/command_line.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/standard_ids.h"
#include "tests/framework/parsed_line.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Opens, drops and saves documents under awkward names and checks the result together with the
// error boxes shown. Paths are handled as byte strings, because a name that is not UTF-8 would not
// survive a trip through QString. CollectBoxes must be set up before the call that may fail: it
// answers the boxes, which would otherwise block, and keeps their text in m_boxes. The MDI tests
// then count the child windows to see what really opened.
class DocumentFileTest : public FrameworkTest {
protected:
    std::string Bytes(const QString& name) const { return Path(name).toStdString(); }

    static void Create(const std::string& path) {
        // POSIX open takes the path's bytes as they are, where QFile would need the name as text.
        // O_TRUNC leaves the file empty even if it existed.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path;
        close(fd);
    }

    // Answers every message box with OK and keeps its text.
    void CollectBoxes() {
        AnswerModal([this](QWidget* w) {
            // Other modal windows are left unanswered; only message boxes are recorded and closed.
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                m_boxes.push_back(box->text());
                box->button(QMessageBox::Ok)->click();
            }
        });
    }

    QList<QMdiSubWindow*> Children() const {
        // subWindowList gives the windows in the order they were created, which the command-line
        // test below relies on when it compares titles.
        return MainFrame()->m_hWnd->findChild<QMdiArea*>()->subWindowList();
    }

    std::vector<QString> m_boxes;
};

// Qt cannot remove a file whose name is not UTF-8, so the test does.
struct Unlinked {
    std::string path;
    ~Unlinked() { unlink(path.c_str()); }
};

TEST_F(DocumentFileTest, WhatIsNoRegularFileIsRefusedAtOnceWithTheReason) {
    StartMdi();
    // Nothing ever opens the other end of this pipe, so an ordinary blocking open for reading
    // would hang the test. The refusal has to come before that. Reading /dev/zero, likewise, would
    // never reach an end.
    ASSERT_EQ(mkfifo(Bytes("pipe.qlo").c_str(), 0600), 0);
    QDir(m_dir.path()).mkdir("folder.qlo");
    const struct {
        std::string path;
        QString reason;
    } cases[] = {
        {Bytes("pipe.qlo"), "it is a named pipe, not a file"},
        {"/dev/zero", "it is a device, not a file"},
        {Bytes("folder.qlo"), "it is a folder, not a file"},
        {Bytes("missing.qlo"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the size check below counts the boxes of this path alone.
        m_boxes.clear();
        CollectBoxes();
        EXPECT_EQ(m_app->OpenDocumentFile(c.path.c_str()), nullptr) << c.path;
        ASSERT_EQ(m_boxes.size(), 1u) << c.path;
        EXPECT_EQ(m_boxes[0],
                  "Failed to open document.\n" + QString::fromStdString(c.path) + ": " + c.reason);
    }
    EXPECT_TRUE(Children().isEmpty());
}

TEST_F(DocumentFileTest, ANameThatIsNotUtf8OpensAndKeepsItsBytes) {
    StartMdi();
    // The key is set before the settings are loaded, since it decides where they are kept.
    m_app->SetRegistryKey("Key");
    m_app->LoadStdProfileSettings(4);
    // The byte E9 opens a three-byte sequence in UTF-8, and the "." after it cannot continue one,
    // so the name is not valid UTF-8. The "." also ends the hex escape.
    const std::string path = Bytes("") + "/caf\xe9.qlo";
    // Declared before the file is created, so the file is removed even when a failed assertion
    // leaves the test early.
    const Unlinked created{path};
    Create(path);
    CDocument* pDoc = m_app->OpenDocumentFile(path.c_str());
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetPathName().str(), path);
    EXPECT_EQ(pDoc->GetTitle().str(), "caf\xe9.qlo");
    // Opened again by the same bytes, it is the same document.
    EXPECT_EQ(m_app->OpenDocumentFile(path.c_str()), pDoc);
    // The recent-file list keeps the bytes across runs.
    m_app->LoadStdProfileSettings(4);
    // The file was opened twice but is listed once.
    ASSERT_EQ(m_app->m_pRecentFileList->GetCount(), 1);
    EXPECT_EQ((*m_app->m_pRecentFileList)[0].str(), path);
}

TEST_F(DocumentFileTest, ADroppedFileWhoseNameIsNotUtf8Opens) {
    StartMdi();
    MainFrame()->DragAcceptFiles();
    const std::string path = Bytes("") + "/caf\xe9 1.qlo";
    const Unlinked created{path};
    Create(path);
    QMimeData data;
    // The URL is built from percent-encoded bytes, since making it from a QString path would lose
    // the E9. The name "caf\xe9 1.qlo" becomes "caf%E9%201.qlo", while "/" is exempt so that the
    // folders stay separate.
    data.setUrls(
        {QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"))});
    CollectBoxes();
    // The enter event goes before the drop, the order in which Qt delivers them. Both events hold
    // only a pointer to data, which must outlive them.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MainFrame()->m_hWnd, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MainFrame()->m_hWnd, &drop);
    // Compared as a whole list, so a failure prints the text of any box that came up.
    EXPECT_EQ(m_boxes, std::vector<QString>());
    ASSERT_EQ(Children().size(), 1);
    EXPECT_EQ(MainFrame()->GetActiveFrame()->GetActiveDocument()->GetPathName().str(), path);
}

// Qt's file classes would save under the name's text, another name.
TEST_F(DocumentFileTest, SavingUnderANameThatIsNotUtf8IsRefusedWithTheReason) {
    StartSdi();
    const std::string path = Bytes("") + "/caf\xe9.qlo";
    CollectBoxes();
    EXPECT_FALSE(MainFrame()->GetActiveDocument()->DoSave(path.c_str()));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].startsWith("Failed to save document.\n")) << m_boxes[0].toStdString();
    EXPECT_TRUE(m_boxes[0].endsWith(": the name is not UTF-8 text; choose another with Save As"));
    // The pattern would match a file saved under the original bytes or under a converted name, so
    // nothing at all was written.
    EXPECT_EQ(QDir(m_dir.path()).entryList({"caf*"}), QStringList());
}

// A file that cannot be opened is reported; the others open, and the
// program starts.
TEST_F(DocumentFileTest, EveryFileOnTheCommandLineIsOpened) {
    StartMdi();
    Create(Bytes("a.qlo"));
    Create(Bytes("b.qlo"));
    ASSERT_EQ(mkfifo(Bytes("pipe").c_str(), 0600), 0);
    // The pipe stands between the two good files, so b.qlo opens only if the failure does not end
    // the loop over the names.
    CCommandLineInfo info = ParsedLine(*m_app, {Bytes("a.qlo"), Bytes("pipe"), Bytes("b.qlo")});
    CollectBoxes();
    EXPECT_TRUE(m_app->ProcessShellCommand(info));
    QStringList titles;
    for (QMdiSubWindow* child : Children())
        titles << child->windowTitle();
    EXPECT_EQ(titles, QStringList({"a.qlo", "b.qlo"}));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].endsWith("pipe: it is a named pipe, not a file"));
}

TEST_F(DocumentFileTest, WithNothingOpenedStartUpFailsAfterSayingWhy) {
    AfxSetResources(&kSdiResources);
    ASSERT_EQ(mkfifo(Bytes("pipe").c_str(), 0600), 0);
    CCommandLineInfo info = ParsedLine(*m_app, {Bytes("pipe")});
    m_app->AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTestDoc),
                                                 RUNTIME_CLASS(CTestSdiFrame),
                                                 RUNTIME_CLASS(CTestView)));
    CollectBoxes();
    // The only file named is refused, so the result is FALSE; in the test above, two files opened
    // and the same kind of failure left it TRUE.
    EXPECT_FALSE(m_app->ProcessShellCommand(info));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].endsWith("pipe: it is a named pipe, not a file"));
}

} // namespace
