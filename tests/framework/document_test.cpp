// Documents: titles, Save and Open through Serialize, SDI reuse of its one
// document, and the recent-file list in the profile.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/document_file.h"
#include "platform/framework/menu.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/standard_ids.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

class DocumentTest : public FrameworkTest {
protected:
    // The cast holds because the fixture's templates make CTestDoc documents.
    CTestDoc* SdiDocument() { return static_cast<CTestDoc*>(MainFrame()->GetActiveDocument()); }
    // The file is closed when the function returns, so the contents are on disk for the next step.
    // A failed assertion leaves just this helper; the calling test goes on.
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    // Runs call with the process's file size limit at 4096 bytes, which fails
    // writes past it as a disk that fills does (EFBIG for ENOSPC).
    template <class Call> static void WithFilesUpTo4K(Call&& call) {
        struct rlimit limit {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const struct rlimit saved = limit;
        // By default SIGXFSZ ends the process when a write passes the limit. While it is ignored,
        // the write fails with EFBIG instead, which is the error the tests look for.
        void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        // Just the soft limit is lowered. An unprivileged process may raise that again up to the
        // hard limit, so the restore below works.
        limit.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        call();
        // The limit goes back before the signal handler, so no write can meet the low limit with
        // the default action in force.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        std::signal(SIGXFSZ, oldHandler);
    }
    // QuilloMDI started with a recent-file list of count entries kept under key.
    void StartMdiWithRecentFiles(const char* key, UINT count) {
        // The key is set before the list is loaded, because the list is read from the profile
        // under that key. An assertion that fails here leaves just this helper, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        AfxSetResources(&kMdiResources);
        char arg0[] = "QuilloMDI";
        char* argv[] = {arg0};
        ASSERT_TRUE(AfxWinInit(1, argv));
        m_app->SetRegistryKey(key);
        m_app->LoadStdProfileSettings(count);
        ASSERT_TRUE(m_app->InitMdi());
    }
};

TEST_F(DocumentTest, SdiDocumentIsUntitledAndTheFrameSaysSo) {
    StartSdi();
    EXPECT_EQ(SdiDocument()->GetTitle(), "Untitled");
    // The frame's title is brought up to date in idle time, so it is read after an idle pass.
    RunIdle();
    EXPECT_EQ(MainFrame()->m_hWnd->windowTitle(), "Untitled - Quillo");
}

TEST_F(DocumentTest, SaveWritesTheFileThroughSerialize) {
    StartSdi();
    CTestDoc* pDoc = SdiDocument();
    const QString path = Path("empty.qlo");
    ASSERT_TRUE(pDoc->DoSave(path.toUtf8().constData()));
    // m_nStores counts the times Serialize stored. With no payload it writes nothing, which gives
    // the file of 0 bytes below.
    EXPECT_EQ(pDoc->m_nStores, 1);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(pDoc->GetTitle(), "empty.qlo");
    // Save again goes to the same file, with what Serialize now writes.
    pDoc->m_payload = "abc";
    // The document has a path by now, so the command saves without a dialog; the three bytes of
    // the payload show that the file was written anew.
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_EQ(pDoc->m_nStores, 2);
    EXPECT_EQ(QFileInfo(path).size(), 3);
}

TEST_F(DocumentTest, SaveAsAsksForTheNameAndAddsTheExtension) {
    StartMdi();
    CTestDoc* pDoc = NewMdiDocument();
    const QString base = Path("drawing");
    // The answer is set up before the command is sent, because the command does not return until
    // the modal dialog is closed.
    AnswerModal([base](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        // The name field ignores a selection while it has the focus.
        if (QWidget* focus = files->focusWidget())
            focus->clearFocus();
        files->selectFile(base);
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(files, "accept");
    });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    // The name was given without an extension; the file and the title both have the one that was
    // added.
    EXPECT_TRUE(QFileInfo::exists(base + ".qlo"));
    EXPECT_EQ(pDoc->GetTitle(), "drawing.qlo");
}

TEST_F(DocumentTest, FailedSaveKeepsTheOldFileAndSaysSo) {
    StartSdi();
    // The folder does not exist, so the file cannot be created.
    const QString path = Path("missing-folder/x.qlo");
    bool boxShown = false;
    AnswerModal([&boxShown](QWidget* box) {
        boxShown = qobject_cast<QMessageBox*>(box) != nullptr;
        static_cast<QDialog*>(box)->reject();
    });
    EXPECT_FALSE(SdiDocument()->DoSave(path.toUtf8().constData()));
    EXPECT_TRUE(boxShown);
    // A failed save must not give the document the name it could not be saved under.
    EXPECT_EQ(SdiDocument()->GetTitle(), "Untitled");
}

// A disk that fills (here the process's file size limit, which fails writes
// the same way): the box gives the system's reason, the old file stays
// whole, the document stays modified.
TEST_F(DocumentTest, SaveThatRunsOutOfRoomSaysWhyAndKeepsTheOldFile) {
    StartSdi();
    CTestDoc* pDoc = SdiDocument();
    const QString path = Path("full.qlo");
    WriteFile(path, "the old drawing");
    pDoc->SetModifiedFlag(TRUE);
    QString message;
    // Both within the buffer a device keeps and beyond it.
    for (size_t size : {size_t(6000), size_t(100000)}) {
        message.clear();
        // Set up again for each size, since each failing save shows a box of its own.
        AnswerModal([&message](QWidget* box) {
            auto* messageBox = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(messageBox, nullptr);
            message = messageBox->text();
            messageBox->button(QMessageBox::Ok)->click();
        });
        // Both sizes exceed the limit of 4096. The 6000 bytes may not fail until a buffer is
        // flushed, while 100000 can already fail during the writes, and both ways must be
        // reported.
        pDoc->m_payload.assign(size, 'x');
        BOOL result = TRUE;
        // The low limit covers the save alone; the old file is read back after it is restored.
        WithFilesUpTo4K([&] { result = pDoc->DoSave(path.toUtf8().constData()); });
        EXPECT_FALSE(result) << size;
        EXPECT_EQ(message, "Failed to save document.\n" + path + ": " + std::strerror(EFBIG))
            << size;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "the old drawing") << size;
        // Were the flag cleared, the document could later be closed without a question and the
        // changes would be lost.
        EXPECT_TRUE(pDoc->IsModified()) << size;
    }
}

// The same for a whole file written at once, as recovery copies and the
// desktop files are: the system's reason, the old file whole; with room,
// every byte.
TEST_F(DocumentTest, AWholeFileThatRunsOutOfRoomSaysWhyAndKeepsTheOldOne) {
    const QString path = Path("copy.qlo");
    WriteFile(path, "the old copy");
    for (size_t size : {size_t(6000), size_t(100000)}) {
        const QByteArray bytes(qsizetype(size), 'x');
        QString reason;
        // The limit is lifted before the checks run, so that it cannot disturb them or the test's
        // own output.
        WithFilesUpTo4K([&] { reason = AfxSaveWholeFile(path, bytes.constData(), bytes.size()); });
        EXPECT_EQ(reason, std::strerror(EFBIG)) << size;
        EXPECT_EQ(ReadFile(path), "the old copy") << size;
    }
    const QByteArray bytes(6000, 'y');
    // An empty reason means success. These 6000 bytes passed the limit in the first pass above, so
    // the limit alone made the difference.
    EXPECT_EQ(AfxSaveWholeFile(path, bytes.constData(), bytes.size()), "");
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(DocumentTest, SdiOpenKeepsTheDocumentObjectAndCallsSerialize) {
    StartSdi();
    CTestDoc* pDoc = SdiDocument();
    CView* pView = MainFrame()->GetActiveView();
    const QString path = Path("drawing.qlo");
    WriteFile(path, "not read");
    // The same pointer comes back: the SDI template loads into its one document, and the view is
    // kept with it.
    ASSERT_EQ(m_app->OpenDocumentFile(path.toUtf8().constData()), pDoc);
    EXPECT_EQ(pDoc->m_nLoads, 1);
    EXPECT_EQ(pDoc->GetTitle(), "drawing.qlo");
    EXPECT_EQ(MainFrame()->GetActiveView(), pView);
    // New reuses it as well, and starts it afresh.
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ(SdiDocument(), pDoc);
    // One came from the start of the program and one from File > New; opening the file did not
    // count as a new document.
    EXPECT_EQ(pDoc->m_nNewDocuments, 2);
    EXPECT_EQ(pDoc->GetTitle(), "Untitled");
}

TEST_F(DocumentTest, MdiOpenMakesANewDocumentThatReadsTheFile) {
    StartMdi();
    const QString path = Path("a.qlo");
    WriteFile(path, "");
    auto* pDoc = static_cast<CTestDoc*>(m_app->OpenDocumentFile(path.toUtf8().constData()));
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->m_nLoads, 1);
    // A document made for a file is loaded and does not go through the new-document step as well.
    EXPECT_EQ(pDoc->m_nNewDocuments, 0);
    EXPECT_EQ(pDoc->GetPathName(), path);
    // The same file again activates the open document.
    NewMdiDocument();
    // Another document is in front now, so the call has to find the open one by its path. The load
    // count stays at 1, which shows that the file was not read again.
    EXPECT_EQ(m_app->OpenDocumentFile(path.toUtf8().constData()), pDoc);
    EXPECT_EQ(pDoc->m_nLoads, 1);
}

TEST_F(DocumentTest, OpeningAMissingFileFailsWithAMessage) {
    StartMdi();
    bool boxShown = false;
    AnswerModal([&boxShown](QWidget* box) {
        boxShown = true;
        static_cast<QDialog*>(box)->reject();
    });
    EXPECT_EQ(m_app->OpenDocumentFile(Path("missing.qlo").toUtf8().constData()), nullptr);
    EXPECT_TRUE(boxShown);
    // No child window may be left for a document that could not be loaded.
    EXPECT_EQ(static_cast<CMDIFrameWnd*>(MainFrame())->MDIGetActive(), nullptr);
    // The document made for it went with its frame.
    POSITION pos = m_app->GetFirstDocTemplatePosition();
    EXPECT_EQ(m_app->GetNextDocTemplate(pos)->GetFirstDocPosition(), nullptr);
}

// A child frame whose creation fails once it has made its view.
class CFailingChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CFailingChildFrame)

public:
    int OnCreate(LPCREATESTRUCT lpcs) override {
        // The base class makes the view first, so the failure comes when frame, view and document
        // are already joined. The -1 tells the framework to abandon the window.
        CMDIChildWnd::OnCreate(lpcs);
        return -1;
    }
};
// Supplies the run-time class through which the template creates the frame; RUNTIME_CLASS in the
// test below refers to it.
IMPLEMENT_DYNCREATE(CFailingChildFrame, CMDIChildWnd)

TEST_F(DocumentTest, ADocumentWhoseFrameFailsIsDiscarded) {
    StartMdi();
    auto* pTemplate =
        new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CTestDoc),
                              RUNTIME_CLASS(CFailingChildFrame), RUNTIME_CLASS(CTestView));
    m_app->AddDocTemplate(pTemplate);
    // A null path asks for a new, empty document, so no file can be the cause of the failure.
    EXPECT_EQ(pTemplate->OpenDocumentFile(nullptr), nullptr);
    // Neither the document nor a sub-window may stay behind when the frame fails.
    EXPECT_EQ(pTemplate->GetFirstDocPosition(), nullptr);
    EXPECT_TRUE(static_cast<CMDIFrameWnd*>(MainFrame())->GetMdiArea()->subWindowList().isEmpty());
}

TEST_F(DocumentTest, AModifiedDocumentAsksBeforeClosing) {
    StartMdi();
    CTestDoc* pDoc = NewMdiDocument();
    // Without the flag the close would ask nothing, and the prepared answer would find no box.
    pDoc->SetModifiedFlag();
    AnswerModal(
        [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click(); });
    // Cancel stops the close, so the child is still active and the second round can answer No,
    // which closes it without saving.
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_NE(static_cast<CMDIFrameWnd*>(MainFrame())->MDIGetActive(), nullptr);
    AnswerModal(
        [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(static_cast<CMDIFrameWnd*>(MainFrame())->MDIGetActive(), nullptr);
}

TEST_F(DocumentTest, RecentFilesAreKeptUnderTheRegistryKey) {
    // The list holds two entries and three files are opened, so one.qlo has to drop out.
    ASSERT_NO_FATAL_FAILURE(StartMdiWithRecentFiles("Local AppWizard-Generated Applications", 2));
    for (const char* name : {"one.qlo", "two.qlo", "three.qlo"}) {
        WriteFile(Path(name), "");
        ASSERT_NE(m_app->OpenDocumentFile(Path(name).toUtf8().constData()), nullptr);
    }
    // The registry key serves as the QSettings organisation and the program's name as the
    // application, so this reads the same store as the framework does.
    QSettings profile("Local AppWizard-Generated Applications", "QuilloMDI");
    EXPECT_EQ(profile.value("Recent File List/File1").toString(), Path("three.qlo"));
    EXPECT_EQ(profile.value("Recent File List/File2").toString(), Path("two.qlo"));
    EXPECT_FALSE(profile.contains("Recent File List/File3"));
    // A new run reads them back.
    m_app->LoadStdProfileSettings(2);
    ASSERT_EQ(m_app->m_pRecentFileList->GetCount(), 2);
    // The list counts from 0 and the profile from 1, so index 1 is File2.
    EXPECT_EQ((*m_app->m_pRecentFileList)[1], Path("two.qlo").toUtf8().constData());
}

TEST_F(DocumentTest, RecentFilesTakeThePlaceholdersPlaceAndOpenTheirFile) {
    ASSERT_NO_FATAL_FAILURE(StartMdiWithRecentFiles("Key", 4));
    QMenu* file = Popup("&File");
    OpenPopup(file);
    EXPECT_EQ(Item(file, ID_FILE_MRU_FILE1)->text(), "Recent File");
    // While the list is empty, the menu keeps its placeholder and greys it.
    EXPECT_FALSE(Item(file, ID_FILE_MRU_FILE1)->isEnabled());
    WriteFile(Path("a.qlo"), "");
    WriteFile(Path("b.qlo"), "");
    m_app->AddToRecentFileList(Path("a.qlo").toUtf8().constData());
    m_app->AddToRecentFileList(Path("b.qlo").toUtf8().constData());
    // The items are brought up to date when the popup opens, so it is opened again after the list
    // has changed.
    OpenPopup(file);
    // The file added last comes first, so b.qlo is 1 and a.qlo is 2. The ampersand makes the digit
    // the item's shortcut key.
    EXPECT_EQ(Item(file, ID_FILE_MRU_FILE1)->text(), "&1 " + Path("b.qlo"));
    ASSERT_NE(Item(file, ID_FILE_MRU_FILE1 + 1), nullptr);
    EXPECT_EQ(Item(file, ID_FILE_MRU_FILE1 + 1)->text(), "&2 " + Path("a.qlo"));
    // The second item is triggered, so a command that ignored the item's position would open b.qlo
    // and fail the title check.
    Item(file, ID_FILE_MRU_FILE1 + 1)->trigger();
    RunIdle();
    CMDIChildWnd* pChild = static_cast<CMDIFrameWnd*>(MainFrame())->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(pChild->GetActiveDocument()->GetTitle(), "a.qlo");
}

// Each opening replaces the items of the one before; the walk over the
// popup's items must not touch the ones that went.
TEST_F(DocumentTest, TheFileMenuOpenedAgainListsEachRecentFileOnce) {
    ASSERT_NO_FATAL_FAILURE(StartMdiWithRecentFiles("Key", 4));
    for (const char* name : {"a.qlo", "b.qlo", "c.qlo"})
        m_app->AddToRecentFileList(Path(name).toUtf8().constData());
    QMenu* file = Popup("&File");
    // Three openings of a three-file list: items left over from an earlier opening would make the
    // list below longer than three.
    for (int opening = 0; opening < 3; ++opening)
        OpenPopup(file);
    QStringList shown;
    for (QAction* action : file->actions()) {
        const UINT nID = AfxActionCommandId(action);
        // Recent-file items are picked out by their command ids, so the popup's other items do not
        // matter here.
        if (nID >= ID_FILE_MRU_FIRST && nID <= ID_FILE_MRU_LAST)
            shown << action->text();
    }
    EXPECT_EQ(shown,
              QStringList({"&1 " + Path("c.qlo"), "&2 " + Path("b.qlo"), "&3 " + Path("a.qlo")}));
}

TEST_F(DocumentTest, FilesDroppedOnTheMainWindowAreOpened) {
    StartMdi();
    // The window takes dropped files once this has been called.
    MainFrame()->DragAcceptFiles();
    WriteFile(Path("dropped.qlo"), "");
    // The events hold a pointer to this object, so it has to outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path("dropped.qlo"))});
    // As in a real drag, the enter event goes first and must be accepted before the drop is sent.
    // sendEvent delivers at once, so the active child can be read right after the drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MainFrame()->m_hWnd, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MainFrame()->m_hWnd, &drop);
    CMDIChildWnd* pChild = static_cast<CMDIFrameWnd*>(MainFrame())->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(pChild->GetActiveDocument()->GetTitle(), "dropped.qlo");
}

// A source told its file was moved may delete it; an opened file is copied.
TEST_F(DocumentTest, ADroppedFileIsTakenAsACopyWhateverTheSourceProposes) {
    StartMdi();
    MainFrame()->DragAcceptFiles();
    WriteFile(Path("dropped.qlo"), "");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path("dropped.qlo"))});
    struct DropCase {
        Qt::DropActions offered;
        bool accepted;
    };
    // Where a copy is among the offered actions, the window takes the file as a copy; where the
    // source offers just a move, it declines.
    for (const DropCase& c :
         {DropCase{Qt::CopyAction | Qt::MoveAction, true}, DropCase{Qt::MoveAction, false}}) {
        SCOPED_TRACE(int(c.offered));
        // Shift makes the source propose a move.
        QDragEnterEvent enter(QPoint(5, 5), c.offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        // Makes sure that the event really proposes a move; otherwise the case would prove nothing
        // about overriding the proposal.
        ASSERT_EQ(enter.proposedAction(), Qt::MoveAction);
        // Each event is marked ignored before it is sent, so an accepted state afterwards must
        // come from the window's handler.
        enter.ignore();
        QApplication::sendEvent(MainFrame()->m_hWnd, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        QDragMoveEvent move(QPoint(6, 6), c.offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        move.ignore();
        QApplication::sendEvent(MainFrame()->m_hWnd, &move);
        EXPECT_EQ(move.isAccepted(), c.accepted);
        QDropEvent drop(QPointF(6, 6), c.offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        drop.ignore();
        QApplication::sendEvent(MainFrame()->m_hWnd, &drop);
        EXPECT_EQ(drop.isAccepted(), c.accepted);
        // The resulting action matters just where the drop was taken. It is what the source acts
        // on, so it must read copy although a move was proposed.
        if (c.accepted) {
            EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
            EXPECT_EQ(move.dropAction(), Qt::CopyAction);
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        }
    }
    EXPECT_TRUE(QFileInfo::exists(Path("dropped.qlo")));
    CMDIChildWnd* pChild = static_cast<CMDIFrameWnd*>(MainFrame())->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(pChild->GetActiveDocument()->GetTitle(), "dropped.qlo");
}

} // namespace
