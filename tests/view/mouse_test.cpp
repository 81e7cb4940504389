// Drawing with the left button through the view's real mouse events: one
// shape per gesture, one transaction per gesture unless one is open. Each
// test runs in a process of its own, so the first gesture is transaction 2.
#include "drawing/doc_command_ids.h"
#include "platform/framework/standard_ids.h"
#include "tests/drawing/doc_drawing.h"
#include "tests/shell/started_app.h"
#include "tests/view/view_driver.h"
#include "view/view_command_ids.h"

#include <QWidget>

namespace {

constexpr int32_t kLine = 0;
constexpr int32_t kFreehand = 1;
constexpr int32_t kRectangle = 2;

std::vector<QPoint> Points(std::initializer_list<QPoint> points) {
    return points;
}

uint32_t OnlyShapeId() {
    EXPECT_EQ(ShapeCount(), 1u);
    return RootOf(ActiveDoc())->shapes.begin()->first;
}

int32_t OpenTxn() {
    return TxnOpenNumber(StoreOf(ActiveDoc()));
}

QString UndoText() {
    return EditItem(ID_EDIT_UNDO).text;
}

class Mouse : public ViewTest {};

TEST_F(Mouse, AClickMakesOneShapeAsItsOwnStep) {
    Click({30, 40});
    EXPECT_EQ(ShapePoints(OnlyShapeId()), Points({{30, 40}, {30, 40}}));
    EXPECT_EQ(OpenTxn(), 0);
    EXPECT_EQ(UndoText(), "Undo Txn 2\tCtrl+Z");
    EXPECT_EQ(ActiveView()->m_inputShape, 0u);
    EXPECT_EQ(ActiveView()->m_mouseTxn, 0);
}

TEST_F(Mouse, ADragMovesTheSecondPointAndOnlyHeldMovesFeedIt) {
    Press({10, 10});
    MoveHeld({40, 20});
    MoveFree({70, 70}); // no button: not fed
    EXPECT_EQ(ShapePoints(OnlyShapeId()), Points({{10, 10}, {40, 20}}));
    MoveHeld({60, 30});
    Release({90, 90}); // the release position is not fed
    EXPECT_EQ(ShapePoints(OnlyShapeId()), Points({{10, 10}, {60, 30}}));
    MoveFree({5, 5});
    EXPECT_EQ(ShapePoints(OnlyShapeId()), Points({{10, 10}, {60, 30}}));
}

// A stroke along an L: the straight runs' inner vertices go at release.
void StrokeAlongAnL() {
    Press({0, 0});
    for (int x = 5; x <= 50; x += 5)
        MoveHeld({x, 0});
    for (int y = 5; y <= 50; y += 5)
        MoveHeld({50, y});
}

TEST_F(Mouse, AFreehandStrokeIsSimplifiedAtRelease) {
    PressKey(Qt::Key_S, Qt::ShiftModifier);
    StrokeAlongAnL();
    EXPECT_EQ(PointCount(), 21u);
    Release({50, 50});
    EXPECT_EQ(ShapePoints(OnlyShapeId()), Points({{0, 0}, {50, 0}, {50, 50}}));
    EXPECT_EQ(PointCount(), 3u);
    EXPECT_EQ(RootOf(ActiveDoc())->shapes.begin()->second.kind, kFreehand);
}

// Shift+X with the button held commits the stroke as it stands: later moves
// and the release change nothing, so it stays unsimplified.
TEST_F(Mouse, CommitWhileHeldLeavesTheStrokeUnsimplified) {
    PressKey(Qt::Key_S, Qt::ShiftModifier);
    StrokeAlongAnL();
    PressKey(Qt::Key_X, Qt::ShiftModifier);
    EXPECT_EQ(OpenTxn(), 0);
    MoveHeld({80, 80});
    Release({80, 80});
    EXPECT_EQ(ShapePoints(OnlyShapeId()).size(), 21u);
    EXPECT_EQ(UndoText(), "Undo Txn 2\tCtrl+Z");
}

TEST_F(Mouse, UndoAndRedoOfAGesture) {
    Drag({10, 10}, {50, 60});
    SendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(ShapeCount(), 0u);
    EXPECT_EQ(UndoText(), "Can't Undo");
    EXPECT_EQ(EditItem(ID_EDIT_REDO).text, "Redo Txn 2\tCtrl+Y");
    SendCommand(ID_EDIT_REDO);
    EXPECT_EQ(ShapePoints(OnlyShapeId()), Points({{10, 10}, {50, 60}}));
    EXPECT_EQ(UndoText(), "Undo Txn 2\tCtrl+Z");
}

TEST_F(Mouse, GesturesInsideALongTransactionBecomeOneStep) {
    PressKey(Qt::Key_T, Qt::ShiftModifier);
    const int32_t longTxn = OpenTxn();
    ASSERT_NE(longTxn, 0);
    for (int i = 0; i < 3; ++i) {
        Drag({10 * i, 10}, {10 * i + 30, 40});
        EXPECT_EQ(OpenTxn(), longTxn) << "a gesture ended the long transaction";
        EXPECT_EQ(ActiveView()->m_mouseTxn, 0);
    }
    PressKey(Qt::Key_X, Qt::ShiftModifier);
    EXPECT_EQ(ShapeCount(), 3u);
    EXPECT_EQ(UndoText(), QString("Undo Txn %1\tCtrl+Z").arg(longTxn));
    SendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(ShapeCount(), 0u);
    EXPECT_EQ(UndoText(), "Can't Undo");
}

TEST_F(Mouse, EscapeWhileHeldCancelsTheGesture) {
    Press({10, 10});
    MoveHeld({30, 30});
    PressKey(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(ShapeCount(), 0u);
    MoveHeld({40, 40});
    EXPECT_EQ(ShapeCount(), 0u) << "a move after the cancel fed the shape";
    Release({40, 40});
    EXPECT_EQ(ShapeCount(), 0u);
    EXPECT_EQ(OpenTxn(), 0);
    EXPECT_EQ(UndoText(), "Can't Undo");
}

// The view does not capture the mouse: a release beyond its edge never
// reaches it, and the next press adds to the same transaction.
TEST_F(Mouse, AReleaseOutsideLeavesTheGestureOpen) {
    const QPoint outside(ActiveView()->m_hWnd->width() + 20, 10);
    Press({10, 10});
    MoveHeld({30, 30});
    Release(outside);
    const int32_t gestureTxn = OpenTxn();
    EXPECT_NE(gestureTxn, 0);
    EXPECT_EQ(ActiveView()->m_mouseTxn, gestureTxn);

    PressKey(Qt::Key_S, Qt::ShiftModifier);
    Press({50, 50});
    MoveHeld({50, 60});
    MoveHeld({50, 70});
    EXPECT_EQ(OpenTxn(), gestureTxn);
    Release({50, 70});
    EXPECT_EQ(OpenTxn(), 0);
    EXPECT_EQ(ShapeCount(), 2u);
    // Only the second shape was finished: its straight stroke lost its middle.
    const auto& shapes = RootOf(ActiveDoc())->shapes;
    EXPECT_EQ(ShapePoints(std::prev(shapes.end())->first).size(), 2u);
    EXPECT_EQ(UndoText(), QString("Undo Txn %1\tCtrl+Z").arg(gestureTxn));
    SendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(ShapeCount(), 0u) << "the two shapes were not one step";
}

TEST_F(Mouse, AGestureKeepsTheKindItStartedWith) {
    Press({10, 10});
    PressKey(Qt::Key_R, Qt::ShiftModifier);
    MoveHeld({40, 40});
    Release({40, 40});
    EXPECT_EQ(RootOf(ActiveDoc())->shapes.at(OnlyShapeId()).kind, kLine);
    Click({60, 60});
    EXPECT_EQ(std::prev(RootOf(ActiveDoc())->shapes.end())->second.kind, kRectangle);
}

// Cancelled while held, then a long transaction opened: the next move finds
// the shape gone and makes an empty line shape under its id in the long one.
TEST_F(Mouse, AMoveAfterTheShapeVanishedMakesALineUnderItsId) {
    PressKey(Qt::Key_R, Qt::ShiftModifier);
    Press({10, 10});
    const uint32_t id = OnlyShapeId();
    PressKey(Qt::Key_Escape, Qt::NoModifier);
    PressKey(Qt::Key_T, Qt::ShiftModifier);
    const int32_t longTxn = OpenTxn();
    MoveHeld({70, 20});
    EXPECT_EQ(RootOf(ActiveDoc())->shapes.at(id).kind, kLine);
    EXPECT_EQ(ShapePoints(id), Points({{70, 20}, {70, 20}}));
    Release({70, 20});
    EXPECT_EQ(OpenTxn(), longTxn) << "the release committed the long transaction";
}

} // namespace
