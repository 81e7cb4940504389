// Drawings saved and opened through the File commands of the real program:
// what the user drew with the mouse and the stress buttons comes back with
// the same ids, kinds, points and pixels, and Undo and Redo go through the
// same drawings; damaged files change nothing; a modified drawing asks to be
// saved and keeps a recovery copy. Each test runs in a process of its own.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

#include "drawing/doc_command_ids.h"
#include "drawing/recovery_folder.h"
#include "drawing/stored_drawing.h"
#include "driver/modal_answer.h"
#include "engine/txn_guard.h"
#include "platform/framework/standard_ids.h"
#include "tests/drawing/doc_drawing.h"
#include "tests/drawing/sample_files.h"
#include "tests/shell/program_facts.h"
#include "tests/shell/started_app.h"
#include "tests/view/view_driver.h"
#include "view/view_command_ids.h"

namespace {

// Gives each test its own scratch folder and the means to answer the dialogs that a command opens
// while SendCommand is still running.
class DrawingFiles : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that could not be made.
        ASSERT_TRUE(m_dir.isValid());
    }

    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    // Runs a File command whose file dialog is answered with path; the
    // message boxes that follow are answered with buttons in turn and their
    // texts kept, the last in m_message.
    void FileCommand(UINT nID, const QString& path,
                     std::vector<QMessageBox::StandardButton> buttons = {QMessageBox::Ok}) {
        // Cleared first, so that an empty text afterwards means no message box was answered.
        m_message.clear();
        // The answers are held here, outside the handlers that create them, so that they are still
        // alive when their boxes appear.
        std::vector<std::unique_ptr<ModalAnswer>> then;
        // Arms the answer to box i. With {No, Ok}, expect(0) waits for the first box; when that
        // shows, expect(1) is armed before No is pressed, so the second answer is ready whatever
        // the press sets off. Past the end of buttons nothing more is armed.
        std::function<void(size_t)> expect = [&](size_t i) {
            if (i < buttons.size())
                then.push_back(std::make_unique<ModalAnswer>([&, i](QWidget* next) {
                    expect(i + 1);
                    Answer(next, buttons[i]);
                }));
        };
        ModalAnswer answer([&](QWidget* modal) {
            // The first modal window must be the file dialog. An ASSERT here leaves the handler
            // alone, not the whole test.
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            expect(0);
            // QFileDialog does not put the selected name into its name field while that field has
            // the focus, so the focus is dropped before selectFile.
            if (QWidget* focus = dialog->focusWidget())
                focus->clearFocus();
            dialog->selectFile(path);
            // QFileDialog declares accept protected while QDialog has it public; the call is
            // virtual, so the file dialog's own accept still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        SendCommand(nID);
        // Without this, a command that opened no dialog would go unnoticed.
        ASSERT_GE(answer.seen(), 1);
    }

    // Runs a command that may show a message box, answered with button.
    int CommandAnswered(UINT nID, QMessageBox::StandardButton button) {
        m_message.clear();
        ModalAnswer answer([&](QWidget* modal) { Answer(modal, button); });
        SendCommand(nID);
        // The count lets a caller tell a command that asked nothing, 0, from one whose question
        // was answered, 1.
        return answer.seen();
    }

    void Answer(QWidget* modal, QMessageBox::StandardButton button) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        // The text is taken before the press, which closes the box.
        m_message = box->text();
        // QMessageBox::button gives null for a button the box does not have, so an unexpected
        // question fails here with its text.
        ASSERT_NE(box->button(button), nullptr) << m_message.toStdString();
        box->button(button)->click();
    }

    static DrawingImage Image() { return ReadDrawing(*RootOf(ActiveDoc())); }

    static void Write(const QString& path, const std::vector<uint8_t>& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }

    // Closes the document (QuilloMDI) or starts a new one (Quillo), so that
    // an Open that follows starts from a document other than the saved one.
    static void LeaveDocument() {
        SendCommand(kProgram.multiDocument ? ID_FILE_CLOSE : ID_FILE_NEW);
    }

    // QTemporaryDir deletes the folder and the files in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_message;
};

TEST_F(DrawingFiles, MouseAndStressDrawingsComeBackWithTheirHistory) {
    SendCommand(ID_INSERT_RECTANGLE);
    Drag({20, 20}, {120, 90});
    SendCommand(ID_INSERT_LINE);
    Drag({5, 200}, {150, 30});
    SendCommand(ID_INSERT_SPLINE);
    Press({200, 40});
    for (int i = 1; i < 40; ++i)
        MoveHeld({200 + 3 * i, 40 + (i * i) % 37});
    Release({320, 60});
    // The ellipse and the circle share this transaction, so the history also holds a step with
    // more than one shape.
    SendCommand(ID_TXN_OPEN_LONG);
    SendCommand(ID_INSERT_ELLIPSE);
    Drag({60, 120}, {140, 180});
    SendCommand(ID_INSERT_CIRCLE);
    Drag({250, 150}, {280, 190});
    SendCommand(ID_TXN_COMMIT);
    ClickButton(ID_STRESS_ONE_TXN);
    ClickButton(ID_STRESS_MANY_TXNS);
    // Moves away from the newest step, so that the file is saved with steps on both the undo and
    // the redo list.
    for (int i = 0; i < 300; ++i)
        SendCommand(ID_EDIT_UNDO);

    // The drawings that undoing and then redoing go through.
    std::vector<DrawingImage> undone{Image()};
    // Element k of undone is the drawing after k undos, with the starting one at 0. Five steps
    // left to undo would give six images.
    while (EditItem(ID_EDIT_UNDO).enabled) {
        SendCommand(ID_EDIT_UNDO);
        undone.push_back(Image());
    }
    const size_t steps = undone.size() - 1;
    std::vector<DrawingImage> redone;
    // Redoing starts from the very bottom, so it takes the steps just undone plus the 300 undone
    // before: with five steps, 305. Element k of redone is the drawing after k + 1 redos.
    for (size_t i = 0; i < steps + 300; ++i) {
        SendCommand(ID_EDIT_REDO);
        redone.push_back(Image());
    }
    EXPECT_FALSE(EditItem(ID_EDIT_REDO).enabled);
    // Returns to the position where undone began, so that the saved file, the images and the
    // picture all describe the same point in the history.
    for (int i = 0; i < 300; ++i)
        SendCommand(ID_EDIT_UNDO);
    ASSERT_EQ(Image(), undone.front());
    // Taken before saving, to compare pixels as well as data after the file is opened.
    const QImage picture = ViewPicture();

    const QString path = PathOf("history.qlo");
    FileCommand(ID_FILE_SAVE_AS, path);
    EXPECT_FALSE(ActiveDoc()->IsModified());
    LeaveDocument();
    FileCommand(ID_FILE_OPEN, path);

    EXPECT_EQ(ActiveDoc()->GetTitle(), "history.qlo");
    EXPECT_FALSE(ActiveDoc()->IsModified());
    EXPECT_EQ(Image(), undone.front());
    EXPECT_EQ(ViewPicture(), picture);
    EXPECT_TRUE(StatusTextAfterIdle().startsWith(
        QString("%1 points, %2 shapes : ").arg(PointCount()).arg(ShapeCount())));
    // Starts at 1 because undone[0] was already compared as the drawing just opened. The ASSERTs
    // stop at the first difference, as later steps build on it.
    for (size_t k = 1; k <= steps; ++k) {
        ASSERT_TRUE(EditItem(ID_EDIT_UNDO).enabled) << k;
        SendCommand(ID_EDIT_UNDO);
        ASSERT_EQ(Image(), undone[k]) << "undo " << k;
    }
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), (ItemState{"Can't Undo", false, false}));
    // The undo loop ended at the bottom of the history, which is where redone[0] takes its first
    // step.
    for (size_t k = 0; k < redone.size(); ++k) {
        ASSERT_TRUE(EditItem(ID_EDIT_REDO).enabled) << k;
        SendCommand(ID_EDIT_REDO);
        ASSERT_EQ(Image(), redone[k]) << "redo " << k;
    }
    EXPECT_EQ(EditItem(ID_EDIT_REDO), (ItemState{"Can't Redo", false, false}));
    EXPECT_TRUE(ActiveDoc()->IsModified());
}

// The reason is a piece of text that the refusal must contain, not the whole message.
struct Damage {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
};

std::vector<Damage> DamagedFiles() {
    const std::vector<uint8_t> good = EncodeDrawingFile(HandMadeFile());
    std::vector<Damage> cases;
    auto add = [&](const char* name, auto change, const char* reason) {
        // Each change is made to a fresh copy of the good file, so damages do not add up.
        std::vector<uint8_t> bytes = good;
        change(bytes);
        cases.push_back({name, bytes, reason});
    };
    add(
        "cut short", [](auto& b) { b.resize(b.size() - 3); }, "truncated");
    // Left unsealed, so the checksum is what gives the damage away.
    add(
        "a flipped bit", [](auto& b) { b[50] ^= 1; }, "checksum");
    // Also unsealed, yet the version must be the reason given: a newer file is to be reported as
    // such and not as a corrupt one.
    add(
        "a newer version", [](auto& b) { b[8] = 2; }, "version 2");
    // Reseal follows the change so that the file gets past the checksum and is refused for its
    // content.
    add(
        "a point count past the end", [](auto& b) { b[27] = 0x40, Reseal(b); }, "runs past");
    // Bytes 1, 0, 0, 0 read as 1 with the lowest byte first, which repeats the id of a point the
    // file already has.
    add(
        "a repeated point id", [](auto& b) { b[40] = 1, b[41] = b[42] = b[43] = 0, Reseal(b); },
        "point 1 appears twice");
    cases.push_back({"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "it is not a drawing file"});
    // Built through the encoder, so the file is well formed and only its history contradicts
    // itself. Messages count steps from 1: undo[1] is step 2.
    DrawingFile inconsistent = HandMadeFile();
    inconsistent.undo[1].pointsErased.push_back(7);
    cases.push_back({"a step erasing what is not there", EncodeDrawingFile(inconsistent),
                     "undo step 2 erases point 7, which is not there"});
    return cases;
}

TEST_F(DrawingFiles, DamagedFilesAreRefusedAndChangeNothing) {
    Drag({20, 20}, {60, 60});
    for (const Damage& d : DamagedFiles()) {
        const QString path = PathOf("damaged.qlo");
        // Opening for writing only empties the file first, so nothing of the previous case remains
        // under the shared name.
        Write(path, d.bytes);
        // Taken anew for each case, before the Open, so a failure points at the file that caused
        // it.
        const size_t documents = OpenDocuments().size();
        CQuilloDoc* doc = ActiveDoc();
        const StoreId store = StoreOf(doc);
        const DrawingImage image = Image();
        const CString title = doc->GetTitle();
        const CString pathName = doc->GetPathName();
        const int32_t undo = TxnUndoNumber(store);

        // Quillo first asks to save the drawing it would replace.
        if (kProgram.multiDocument)
            FileCommand(ID_FILE_OPEN, path);
        else
            FileCommand(ID_FILE_OPEN, path, {QMessageBox::No, QMessageBox::Ok});

        EXPECT_TRUE(m_message.startsWith("Failed to open document.\n")) << d.name;
        EXPECT_TRUE(m_message.contains(path)) << d.name << ": " << m_message.toStdString();
        EXPECT_TRUE(m_message.contains(d.reason)) << d.name << ": " << m_message.toStdString();
        EXPECT_EQ(OpenDocuments().size(), documents) << d.name;
        // The same document object and store are required, not just an equal drawing. In Quillo
        // this holds even though the user has answered No to saving.
        EXPECT_EQ(ActiveDoc(), doc) << d.name;
        EXPECT_EQ(StoreOf(doc), store) << d.name;
        EXPECT_EQ(Image(), image) << d.name;
        EXPECT_EQ(doc->GetTitle(), title) << d.name;
        EXPECT_EQ(doc->GetPathName(), pathName) << d.name;
        EXPECT_EQ(TxnUndoNumber(store), undo) << d.name;
        EXPECT_FALSE(RecentFiles().contains(path)) << d.name;
        EXPECT_TRUE(doc->IsModified()) << d.name;
    }
}

// Refused before a name is asked for: Save and Save As of an untitled
// drawing, and Exit answered Yes, show the refusal and no file dialog, and
// the program stays.
TEST_F(DrawingFiles, SaveWaitsForTheOpenTransaction) {
    const QString path = PathOf("open.qlo");
    Drag({10, 10}, {30, 30}); // modified, so that Exit asks
    SendCommand(ID_TXN_OPEN_LONG);
    Drag({20, 20}, {60, 60});
    // A count of 1 means the refusal was the only modal window; a file dialog would fail the cast
    // in Answer.
    for (UINT command : {ID_FILE_SAVE, ID_FILE_SAVE_AS}) {
        EXPECT_EQ(CommandAnswered(command, QMessageBox::Ok), 1) << command;
        EXPECT_TRUE(m_message.contains("Commit or cancel")) << m_message.toStdString();
    }
    m_message.clear();
    // Declared outside the handler because the refusal appears after the question has been
    // answered Yes. It stays null if Exit asks nothing, which the ASSERT below reports.
    std::unique_ptr<ModalAnswer> refusal;
    ModalAnswer ask([&](QWidget* modal) {
        refusal =
            std::make_unique<ModalAnswer>([&](QWidget* next) { Answer(next, QMessageBox::Ok); });
        Answer(modal, QMessageBox::Yes);
    });
    SendCommand(ID_APP_EXIT);
    ASSERT_NE(refusal, nullptr) << "Exit did not ask";
    EXPECT_EQ(refusal->seen(), 1);
    EXPECT_TRUE(m_message.contains("Commit or cancel")) << m_message.toStdString();
    EXPECT_NE(MainFrame(), nullptr) << "the program ended";
    // The refusal must leave the transaction open, neither committed nor cancelled on the user's
    // behalf.
    EXPECT_NE(TxnOpenNumber(StoreOf(ActiveDoc())), 0);

    SendCommand(ID_TXN_COMMIT);
    EXPECT_TRUE(ActiveDoc()->IsModified());
    FileCommand(ID_FILE_SAVE_AS, path);
    // FileCommand had an Ok ready; an empty text shows that no box followed the file dialog.
    EXPECT_TRUE(m_message.isEmpty()) << m_message.toStdString();
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_FALSE(ActiveDoc()->IsModified());
}

TEST_F(DrawingFiles, FailedSaveNamesTheFileAndTheReasonAndStaysModified) {
    Drag({20, 20}, {60, 60});
    // The folder "gone" is never created, so the file cannot be written.
    const QString path = PathOf("gone/drawing.qlo");
    m_message.clear();
    ModalAnswer answer([&](QWidget* modal) { Answer(modal, QMessageBox::Ok); });
    // Calls DoSave directly, which skips the file dialog and lets the test see the returned value.
    RunOrDie([&] { EXPECT_FALSE(ActiveDoc()->DoSave(path.toUtf8().constData())); });
    EXPECT_TRUE(m_message.startsWith("Failed to save document.\n")) << m_message.toStdString();
    EXPECT_TRUE(m_message.contains(path)) << m_message.toStdString();
    // Longer than heading, path and colon together means that a reason follows, without fixing its
    // words.
    EXPECT_GT(m_message.size(), QString("Failed to save document.\n" + path + ": ").size());
    EXPECT_TRUE(ActiveDoc()->IsModified());
}

// Commits, Undo and Redo mark the drawing modified; leaving it asks the
// framework's question, and Cancel keeps everything.
TEST_F(DrawingFiles, ModifiedDrawingAsksBeforeItGoes) {
    EXPECT_FALSE(ActiveDoc()->IsModified());
    const UINT leave = kProgram.multiDocument ? ID_FILE_CLOSE : ID_FILE_NEW;
    EXPECT_EQ(CommandAnswered(leave, QMessageBox::Cancel), 0)
        << "an untouched drawing asks nothing";
    // QuilloMDI has just closed its untouched document and needs another to draw in; Quillo
    // already has a new one.
    if (kProgram.multiDocument)
        SendCommand(ID_FILE_NEW);

    Drag({20, 20}, {60, 60});
    EXPECT_TRUE(ActiveDoc()->IsModified());
    CQuilloDoc* doc = ActiveDoc();
    const size_t documents = OpenDocuments().size();
    ASSERT_EQ(CommandAnswered(leave, QMessageBox::Cancel), 1);
    // An untitled drawing is named by its title; once saved, the question further down names it by
    // its full path.
    EXPECT_EQ(m_message, "Save changes to " + doc->GetTitle().ToQString() + "?");
    EXPECT_EQ(ActiveDoc(), doc);
    EXPECT_EQ(OpenDocuments().size(), documents);
    EXPECT_EQ(ShapeCount(), 1u);

    const QString path = PathOf("asked.qlo");
    FileCommand(ID_FILE_SAVE_AS, path);
    EXPECT_FALSE(doc->IsModified());
    SendCommand(ID_EDIT_UNDO);
    EXPECT_TRUE(doc->IsModified());
    // Saving clears the modified mark, so the next check shows that Redo sets it by itself and
    // does not inherit it from Undo.
    SendCommand(ID_FILE_SAVE);
    SendCommand(ID_EDIT_REDO);
    EXPECT_TRUE(doc->IsModified());

    ASSERT_EQ(CommandAnswered(leave, QMessageBox::No), 1);
    EXPECT_EQ(m_message, "Save changes to " + path + "?");
    // After No, QuilloMDI has one document fewer, while Quillo keeps its one window with an empty,
    // unmodified drawing.
    if (kProgram.multiDocument) {
        EXPECT_EQ(OpenDocuments().size(), documents - 1);
    } else {
        EXPECT_EQ(ShapeCount(), 0u);
        EXPECT_FALSE(ActiveDoc()->IsModified());
    }
}

bool CopyExists(const QString& path) {
    // Waits at most 200 times 50 ms, 10 seconds, and stops as soon as the file is there.
    // QTest::qWait keeps handling events meanwhile.
    for (int i = 0; i < 200 && !QFileInfo::exists(path); ++i)
        QTest::qWait(50);
    return QFileInfo::exists(path);
}

QStringList Copies() {
    return QDir(RecoverySessionFolder()).entryList({"*.qlo"}, QDir::Files);
}

TEST_F(DrawingFiles, ModifiedDrawingKeepsARecoveryCopyUntilSaved) {
    ASSERT_FALSE(RecoverySessionFolder().isEmpty());
    Drag({20, 20}, {60, 60});
    Drag({80, 20}, {90, 60});
    // Two shapes with the second undone give one undo step and one redo step, which the copy must
    // come to hold.
    SendCommand(ID_EDIT_UNDO);
    for (int i = 0; i < 200 && Copies().isEmpty(); ++i)
        QTest::qWait(50);
    ASSERT_EQ(Copies().size(), 1);
    const QString copy = RecoverySessionFolder() + "/" + Copies().front();
    ASSERT_TRUE(CopyExists(copy));
    // The copy is the drawing with its history, written whole.
    DrawingFile drawing;
    // The copy may at first show an earlier state, so it is read again until both lists have one
    // step. Every read must decode, even a read of an earlier state, so a half-written file fails
    // the test.
    for (int i = 0; i < 200; ++i) {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        std::string reason;
        ASSERT_TRUE(DecodeDrawingFile(
            {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())}, &drawing,
            &reason))
            << reason;
        if (drawing.undo.size() == 1 && drawing.redo.size() == 1)
            break;
        QTest::qWait(50);
    }
    EXPECT_EQ(drawing.undo.size(), 1u);
    EXPECT_EQ(drawing.redo.size(), 1u);
    EXPECT_EQ(ImageAfter(drawing, 1), Image());

    FileCommand(ID_FILE_SAVE_AS, PathOf("safe.qlo"));
    // No waiting here: the copy must be gone by the time the save command has returned.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(Copies().isEmpty());
}

// A refused file read nothing into the document: an unmodified drawing
// stays, unmodified.
TEST_F(DrawingFiles, ARefusedFileLeavesAnUnmodifiedDrawingAsItWas) {
    // Saved first, so that Quillo has no reason to ask before the Open and the single Ok answers
    // the refusal in both programs.
    Drag({20, 20}, {60, 60});
    FileCommand(ID_FILE_SAVE_AS, PathOf("kept.qlo"));
    ASSERT_FALSE(ActiveDoc()->IsModified());
    const StoreId store = StoreOf(ActiveDoc());
    const DrawingImage image = Image();
    const QString path = PathOf("damaged.qlo");
    Write(path, DamagedFiles().front().bytes);
    FileCommand(ID_FILE_OPEN, path);
    EXPECT_TRUE(m_message.startsWith("Failed to open document.\n"));
    EXPECT_EQ(StoreOf(ActiveDoc()), store);
    EXPECT_EQ(Image(), image);
    EXPECT_FALSE(ActiveDoc()->IsModified());
}

} // namespace
