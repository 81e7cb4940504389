// Documents on disk: saved as drawing files, empty files opened as nothing,
// others refused, remembered in the profile under the program's registry key.
#include "drawing/drawing_file.h"
#include "drawing/quillo_doc.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/profile.h"
#include "platform/framework/standard_ids.h"
#include "tests/drawing/doc_drawing.h"
#include "driver/modal_answer.h"
#include "tests/shell/program_facts.h"
#include "tests/shell/started_app.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(m_dir.isValid());
    }

    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    // Runs a File command whose file dialog the user answers with path;
    // then() runs just before the dialog closes.
    static int AnswerFileDialog(
        UINT nID, const QString& path, const std::function<void()>& then = [] {}) {
        ModalAnswer answer([path, &then](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // The name field ignores a selection while it has the focus.
            if (QWidget* focus = dialog->focusWidget())
                focus->clearFocus();
            dialog->selectFile(path);
            then();
            static_cast<QDialog*>(dialog)->accept();
        });
        SendCommand(nID);
        return answer.seen();
    }

    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Decodes the whole content instead of looking at the name, so a file with the right extension
    // and other bytes gives false, as does one that cannot be opened.
    static bool IsDrawingFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        DrawingFile drawing;
        std::string reason;
        return DecodeDrawingFile({reinterpret_cast<const uint8_t*>(bytes.constData()),
                                  static_cast<size_t>(bytes.size())},
                                 &drawing, &reason);
    }

    static CQuilloDoc* ActiveDocument() {
        CFrameWnd* frame = MainFrame()->GetActiveFrame();
        return dynamic_cast<CQuilloDoc*>(frame->GetActiveDocument());
    }

    QTemporaryDir m_dir;
};

TEST_F(Files, SaveAsWritesTheDrawingAndRemembersIt) {
    const QString path = PathOf("drawing.qlo");
    ASSERT_EQ(AnswerFileDialog(ID_FILE_SAVE_AS, path), 1);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFile(path).open(QIODevice::ReadOnly));
    EXPECT_TRUE(IsDrawingFile(path));
    ASSERT_FALSE(RecentFiles().isEmpty());
    // Canonical paths make the comparison independent of how the path is written, for instance
    // when the temporary folder is reached through a symbolic link.
    EXPECT_EQ(QFileInfo(RecentFiles().front()).canonicalFilePath(),
              QFileInfo(path).canonicalFilePath());

    // Save again rewrites it, whatever it held, without asking.
    WriteFile(path, "left over");
    // The file now holds other bytes, so it can only decode again if this command really writes
    // it.
    SendCommand(ID_FILE_SAVE);
    EXPECT_TRUE(IsDrawingFile(path));
}

// QuilloMDI names its file type; Quillo declares none.
TEST_F(Files, SaveAsOffersTheProgramsFileType) {
    QStringList filters;
    ModalAnswer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The filters are copied out while the dialog is alive; rejecting it then leaves the disk
        // and the document's name alone.
        filters = dialog->nameFilters();
        dialog->reject();
    });
    SendCommand(ID_FILE_SAVE_AS);
    ASSERT_EQ(answer.seen(), 1);
    if (kProgram.fileFilter.isEmpty())
        EXPECT_TRUE(filters.filter(".qlo").isEmpty()) << filters.join("|").toStdString();
    else
        EXPECT_TRUE(filters.contains(kProgram.fileFilter)) << filters.join("|").toStdString();
}

// An untitled drawing is proposed under its title, with the file type's
// extension where the program has one.
TEST_F(Files, SaveAsProposesTheDocumentsNameWithTheFileTypesExtension) {
    // A new document has no path yet. Without this the dialog could propose the name of a file
    // saved by an earlier test.
    SendCommand(ID_FILE_NEW);
    const QString title = ActiveDoc()->GetTitle().ToQString();
    QString proposed;
    ModalAnswer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Asking for value(0) gives an empty string when nothing is proposed, so the comparison
        // below fails cleanly instead of reading past the list.
        proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        dialog->reject();
    });
    SendCommand(ID_FILE_SAVE_AS);
    ASSERT_EQ(answer.seen(), 1);
    // A document titled Quillo2 has to be proposed as Quillo2.qlo in QuilloMDI, and as plain
    // Quillo2 where the extension is empty.
    EXPECT_EQ(proposed.toStdString(), (title + kProgram.fileExtension).toStdString());
    if (kProgram.multiDocument)
        SendCommand(ID_FILE_CLOSE);
}

TEST_F(Files, ProfileLivesUnderTheRegistryKeyAndApplicationName) {
    ASSERT_EQ(AnswerFileDialog(ID_FILE_SAVE_AS, PathOf("keyed.qlo")), 1);
    const QString where = AfxOpenProfile()->fileName();
    EXPECT_TRUE(where.contains(kProgram.registryKey)) << where.toStdString();
    EXPECT_TRUE(QFileInfo(where).fileName().startsWith(kProgram.appName)) << where.toStdString();
}

TEST_F(Files, RecentFileListKeepsTheProgramsNumberOfEntriesNewestFirst) {
    QStringList saved;
    // Saves two files more than the list holds. With a limit of 6, r0 to r7 are saved and r7 down
    // to r2 must remain; saved is filled from the front, so its index 0 is the newest too.
    for (int i = 0; i < kProgram.recentFiles + 2; ++i) {
        saved.prepend(PathOf(QString("r%1.qlo").arg(i)));
        ASSERT_EQ(AnswerFileDialog(ID_FILE_SAVE_AS, saved.front()), 1);
    }
    const QStringList recent = RecentFiles();
    ASSERT_EQ(recent.size(), kProgram.recentFiles);
    for (int i = 0; i < recent.size(); ++i)
        EXPECT_EQ(QFileInfo(recent[i]).fileName(), QFileInfo(saved[i]).fileName());
}

// An empty file is what the programs once saved: it opens as nothing. A file
// of other content is refused, and Save can never write over it.
TEST_F(Files, OpenLoadsNothingFromAnEmptyFileAndRefusesAForeignOne) {
    const QString empty = PathOf("empty.qlo"), foreign = PathOf("foreign.qlo");
    WriteFile(empty, "");
    WriteFile(foreign, "not a drawing at all");
    CQuilloDoc* before = ActiveDoc();
    const StoreId storeBefore = StoreOf(before);
    DrawingRoot* rootBefore = RootOf(before);
    const CString titleBefore = before->GetTitle(), pathBefore = before->GetPathName();
    const size_t documentsBefore = OpenDocuments().size();

    QString message;
    std::unique_ptr<ModalAnswer> box;
    auto watchBoxes = [&] {
        box = std::make_unique<ModalAnswer>([&](QWidget* modal) {
            auto* messageBox = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(messageBox, nullptr);
            message = messageBox->text();
            messageBox->button(QMessageBox::Ok)->click();
        });
    };
    ASSERT_EQ(AnswerFileDialog(ID_FILE_OPEN, foreign, watchBoxes), 2); // the dialog, the box
    EXPECT_EQ(message, "Failed to open document.\n" + foreign + ": it is not a drawing file");
    EXPECT_EQ(OpenDocuments().size(), documentsBefore);
    EXPECT_EQ(ActiveDoc(), before);
    EXPECT_EQ(before->GetTitle(), titleBefore);
    EXPECT_EQ(before->GetPathName(), pathBefore);
    EXPECT_EQ(StoreOf(before), storeBefore);
    EXPECT_FALSE(RecentFiles().contains(foreign));
    EXPECT_EQ(QFileInfo(foreign).size(), 20);

    ASSERT_EQ(AnswerFileDialog(ID_FILE_OPEN, empty, watchBoxes), 1);
    EXPECT_EQ(box->seen(), 0) << "opening the empty file said " << message.toStdString();
    CQuilloDoc* opened = ActiveDoc();
    EXPECT_EQ(opened->GetTitle(), "empty.qlo");
    if (kProgram.multiDocument) {
        // A new document object that has no drawing; the first one is untouched.
        EXPECT_EQ(OpenDocuments().size(), documentsBefore + 1);
        EXPECT_NE(opened, before);
        EXPECT_EQ(StoreOf(opened), 0);
        EXPECT_EQ(RootOf(opened), nullptr);
        EXPECT_EQ(StoreOf(before), storeBefore);
        SendCommand(ID_FILE_CLOSE);
    } else {
        // The one document keeps its drawing, store and history.
        EXPECT_EQ(opened, before);
        EXPECT_EQ(StoreOf(opened), storeBefore);
        EXPECT_EQ(RootOf(opened), rootBefore);
    }
}

// The recent-file command is disabled while the list is empty, so it does
// not run; once a file is listed it opens it.
TEST_F(Files, RecentFileCommandRunsOnlyWhenAFileIsListed) {
    if (RecentFiles().isEmpty()) {
        const StoreId store = StoreOf(ActiveDoc());
        const size_t documents = OpenDocuments().size();
        SendCommand(ID_FILE_MRU_FILE1);
        EXPECT_EQ(OpenDocuments().size(), documents);
        EXPECT_EQ(StoreOf(ActiveDoc()), store);
    }
    const QString path = PathOf("listed.qlo");
    WriteFile(path, "");
    ASSERT_EQ(AnswerFileDialog(ID_FILE_OPEN, path), 1);
    SendCommand(kProgram.multiDocument ? ID_FILE_CLOSE : ID_FILE_NEW);
    ASSERT_NE(ActiveDoc()->GetTitle(), "listed.qlo");

    SendCommand(ID_FILE_MRU_FILE1);
    EXPECT_EQ(ActiveDoc()->GetTitle(), "listed.qlo");
    if (kProgram.multiDocument)
        SendCommand(ID_FILE_CLOSE);
}

} // namespace
