// The History panel of the real program: its rows are the active drawing's
// steps after the stress commands, an Undo and a file opened with its
// history; a click on a row leaves the drawing, the status text and the Edit
// menu as that many Undo or Redo commands do; nothing moves while a
// transaction is open. Each test runs in a process of its own, right after
// start-up, so the first step is transaction 2.
#include <QDir>
#include <QFile>
#include <QListView>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <set>

#include "drawing/stored_drawing.h"
#include "engine/txn_guard.h"
#include "platform/framework/mdi.h"
#include "platform/framework/standard_ids.h"
#include "shell/resource_ids.h"
#include "tests/drawing/doc_drawing.h"
#include "tests/shell/program_facts.h"
#include "tests/shell/started_app.h"
#include "tests/view/view_driver.h"
#include "view/history_model.h"
#include "view/history_panel.h"
#include "view/view_command_ids.h"

namespace {

// Drives the running program with buttons, keys, commands and clicks, then compares the History
// panel with the drawing and its journal. The fixture makes the panel visible, Rows() copies the
// model into plain values, and ClickRow() goes through the real list widget, so both the model and
// the click path are covered. Row 0 is the base the drawing started from and row r its r-th step,
// so the current row's number is also the number of steps applied. Rows() returns a snapshot,
// which has to be taken again after a change.
struct Row {
    QString text;
    bool current;
    bool greyed;
    bool selectable;
};

class HistoryPanelTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        if (!Panel()->isVisible())
            SendCommand(ID_VIEW_HISTORY);
        WaitIdle();
        ASSERT_TRUE(Panel()->isVisible());
    }

    static HistoryPanel* Panel() {
        // The dock is found by object name as a QDockWidget and the cast is unchecked, so the
        // widget of that name has to be a HistoryPanel.
        return static_cast<HistoryPanel*>(
            MainWindow()->findChild<QDockWidget*>(QStringLiteral("HistoryPanel")));
    }
    static HistoryModel* Model() { return Panel()->Model(); }

    static std::vector<Row> Rows() {
        std::vector<Row> rows;
        const HistoryModel* model = Model();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r);
            // Filled by position, so the order has to match Row's fields. A row counts as greyed
            // when the model supplies a foreground at all, whatever its colour.
            rows.push_back({index.data().toString(), r == model->CurrentRow(),
                            index.data(Qt::ForegroundRole).isValid(),
                            bool(model->flags(index) & Qt::ItemIsSelectable)});
        }
        return rows;
    }

    // A click on the row, as the user gives it, under the program's guard.
    static void ClickRow(int row) {
        QListView* list = Panel()->List();
        const QModelIndex index = Model()->index(row);
        // Scrolling comes first because visualRect() is relative to the viewport: the centre of a
        // row scrolled out of view lies outside it, and the click would miss.
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        RunOrDie([&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at); });
    }
};

// "N pages, SIZE" as the panel writes a step's cost.
const QRegularExpression kCost(R"(^[1-9]\d* pages?, (\d+ bytes?|\d+\.\d (KB|MB))$)");

// What follows "Txn N: " in each step's row: the numbers change when a file
// is opened again, what the steps did does not.
std::vector<QString> WhatTheStepsDid(const std::vector<Row>& rows) {
    std::vector<QString> did;
    // Starts at 1 because the base row has no step and its text differs between a new and an
    // opened drawing. section() keeps everything after the first separator, so "Txn 1002: 1000
    // shapes: 3 lines" gives "1000 shapes: 3 lines".
    for (size_t r = 1; r < rows.size(); ++r)
        did.push_back(rows[r].text.section(": ", 1));
    return did;
}

TEST_F(HistoryPanelTest, RowsAreTheStepsAfterStressCommandsUndoAndOpen) {
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].text, "New drawing");
    EXPECT_TRUE(Rows()[0].current);

    ClickButton(ID_STRESS_MANY_TXNS);
    WaitIdle();
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 1001u);
    // The generator's first shapes: two ellipses, then a freehand stroke.
    EXPECT_EQ(rows[1].text, "Txn 2: 1 ellipse");
    EXPECT_EQ(rows[2].text, "Txn 3: 1 ellipse");
    EXPECT_EQ(rows[3].text, "Txn 4: 1 freehand");
    // Numbering starts at transaction 2, so row r holds Txn r + 1: row 1 is Txn 2 and row 1000 is
    // Txn 1001.
    for (int r = 1; r <= 1000; ++r) {
        EXPECT_TRUE(rows[r].text.startsWith(QString("Txn %1: 1 ").arg(r + 1))) << r;
        const QString cost = Model()->index(r).data(HistoryModel::CostRole).toString();
        EXPECT_TRUE(kCost.match(cost).hasMatch()) << r << " " << cost.toStdString();
        EXPECT_EQ(rows[r].current, r == 1000) << r;
        EXPECT_FALSE(rows[r].greyed) << r;
    }

    // The ids present before the second command tell its shapes apart from the thousand already
    // drawn.
    std::set<uint32_t> before;
    for (const auto& [id, shape] : RootOf(ActiveDoc())->shapes)
        before.insert(id);
    ClickButton(ID_STRESS_ONE_TXN);
    WaitIdle();
    // Counts the new shapes by kind: an id already in the set adds 0, a new one adds 1. The kind
    // is used directly as the index, so it has to lie in 0 to 4, in the order the row's text lists
    // them.
    int kinds[5] = {};
    for (const auto& [id, shape] : RootOf(ActiveDoc())->shapes)
        kinds[shape.kind] += !before.count(id);
    rows = Rows();
    ASSERT_EQ(rows.size(), 1002u);
    EXPECT_EQ(rows[1001].text,
              QString("Txn 1002: 1000 shapes: %1 lines, %2 freehand, %3 rectangles, %4 circles, "
                      "%5 ellipses")
                  .arg(kinds[0])
                  .arg(kinds[1])
                  .arg(kinds[2])
                  .arg(kinds[3])
                  .arg(kinds[4]));
    EXPECT_TRUE(rows[1001].current);

    // Undo moves the current mark from row 1001 to 1000 but keeps the undone row, greyed, because
    // it can still be redone.
    SendCommand(ID_EDIT_UNDO);
    WaitIdle();
    rows = Rows();
    ASSERT_EQ(rows.size(), 1002u);
    EXPECT_TRUE(rows[1000].current);
    EXPECT_FALSE(rows[1000].greyed);
    EXPECT_TRUE(rows[1001].greyed);
    EXPECT_FALSE(rows[1001].current);

    // Saved and opened again: the same steps under new numbers, the same
    // position, the file's name as the base.
    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.qlo"), copy = dir.filePath("copy.qlo");
    RunOrDie([&] { ASSERT_TRUE(ActiveDoc()->DoSave(saved.toUtf8().constData())); });
    ASSERT_TRUE(QFile::copy(saved, copy));
    RunOrDie([&] { theApp.OpenDocumentFile(CString::FromQString(copy)); });
    WaitIdle();
    const std::vector<Row> opened = Rows();
    ASSERT_EQ(opened.size(), rows.size());
    EXPECT_EQ(opened[0].text, "Opened copy.qlo");
    EXPECT_EQ(WhatTheStepsDid(opened), WhatTheStepsDid(rows));
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(opened[r].current, rows[r].current) << r;
        EXPECT_EQ(opened[r].greyed, rows[r].greyed) << r;
    }
    // The base plus the steps on both sides of the current position: 1 + 1000 to undo + 1 to redo
    // = 1002.
    EXPECT_EQ(Model()->rowCount(), 1 + int(ActiveDoc()->Session()->Journal().UndoSteps() +
                                           ActiveDoc()->Session()->Journal().RedoSteps()));
}

// Everything a user sees of the drawing's state.
struct Seen {
    DrawingImage drawing;
    QImage picture;
    QString status;
    ItemState undo;
    ItemState redo;
};

// Reads whichever document is active and dereferences its root, so that document must hold a
// drawing, and two snapshots are comparable only if the same document was active for both.
Seen Look() {
    Seen seen;
    seen.drawing = ReadDrawing(*RootOf(ActiveDoc()));
    seen.status = StatusTextAfterIdle();
    seen.picture = ViewPicture();
    seen.undo = EditItem(ID_EDIT_UNDO);
    seen.redo = EditItem(ID_EDIT_REDO);
    return seen;
}

void Commands(UINT nID, int count) {
    for (int k = 0; k < count; ++k)
        SendCommand(nID);
}

TEST_F(HistoryPanelTest, ClickOnARowLeavesWhatThatManyUndoOrRedoCommandsLeave) {
    ClickButton(ID_STRESS_MANY_TXNS);
    WaitIdle();
    // The order matters, since each case starts where the previous click left the drawing: from
    // 1000 the moves are -10, +5, -995, +1000 and -1.
    const struct {
        const char* name;
        int row;
    } cases[] = {{"ten back", 990},
                 {"five forward", 995},
                 {"to the base", 0},
                 {"to the newest", 1000},
                 {"one back", 999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int from = Model()->CurrentRow();
        const int steps = c.row - from;
        const UINT there = steps < 0 ? ID_EDIT_UNDO : ID_EDIT_REDO;
        const UINT back = steps < 0 ? ID_EDIT_REDO : ID_EDIT_UNDO;
        // The commands go first to record the expected state, then the opposite ones return to the
        // starting row, so the click has to cover the same distance by itself.
        Commands(there, std::abs(steps));
        const Seen expected = Look();
        Commands(back, std::abs(steps));
        ASSERT_EQ(Model()->CurrentRow(), from);

        ClickRow(c.row);
        EXPECT_EQ(Model()->CurrentRow(), c.row);
        const Seen seen = Look();
        EXPECT_EQ(seen.drawing, expected.drawing);
        EXPECT_EQ(seen.picture, expected.picture);
        EXPECT_EQ(seen.status, expected.status);
        EXPECT_EQ(seen.undo, expected.undo);
        EXPECT_EQ(seen.redo, expected.redo);
        EXPECT_TRUE(Panel()->List()->selectionModel()->isSelected(Model()->index(c.row)));
    }
}

TEST_F(HistoryPanelTest, NothingMovesWhileATransactionIsOpen) {
    ClickButton(ID_STRESS_MANY_TXNS);
    PressKey(Qt::Key_T, Qt::ShiftModifier);
    // Read from the session instead of assumed, since the row's text and the later check that the
    // transaction survived both need it.
    const int32_t open = ActiveDoc()->Session()->OpenNumber();
    WaitIdle();
    ASSERT_EQ(Rows().size(), 1002u);
    EXPECT_EQ(Rows()[1001].text, QString("Txn %1 (open): no change").arg(open));
    Drag({20, 20}, {60, 50});
    WaitIdle();
    EXPECT_EQ(Rows()[1001].text, QString("Txn %1 (open): 1 line").arg(open));

    // Taken after the drag, so it includes the line of the open transaction; a click that undid or
    // cancelled anything would show up as a difference.
    const DrawingImage drawing = ReadDrawing(*RootOf(ActiveDoc()));
    ClickRow(500);
    ClickRow(1001);
    EXPECT_EQ(ReadDrawing(*RootOf(ActiveDoc())), drawing);
    EXPECT_EQ(ActiveDoc()->Session()->OpenNumber(), open);
    for (const Row& row : Rows())
        EXPECT_FALSE(row.selectable) << row.text.toStdString();
    // The current mark stays on the newest committed step, not on the open transaction's row 1001.
    // Escape then cancels that transaction, which removes its row and makes the steps selectable
    // again.
    EXPECT_TRUE(Rows()[1000].current);

    PressKey(Qt::Key_Escape, Qt::NoModifier);
    WaitIdle();
    ASSERT_EQ(Rows().size(), 1001u);
    EXPECT_TRUE(Rows()[1000].selectable);
}

TEST_F(HistoryPanelTest, FollowsTheActiveDocument) {
    if (!kProgram.multiDocument)
        GTEST_SKIP() << "one document at a time";
    CQuilloDoc* first = ActiveDoc();
    Drag({10, 10}, {50, 50});
    SendCommand(ID_FILE_NEW);
    WaitIdle();
    ASSERT_NE(ActiveDoc(), first);
    ASSERT_EQ(Rows().size(), 1u);
    ClickButton(ID_STRESS_ONE_TXN);
    WaitIdle();
    EXPECT_EQ(Rows().size(), 2u);

    // Activation works on frames, so the first document's window is reached through its first
    // view's parent frame.
    POSITION pos = first->GetFirstViewPosition();
    CFrameWnd* firstFrame = first->GetNextView(pos)->GetParentFrame();
    static_cast<CMDIFrameWnd*>(MainFrame())->MDIActivate(firstFrame);
    WaitIdle();
    ASSERT_EQ(ActiveDoc(), first);
    // Both documents have two rows by now, so the count alone cannot tell them apart; the text "1
    // line" shows that the panel switched back.
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[1].text, "Txn 2: 1 line");
    // The click goes to the document shown.
    ClickRow(0);
    EXPECT_EQ(RootOf(first)->shapes.size(), 0u);
}

} // namespace
