// A document opened from a file holds no drawing: it shows nothing, takes no
// gestures or stress, and offers no transaction command.
#include "drawing/doc_command_ids.h"
#include "platform/framework/app.h"
#include "platform/framework/standard_ids.h"
#include "tests/drawing/doc_drawing.h"
#include "tests/shell/started_app.h"
#include "tests/shell/ui_probe.h"
#include "tests/view/view_driver.h"
#include "view/view_command_ids.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// Opens a zero-byte file beside the start-up document and checks that the resulting document,
// whose root is null, ignores drawing input and disables the transaction commands. SetUp() keeps
// the start-up document in m_first, so tests can also check that input meant for the opened
// document did not land there.
class InertDocument : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_first = ActiveDoc();
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath("opened.qlo");
        QFile file(path);
        // Opening for writing creates the file; closing it with nothing written leaves it empty.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        RunOrDie([&] { theApp.OpenDocumentFile(CString::FromQString(path)); });
        QApplication::processEvents();
        ASSERT_NE(ActiveDoc(), m_first);
        ASSERT_EQ(RootOf(ActiveDoc()), nullptr);
    }

    CQuilloDoc* m_first = nullptr;
    QTemporaryDir m_dir;
};

TEST_F(InertDocument, GesturesAndStressChangeNothing) {
    PressKey(Qt::Key_R, Qt::ShiftModifier);
    Drag({10, 10}, {80, 80});
    ClickButton(ID_STRESS_MANY_TXNS);
    ClickButton(ID_STRESS_ONE_TXN);
    EXPECT_TRUE(AllWhite(ViewPicture()));
    EXPECT_EQ(RootOf(ActiveDoc()), nullptr);
    EXPECT_EQ(StoreOf(ActiveDoc()), 0u);
    EXPECT_EQ(RootOf(m_first)->shapes.size(), 0u) << "the gesture reached the other drawing";
}

TEST_F(InertDocument, ReportsAnEmptyStatusText) {
    EXPECT_EQ(StatusTextAfterIdle(), "0 points, 0 shapes : 0 bytes free in 0 chunks");
}

// The insertion kind can change without a drawing, so this key still has an effect here.
TEST_F(InertDocument, InsertionOnlyMovesTheCheckMark) {
    PressKey(Qt::Key_E, Qt::ShiftModifier);
    EXPECT_TRUE(MenuItem("&Insert", ID_INSERT_ELLIPSE).checked);
    EXPECT_FALSE(MenuItem("&Insert", ID_INSERT_LINE).checked);
}

TEST_F(InertDocument, OffersNoTransactionCommand) {
    for (UINT id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_TXN_OPEN_LONG, ID_TXN_COMMIT, ID_TXN_CANCEL}) {
        EXPECT_FALSE(EditItem(id).enabled) << id;
    }
    // Toolbar buttons are read after idle processing, where their state is refreshed; the menu
    // items above are queried directly.
    WaitIdle();
    for (UINT id : {ID_TXN_OPEN_LONG, ID_TXN_COMMIT, ID_TXN_CANCEL}) {
        EXPECT_FALSE(ToolbarAction(id)->isEnabled()) << id;
    }
    PressKey(Qt::Key_T, Qt::ShiftModifier); // disabled: does not run
    // 0 means no transaction is open, so the key did not start one in the start-up document
    // either.
    EXPECT_EQ(TxnOpenNumber(StoreOf(m_first)), 0);
}

} // namespace
