// The document's transaction commands as the Edit menu, the keys and the
// toolbar offer them. Each test runs in a process of its own, so the first
// document's first insertion is transaction 2 (1 made the drawing's root).
#include "drawing/doc_command_ids.h"
#include "platform/framework/standard_ids.h"
#include "tests/drawing/doc_drawing.h"
#include "tests/shell/started_app.h"
#include "tests/shell/ui_probe.h"
#include "tests/view/view_driver.h"

#include <QAction>

#include <functional>

namespace {

// Expected both when the list is empty and while a transaction is open; the disabled text names no
// number and no key.
const ItemState kCantUndo{"Can't Undo", false, false};
const ItemState kCantRedo{"Can't Redo", false, false};

// The number is that of the transaction the command would act on, so UndoItem(2) expects "Undo Txn
// 2", a tab and the key.
ItemState UndoItem(int number) {
    return {QString("Undo Txn %1\tCtrl+Z").arg(number), true, false};
}
ItemState RedoItem(int number) {
    return {QString("Redo Txn %1\tCtrl+Y").arg(number), true, false};
}

// A state that arrange brings about from a new drawing, and what the commands must show in it.
// Commit and Cancel share one flag because both need an open transaction.
struct Availability {
    const char* name;
    std::function<void()> arrange;
    ItemState undo;
    ItemState redo;
    bool openLong;
    bool commitCancel;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const Availability& a, std::ostream* out) {
    *out << a.name;
}

class DocCommandAvailability : public ViewTest,
                               public ::testing::WithParamInterface<Availability> {};

TEST_P(DocCommandAvailability, MenuAndButtonsFollowTheStore) {
    GetParam().arrange();
    // The menu items are compared first, and the toolbar buttons only after the program has gone
    // idle.
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), GetParam().undo);
    EXPECT_EQ(EditItem(ID_EDIT_REDO), GetParam().redo);
    EXPECT_EQ(EditItem(ID_TXN_OPEN_LONG).enabled, GetParam().openLong);
    EXPECT_EQ(EditItem(ID_TXN_COMMIT).enabled, GetParam().commitCancel);
    EXPECT_EQ(EditItem(ID_TXN_CANCEL).enabled, GetParam().commitCancel);
    // The toolbar's three transaction buttons agree with the menu.
    WaitIdle();
    EXPECT_EQ(ToolbarAction(ID_TXN_OPEN_LONG)->isEnabled(), GetParam().openLong);
    EXPECT_EQ(ToolbarAction(ID_TXN_COMMIT)->isEnabled(), GetParam().commitCancel);
    EXPECT_EQ(ToolbarAction(ID_TXN_CANCEL)->isEnabled(), GetParam().commitCancel);
}

// The lambda at the end makes each name part of its test's name, so names must be unique and hold
// no spaces or punctuation. A new drawing expects no Undo although transaction 1 has made its
// root.
INSTANTIATE_TEST_SUITE_P(
    States, DocCommandAvailability,
    ::testing::Values(Availability{"NewDrawing", [] {}, kCantUndo, kCantRedo, true, false},
                      Availability{"OneStep",
                                   [] {
                                       Click({10, 10});
                                   },
                                   UndoItem(2), kCantRedo, true, false},
                      Availability{"Undone",
                                   [] {
                                       Click({10, 10});
                                       SendCommand(ID_EDIT_UNDO);
                                   },
                                   kCantUndo, RedoItem(2), true, false},
                      Availability{"StepAndRedoListBothNamed",
                                   [] {
                                       // The clicks commit 2 and 3. Undoing 3 leaves 2 as the next
                                       // step to undo and 3 as the next to redo, so both items
                                       // name a number.
                                       Click({10, 10});
                                       Click({20, 20});
                                       SendCommand(ID_EDIT_UNDO);
                                   },
                                   UndoItem(2), RedoItem(3), true, false},
                      // While any transaction is open neither history command is offered.
                      Availability{"OpenOverStepAndRedoList",
                                   [] {
                                       Click({10, 10});
                                       Click({20, 20});
                                       SendCommand(ID_EDIT_UNDO);
                                       SendCommand(ID_TXN_OPEN_LONG);
                                   },
                                   kCantUndo, kCantRedo, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each way a command reaches the document, and what it must have done.
struct Route {
    // The arrange step prepares the drawing and act is the way in under test, kept apart so that
    // several routes can start from the same state.
    const char* name;
    std::function<void()> arrange;
    std::function<void()> act;
    ItemState undo;
    ItemState redo;
    size_t shapes;
};

void PrintTo(const Route& r, std::ostream* out) {
    *out << r.name;
}

class DocCommandRoutes : public ViewTest, public ::testing::WithParamInterface<Route> {};

// Routes to the same command expect the same outcome: Ctrl+Z, Alt+Backspace and the menu item each
// turn one shape into none and offer Redo of 2.
TEST_P(DocCommandRoutes, ReachTheDocument) {
    GetParam().arrange();
    GetParam().act();
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), GetParam().undo);
    EXPECT_EQ(EditItem(ID_EDIT_REDO), GetParam().redo);
    EXPECT_EQ(ShapeCount(), GetParam().shapes);
}

void OneShape() {
    Click({10, 10});
}
void OneShapeUndone() {
    Click({10, 10});
    SendCommand(ID_EDIT_UNDO);
}
// The shape belongs to the transaction left open, so cancelling must remove it and leave nothing
// to undo or redo.
void OpenWithOneShape() {
    SendCommand(ID_TXN_OPEN_LONG);
    Click({10, 10});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DocCommandRoutes,
    ::testing::Values(
        Route{"CtrlZ", OneShape, [] { PressKey(Qt::Key_Z, Qt::ControlModifier); }, kCantUndo,
              RedoItem(2), 0},
        Route{"AltBackspace", OneShape, [] { PressKey(Qt::Key_Backspace, Qt::AltModifier); },
              kCantUndo, RedoItem(2), 0},
        Route{"UndoMenuItem", OneShape, [] { ChooseMenuItem("&Edit", ID_EDIT_UNDO); }, kCantUndo,
              RedoItem(2), 0},
        Route{"CtrlY", OneShapeUndone, [] { PressKey(Qt::Key_Y, Qt::ControlModifier); },
              UndoItem(2), kCantRedo, 1},
        Route{"RedoMenuItem", OneShapeUndone, [] { ChooseMenuItem("&Edit", ID_EDIT_REDO); },
              UndoItem(2), kCantRedo, 1},
        // Open Long takes 2 and the click joins it; committing names it.
        Route{"ShiftTThenShiftX", [] {},
              [] {
                  // Undo being offered again at the end shows that Shift+X really committed, since
                  // it is disabled while the transaction is open.
                  PressKey(Qt::Key_T, Qt::ShiftModifier);
                  Click({10, 10});
                  PressKey(Qt::Key_X, Qt::ShiftModifier);
              },
              UndoItem(2), kCantRedo, 1},
        Route{"OpenAndCommitButtons", [] {},
              [] {
                  ClickButton(ID_TXN_OPEN_LONG);
                  Click({10, 10});
                  ClickButton(ID_TXN_COMMIT);
              },
              UndoItem(2), kCantRedo, 1},
        Route{"Escape", OpenWithOneShape, [] { PressKey(Qt::Key_Escape, Qt::NoModifier); },
              kCantUndo, kCantRedo, 0},
        Route{"CancelButton", OpenWithOneShape, [] { ClickButton(ID_TXN_CANCEL); }, kCantUndo,
              kCantRedo, 0},
        // Undo is not offered inside a long transaction; its shapes stay.
        Route{"CtrlZWhileOpen", OpenWithOneShape, [] { PressKey(Qt::Key_Z, Qt::ControlModifier); },
              kCantUndo, kCantRedo, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class DocCommands : public ViewTest {};

TEST_F(DocCommands, ALongTransactionOfThreeShapesIsOneStepUnderItsOpeningNumber) {
    SendCommand(ID_TXN_OPEN_LONG);
    // Read while the transaction is open, because the undo step must later carry this same number,
    // however many gestures were made inside it.
    const int32_t opened = TxnOpenNumber(StoreOf(ActiveDoc()));
    Click({10, 10});
    Drag({20, 20}, {40, 50});
    Click({60, 60});
    // Gestures inside it neither begin nor commit anything.
    EXPECT_EQ(TxnOpenNumber(StoreOf(ActiveDoc())), opened);
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), kCantUndo);
    SendCommand(ID_TXN_COMMIT);
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), UndoItem(opened));
    EXPECT_EQ(ShapeCount(), 3u);
    // One Undo takes away all three shapes, and nothing is left below it: the gestures made no
    // steps of their own.
    SendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(ShapeCount(), 0u);
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), kCantUndo);
    EXPECT_EQ(EditItem(ID_EDIT_REDO), RedoItem(opened));
}

TEST_F(DocCommands, CancelKeepsTheHistoryAndTheRedoListFromBeforeTheOpen) {
    Click({10, 10}); // 2
    Click({20, 20}); // 3
    // Undoing 3 leaves one shape and puts 3 on the redo list; the two clicks inside the open
    // transaction then make three shapes.
    SendCommand(ID_EDIT_UNDO);
    SendCommand(ID_TXN_OPEN_LONG);
    Click({30, 30});
    Click({40, 40});
    EXPECT_EQ(ShapeCount(), 3u);
    // Cancelling removes the two shapes drawn inside, 3 - 2 = 1. Step 3 must be offered for redo
    // again although Redo was disabled while the transaction was open.
    SendCommand(ID_TXN_CANCEL);
    EXPECT_EQ(ShapeCount(), 1u);
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), UndoItem(2));
    EXPECT_EQ(EditItem(ID_EDIT_REDO), RedoItem(3));
    // Running the redo shows that the kept step still works and is not merely named in the menu.
    SendCommand(ID_EDIT_REDO);
    EXPECT_EQ(ShapeCount(), 2u);
}

TEST_F(DocCommands, CommittingDiscardsTheRedoList) {
    Click({10, 10});
    SendCommand(ID_EDIT_UNDO);
    ASSERT_EQ(EditItem(ID_EDIT_REDO), RedoItem(2));
    // This click commits as 3, not 2: the number of the undone step is not used again, even though
    // that step is now gone for good.
    Click({20, 20});
    EXPECT_EQ(EditItem(ID_EDIT_REDO), kCantRedo);
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), UndoItem(3));
}

TEST_F(DocCommands, AnEmptyCommittedTransactionIsAnUndoStepOfItsOwn) {
    Click({10, 10});
    SendCommand(ID_TXN_OPEN_LONG);
    // The click was 2, so the empty transaction is 3. Undoing it leaves the one shape in place and
    // only moves the history, after which 2 is next to undo and 3 next to redo.
    SendCommand(ID_TXN_COMMIT);
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), UndoItem(3));
    SendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(ShapeCount(), 1u);
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), UndoItem(2));
    EXPECT_EQ(EditItem(ID_EDIT_REDO), RedoItem(3));
}

} // namespace
