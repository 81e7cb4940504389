// The driver feeds, finishes and draws through whatever kinds the registry
// holds; here two kinds of the test's own that log every call. The registry
// is process-wide, so these tests have a program of their own.
#include "drawing/shape_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_rand.h"
#include "drawing/drawing_session.h"
#include "drawing/heap_drawing.h"
#include "tests/drawing/drawing_fixture.h"
#include "tests/drawing/fresh_thread.h"

namespace {

// The fakes below append to this log and the tests compare it. SetUp empties it, so a test sees
// only its own calls.
std::vector<std::string> calls;

// Puts a space before each id, so ids 2 and 3 give " 2 3". With a count of 0 it never reads ids,
// which may then be null.
std::string Ids(const PointIdList* list) {
    std::string text;
    for (uint32_t i = 0; i < list->count; ++i)
        text += " " + std::to_string(list->ids[i]);
    return text;
}

// Kind 0 adds a point at each position; kind 1 only moves its first one.
int AddingInput(IPointStore* store, POINT* point, PointIdList* list) {
    // AddPoint only stores the point; AppendPointId puts its id in the shape's list. Logging after
    // both shows whether the list handed in follows the append.
    store->AppendPointId(store->AddPoint(point));
    calls.push_back("input0" + Ids(list));
    return 0;
}
int MovingInput(IPointStore* store, POINT* point, PointIdList* list) {
    // Only the first position makes a point. Later ones overwrite it, so {10, 1} and then {20, 2}
    // leave a single point with x 20.
    if (list->count == 0)
        store->AppendPointId(store->AddPoint(point));
    else
        store->SetPoint(list->ids[0], point);
    calls.push_back("input1" + Ids(list));
    return 0;
}
void LoggedFinish(IPointStore*, PointIdList* list) {
    calls.push_back("finish" + Ids(list));
}
int LoggedDraw(IPointStore* store, HDC, PointIdList* list) {
    const POINT* first = list->count ? store->GetPoint(list->ids[0]) : nullptr;
    // Adds " at x" when the first id names a stored point, and " null" when the list came without
    // an array.
    calls.push_back(
        "draw" + Ids(list) +
        (first ? " at " + std::to_string(first->x) : std::string(list->ids ? "" : " null")));
    return 0;
}

constexpr int32_t kUnregistered = 7;

class ShapeDriverTest : public DrawingTest {
protected:
    // Registers once for the suite, as the process-wide registry is never emptied. The order
    // matters: the first kind gets index 0 and the second index 1, the numbers the tests pass as
    // kinds.
    static void SetUpTestSuite() {
        ShapeKind adding{AddingInput, LoggedFinish, LoggedDraw};
        ShapeKind moving{MovingInput, LoggedFinish, LoggedDraw};
        RegisterShapeKind(&adding);
        RegisterShapeKind(&moving);
    }
    void SetUp() override {
        DrawingTest::SetUp();
        calls.clear();
    }
};

TEST_F(ShapeDriverTest, GestureInsertsFeedsAndFinishesThroughTheShapesKind) {
    uint32_t first = 0, second = 0;
    Change([&] {
        first = InsertShape(root, nullptr, 1);
        FeedShape(root, nullptr, first, {10, 1});
        FeedShape(root, nullptr, first, {20, 2});
        FinishShape(root, nullptr, first);
        second = InsertShape(root, nullptr, 0);
        FeedShape(root, nullptr, second, {30, 3});
    });
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(calls, (std::vector<std::string>{"input1 1", "input1 1", "finish 1", "input0 2"}));
    EXPECT_EQ(root->shapes.at(1).kind, 1);
    EXPECT_EQ(root->points.at(1).x, 20) << "the moving kind moved its point";
    EXPECT_EQ(root->shapes.at(2).pointIds[0], 2u);
}

TEST_F(ShapeDriverTest, UnregisteredKindIsInsertedButNeverFedFinishedOrDrawn) {
    Change([&] {
        const uint32_t id = InsertShape(root, nullptr, kUnregistered);
        FeedShape(root, nullptr, id, {1, 1});
        FinishShape(root, nullptr, id);
    });
    DrawShapes(root, nullptr);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(root->shapes.size(), 1u);
    EXPECT_EQ(root->shapes.at(1).kind, kUnregistered);
    EXPECT_TRUE(root->points.empty());
}

TEST_F(ShapeDriverTest, FeedingAVanishedShapeInsertsAnEmptyShapeOfKindZero) {
    Change([&] { FeedShape(root, nullptr, 9, {5, 5}); });
    ASSERT_TRUE(root->shapes.contains(9));
    EXPECT_EQ(root->shapes.at(9).kind, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"input0 1"}));
}

TEST_F(ShapeDriverTest, KindFunctionIsAskedAfterTheIdIsChosen) {
    // Ids 1, 2 and 4 leave the first candidate taken, so choosing the id
    // draws from the generator; the kind must come from the value after it.
    std::vector<int> drawn;
    InFreshThread([&] {
        ASSERT_TRUE(RunOrUnwind([&] {
            for (uint32_t id : {1u, 2u, 4u})
                root->shapes[id];
            const uint32_t id =
                InsertShape(root, nullptr, [&] { return drawn.emplace_back(DrawingRand()) % 2; });
            drawn.insert(drawn.begin(), int(id));
        }));
    });
    InFreshThread([&] {
        const int first = DrawingRand(), second = DrawingRand();
        EXPECT_EQ(drawn, (std::vector<int>{first, second}));
    });
}

TEST_F(ShapeDriverTest, DrawingGoesInAscendingIdOrderWithACopyOfEachList) {
    Change([&] {
        for (uint32_t id : {5u, 2u, 8u})
            root->shapes[id].kind = 0;
        FeedShape(root, nullptr, 8, {80, 0});
        FeedShape(root, nullptr, 2, {20, 0});
        FeedShape(root, nullptr, 2, {21, 0});
    });
    calls.clear();
    DrawShapes(root, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"draw 2 3 at 20", "draw null", "draw 1 at 80"}));
}

// The same gestures on a drawing of plain containers give the same drawing:
// the driver is the one path for both.
TEST_F(ShapeDriverTest, PlainDrawingTakesTheSameGesturesToTheSameContents) {
    const POINT line[] = {{1, 2}, {3, 4}, {5, 6}};
    const POINT drag[] = {{7, 8}, {9, 10}};
    PlainDrawing plain;
    InsertFinishedShape(&plain, nullptr, 0, line);
    InsertFinishedShape(&plain, nullptr, 1, drag);
    Change([&] {
        InsertFinishedShape(root, nullptr, 0, line);
        InsertFinishedShape(root, nullptr, 1, drag);
    });
    ASSERT_EQ(plain.shapes.size(), root->shapes.size());
    for (auto& [id, shape] : plain.shapes) {
        const ShapeRecord& record = root->shapes.at(id);
        EXPECT_EQ(record.kind, shape.kind);
        EXPECT_EQ(std::vector<uint32_t>(record.pointIds.begin(), record.pointIds.end()),
                  shape.pointIds);
    }
    ASSERT_EQ(plain.points.size(), root->points.size());
    for (auto& [id, point] : plain.points) {
        EXPECT_EQ(root->points.at(id).x, point.x);
        EXPECT_EQ(root->points.at(id).y, point.y);
    }
}

// Handed a session's journal, the driver and the point store tell it of
// every id they change, so each gesture is a step a file can keep: the new
// shape with its points, and then a point moved by a later gesture.
TEST_F(ShapeDriverTest, GesturesInASessionBecomeTheJournalsSteps) {
    std::unique_ptr<DrawingSession> session;
    ASSERT_TRUE(RunOrUnwind([&] { session = std::make_unique<DrawingSession>(); }));
    auto gesture = [&](auto&& body) {
        ASSERT_TRUE(TxnSucceeded(session->Begin()));
        Change([&] { body(session->Root(), &session->Journal()); });
        ASSERT_TRUE(TxnSucceeded(session->Commit()));
    };
    const POINT drag[] = {{10, 1}, {20, 2}};
    gesture([&](DrawingRoot* drawing, ChangeJournal* journal) {
        InsertFinishedShape(drawing, journal, 1, drag);
        const uint32_t line = InsertShape(drawing, journal, 0);
        FeedShape(drawing, journal, line, {30, 3});
        FinishShape(drawing, journal, line);
    });
    gesture([&](DrawingRoot* drawing, ChangeJournal* journal) {
        FeedShape(drawing, journal, 1, {40, 4});
    });

    const std::deque<JournalStep>& steps = session->Journal().UndoList();
    ASSERT_EQ(steps.size(), 2u);
    DrawingStep added;
    added.pointsAdded = {{1, 20, 2}, {2, 30, 3}};
    added.shapesAdded = {{1, 1, {1}}, {2, 0, {2}}};
    EXPECT_EQ(steps[0].forward, added);
    DrawingStep moved;
    moved.pointsChanged = {{1, 40, 4}};
    EXPECT_EQ(steps[1].forward, moved) << "the shape was touched but not changed";
    EXPECT_TRUE(session->Journal().Follows());
}

} // namespace
