// Start-up: the plug-in's kinds, the first document made inside the guard,
// and the settings that differ between the programs.
#include "drawing/shape_kind_registry.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"
#include "tests/shell/program_facts.h"
#include "tests/shell/started_app.h"
#include "tests/shell/ui_probe.h"

#include <QDirIterator>
#include <QFile>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(StartUp, RegistersTheFiveKindsBeforeTheFirstDocument) {
    ASSERT_TRUE(StartApp());
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_NE(FindShapeKind(kind), nullptr) << kind;
    EXPECT_EQ(FindShapeKind(5), nullptr);
}

// The first document's store is written while start-up runs; without the
// guard's capture the process would not get here.
TEST(StartUp, FirstDocumentHasAnEmptyDrawingWithNothingToUndo) {
    ASSERT_TRUE(StartApp());
    const StartUpState& seen = StartUpSeen();
    EXPECT_EQ(seen.documents, 1u);
    EXPECT_EQ(seen.documentTitle, kProgram.firstTitle);
    EXPECT_NE(seen.store, 0);
    EXPECT_TRUE(seen.emptyDrawing);
    EXPECT_EQ(seen.undoNumber, 0);
}

TEST(StartUp, MainWindowIsShownWithTheApplicationAndDocumentTitles) {
    ASSERT_TRUE(StartApp());
    EXPECT_TRUE(MainWindow()->isVisible());
    EXPECT_EQ(StartUpSeen().windowTitle, kProgram.mainTitle);
    EXPECT_EQ(QString(AfxGetAppName()), kProgram.appName);
}

// QuilloMDI makes its first document's frame before its main window shows;
// the view still opens with room to draw in.
TEST(StartUp, FirstDocumentsViewTakesALargePartOfTheMainWindow) {
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWindow()));
    WaitIdle();
    const QWidget* view = MainFrame()->GetActiveFrame()->GetActiveView()->m_hWnd;
    const QSize client = MainWindow()->centralWidget()->size();
    EXPECT_TRUE(view->isVisible());
    EXPECT_GE(view->width(), client.width() / 2);
    EXPECT_GE(view->height(), client.height() / 2);
}

// Only QuilloMDI tells the desktop about its document type and takes
// dropped files.
TEST(StartUp, RegistersTheFileTypeOnlyInTheMultiDocumentProgram) {
    ASSERT_TRUE(StartApp());
    bool mentioned = false;
    QDirIterator files(qEnvironmentVariable("XDG_DATA_HOME"), QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        file.open(QIODevice::ReadOnly);
        const QByteArray text = file.readAll();
        mentioned |= text.contains("QuilloMDI.Document") || text.contains(".qlo");
    }
    EXPECT_EQ(mentioned, kProgram.registersFileType);
    EXPECT_EQ(MainWindow()->acceptDrops(), kProgram.registersFileType);
}

} // namespace
