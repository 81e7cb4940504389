// The two stress buttons: a thousand generated shapes as a thousand steps or
// as one. Each test runs in a process of its own, right after start-up, so
// the generator's sequence starts afresh.
#include "drawing/doc_command_ids.h"
#include "platform/framework/standard_ids.h"
#include "tests/drawing/doc_drawing.h"
#include "tests/shell/started_app.h"
#include "tests/view/view_driver.h"
#include "view/view_command_ids.h"

namespace {

struct StressCase {
    const char* name;
    UINT command;
    int lastTxn;               // the Undo text's number afterwards
    size_t shapesAfterOneUndo; // one Undo removes this step only
};

void PrintTo(const StressCase& c, std::ostream* out) {
    *out << c.name;
}

const StressCase kCases[] = {
    {"ManyTransactions", ID_STRESS_MANY_TXNS, 1001, 999},
    {"OneTransaction", ID_STRESS_ONE_TXN, 2, 0},
};

class Stress : public ViewTest, public ::testing::WithParamInterface<StressCase> {};

TEST_P(Stress, AddsAThousandShapesAsItsSteps) {
    ClickButton(GetParam().command);
    EXPECT_TRUE(StatusTextAfterIdle().startsWith("2000 points, 1000 shapes : "))
        << MessagePane().toStdString();
    EXPECT_EQ(TxnOpenNumber(StoreOf(ActiveDoc())), 0);
    EXPECT_EQ(EditItem(ID_EDIT_UNDO).text, QString("Undo Txn %1\tCtrl+Z").arg(GetParam().lastTxn));

    SendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(ShapeCount(), GetParam().shapesAfterOneUndo);
    EXPECT_EQ(PointCount(), 2 * GetParam().shapesAfterOneUndo);
    // Without an id collision the last generated shape has the highest id.
    EXPECT_EQ(RootOf(ActiveDoc())->shapes.count(1000), 0u);
}

TEST_P(Stress, JoinsAnOpenLongTransactionWhichCancelRemoves) {
    PressKey(Qt::Key_T, Qt::ShiftModifier);
    const int32_t longTxn = TxnOpenNumber(StoreOf(ActiveDoc()));
    ClickButton(GetParam().command);
    EXPECT_EQ(ShapeCount(), 1000u);
    EXPECT_EQ(TxnOpenNumber(StoreOf(ActiveDoc())), longTxn);
    EXPECT_EQ(EditItem(ID_EDIT_UNDO).text, "Can't Undo");
    EXPECT_EQ(EditItem(ID_EDIT_REDO).text, "Can't Redo");
    PressKey(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(ShapeCount(), 0u);
    EXPECT_EQ(PointCount(), 0u);
    EXPECT_EQ(EditItem(ID_EDIT_UNDO).text, "Can't Undo");
}

// Every run of the program makes the same shapes, each with two points in
// the generator's range.
TEST_P(Stress, MakesTheGeneratorsShapes) {
    ClickButton(GetParam().command);
    const struct {
        uint32_t id;
        int32_t kind;
        std::vector<QPoint> points;
    } first[] = {{1, 4, {{41, 467}, {75, 467}}},
                 {2, 4, {{724, 478}, {782, 540}}},
                 {3, 1, {{705, 145}, {786, 172}}}};
    for (const auto& shape : first) {
        SCOPED_TRACE(shape.id);
        EXPECT_EQ(RootOf(ActiveDoc())->shapes.at(shape.id).kind, shape.kind);
        EXPECT_EQ(ShapePoints(shape.id), shape.points);
    }
    for (const auto& [id, shape] : RootOf(ActiveDoc())->shapes) {
        const std::vector<QPoint> points = ShapePoints(id);
        ASSERT_EQ(points.size(), 2u) << id;
        for (const QPoint& p : points) {
            EXPECT_TRUE(p.x() >= 0 && p.x() <= 1098 && p.y() >= 0 && p.y() <= 1098) << id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, Stress, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
