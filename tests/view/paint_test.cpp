// What the view paints: every shape through its kind in ascending id order,
// and nothing while Draw Objects is off.
#include "drawing/quillo_doc.h"
#include "drawing/shape_point_store.h"
#include "platform/framework/standard_ids.h"
#include "tests/shell/started_app.h"
#include "tests/shell/ui_probe.h"
#include "tests/view/view_driver.h"
#include "view/view_command_ids.h"

#include <QAction>
#include <QImage>
#include <QWidget>

namespace {

// A shape of kind with two points, under a chosen id, in a transaction of
// its own: what a gesture leaves, without choosing the id by the rule.
void InsertShape(uint32_t id, int32_t kind, POINT a, POINT b) {
    CQuilloDoc* doc = ActiveDoc();
    RunOrDie([&] {
        DrawingSession& session = *doc->Session();
        EXPECT_TRUE(TxnSucceeded(session.Begin()));
        session.Journal().TouchShape(id);
        ShapeRecord& shape = session.Root()->shapes[id];
        shape.kind = kind;
        ShapePointStore store(session.Root(), &session.Journal(), &shape);
        store.AppendPointId(store.AddPoint(&a));
        store.AppendPointId(store.AddPoint(&b));
        EXPECT_TRUE(TxnSucceeded(session.Commit()));
    });
}

constexpr int32_t kRectangle = 2;
constexpr int32_t kEllipse = 4;

class Paint : public ViewTest {};

// The ellipse is filled white, the rectangle with a reddish gradient; where
// they overlap the one with the higher id shows.
TEST_F(Paint, AHigherIdCoversALowerOne) {
    const struct {
        uint32_t rectangleId, ellipseId;
        bool gradientOnTop;
    } cases[] = {{1, 2, false}, {2, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rectangleId);
        InsertShape(c.rectangleId, kRectangle, {10, 10}, {90, 90});
        InsertShape(c.ellipseId, kEllipse, {20, 20}, {80, 80});
        const QColor middle = ViewPicture().pixelColor(50, 50);
        EXPECT_EQ(middle.blue() < 200, c.gradientOnTop) << middle.name().toStdString();
        // Outside the ellipse the rectangle shows either way.
        EXPECT_LT(ViewPicture().pixelColor(12, 12).blue(), 200);
        SendCommand(ID_EDIT_UNDO);
        SendCommand(ID_EDIT_UNDO);
        ASSERT_EQ(ShapeCount(), 0u);
    }
}

TEST_F(Paint, AShapeOfAnUnregisteredKindIsSkipped) {
    InsertShape(1, 0x105, {10, 10}, {90, 90}); // low byte 5: no such kind
    InsertShape(2, 0x102, {10, 10}, {90, 90}); // low byte 2: the rectangle
    const QImage screen = ViewPicture();
    EXPECT_LT(screen.pixelColor(50, 50).blue(), 200);
}

TEST_F(Paint, DrawObjectsOffLeavesTheViewBlankAndOnDrawsAgain) {
    InsertShape(1, kRectangle, {10, 10}, {90, 90});
    ASSERT_FALSE(AllWhite(ViewPicture()));
    ASSERT_TRUE(EditItem(ID_EDIT_UNDO).enabled);

    SendCommand(ID_VIEW_DRAW_OBJECTS);
    EXPECT_TRUE(AllWhite(ViewPicture()));
    EXPECT_FALSE(MenuItem("&View", ID_VIEW_DRAW_OBJECTS).checked);
    WaitIdle();
    EXPECT_FALSE(ToolbarAction(ID_VIEW_DRAW_OBJECTS)->isChecked());

    ClickButton(ID_VIEW_DRAW_OBJECTS);
    EXPECT_FALSE(AllWhite(ViewPicture()));
    EXPECT_TRUE(MenuItem("&View", ID_VIEW_DRAW_OBJECTS).checked);
    WaitIdle();
    EXPECT_TRUE(ToolbarAction(ID_VIEW_DRAW_OBJECTS)->isChecked());
}

TEST_F(Paint, UndoAndRedoRepaint) {
    Drag({10, 10}, {90, 90}); // a line
    const QImage drawn = ViewPicture();
    ASSERT_FALSE(AllWhite(drawn));
    SendCommand(ID_EDIT_UNDO);
    EXPECT_TRUE(AllWhite(ViewPicture()));
    SendCommand(ID_EDIT_REDO);
    EXPECT_EQ(ViewPicture(), drawn);
}

// The five insertion commands, from their keys: the check mark and the
// pressed button follow the current kind.
TEST_F(Paint, InsertionKeysMoveTheCheckMark) {
    const struct {
        Qt::Key key;
        UINT id;
    } kinds[] = {{Qt::Key_S, ID_INSERT_SPLINE},
                 {Qt::Key_R, ID_INSERT_RECTANGLE},
                 {Qt::Key_C, ID_INSERT_CIRCLE},
                 {Qt::Key_E, ID_INSERT_ELLIPSE},
                 {Qt::Key_L, ID_INSERT_LINE}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.id);
        PressKey(k.key, Qt::ShiftModifier);
        EXPECT_EQ(ActiveView()->m_kind, int32_t(k.id - ID_INSERT_LINE));
        WaitIdle();
        for (UINT id = ID_INSERT_LINE; id <= ID_INSERT_ELLIPSE; ++id) {
            EXPECT_EQ(MenuItem("&Insert", id).checked, id == k.id) << id;
            EXPECT_EQ(ToolbarAction(id)->isChecked(), id == k.id) << id;
            EXPECT_TRUE(ToolbarAction(id)->isEnabled()) << id;
        }
    }
}

} // namespace
