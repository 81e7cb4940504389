// A session's journal and its building together: a drawing's history taken
// into a file and built again in a new session undoes and redoes through the
// same drawings, step by step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_session.h"
#include "drawing/stored_drawing.h"
#include "engine/txn_guard.h"

namespace {

// A drawing built as Open builds one, changed as the programs change it:
// every id told to the journal before it changes.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override { Build(DrawingFile{}); }

    void Build(const DrawingFile& file) {
        session.reset();
        ASSERT_TRUE(RunOrUnwind([&] { session = std::make_unique<DrawingSession>(file); }));
        ASSERT_NE(session->Root(), nullptr);
    }

    template <class Body> void Commit(Body&& body) {
        ASSERT_TRUE(TxnSucceeded(session->Begin()));
        ASSERT_TRUE(RunOrUnwind(body));
        ASSERT_TRUE(TxnSucceeded(session->Commit()));
    }
    void AddShape(uint32_t id, int32_t kind, std::vector<POINT> points) {
        session->Journal().TouchShape(id);
        ShapeRecord& shape = session->Root()->shapes[id];
        shape.kind = kind;
        for (const POINT& p : points) {
            const uint32_t pointId = static_cast<uint32_t>(session->Root()->points.size()) + 100;
            session->Journal().TouchPoint(pointId);
            session->Root()->points[pointId] = p;
            shape.pointIds.push_back(pointId);
        }
    }
    void MovePoint(uint32_t id, POINT to) {
        session->Journal().TouchPoint(id);
        session->Root()->points[id] = to;
    }
    void EraseShape(uint32_t id) {
        session->Journal().TouchShape(id);
        session->Root()->shapes.erase(id);
    }
    void AppendPointId(uint32_t shape, uint32_t point) {
        session->Journal().TouchShape(shape);
        session->Root()->shapes[shape].pointIds.push_back(point);
    }
    void ErasePoint(uint32_t id) {
        session->Journal().TouchPoint(id);
        session->Root()->points.erase(id);
    }

    DrawingImage Image() const { return ReadDrawing(*session->Root()); }

    // Six steps with every kind of change, an empty one among them; returns
    // the drawing before the first and after each.
    std::vector<DrawingImage> MakeSixSteps() {
        std::vector<DrawingImage> images{Image()};
        Commit([&] { AddShape(1, 2, {{10, 10}, {50, 40}}); });
        images.push_back(Image());
        Commit([&] {
            AddShape(2, 0, {{0, 0}, {5, 5}});
            AddShape(3, 4, {{-7, 8}});
        });
        images.push_back(Image());
        Commit([&] {
            MovePoint(100, {11, 12});
            AppendPointId(2, 100);
            MovePoint(100, {13, 14}); // a second touch keeps the first before
        });
        images.push_back(Image());
        Commit([&] {
            EraseShape(3);
            ErasePoint(104);
        });
        images.push_back(Image());
        Commit([] {});
        images.push_back(Image());
        Commit([&] { AddShape(7, 3, {{1, 2}, {3, 4}, {5, 6}}); });
        images.push_back(Image());
        return images;
    }

    // Saves, decodes and opens again, as Save and Open do.
    void Reopen(HistoryBound bound = kFileHistoryBound) {
        const std::vector<uint8_t> bytes = EncodeDrawingFile(session->Snapshot(bound));
        DrawingFile file;
        std::string reason;
        ASSERT_TRUE(DecodeDrawingFile(bytes, &file, &reason)) << reason;
        Build(file);
        // What was opened saves to the same bytes.
        EXPECT_EQ(EncodeDrawingFile(session->Snapshot(bound)), bytes);
    }

    std::unique_ptr<DrawingSession> session;
};

TEST_F(HistoryTest, ReopenedDrawingUndoesAndRedoesThroughTheSameDrawings) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    ASSERT_TRUE(TxnSucceeded(session->Undo()));
    ASSERT_TRUE(TxnSucceeded(session->Undo()));
    ASSERT_EQ(Image(), images[4]);

    Reopen();
    EXPECT_EQ(Image(), images[4]);
    EXPECT_TRUE(session->Journal().Follows());
    for (int k = 3; k >= 0; --k) {
        ASSERT_TRUE(TxnSucceeded(session->Undo())) << k;
        EXPECT_EQ(Image(), images[k]) << "after undoing to " << k;
    }
    EXPECT_EQ(session->Undo().code, TxnErrNothingToDo);
    for (int k = 1; k <= 6; ++k) {
        ASSERT_TRUE(TxnSucceeded(session->Redo())) << k;
        EXPECT_EQ(Image(), images[k]) << "after redoing to " << k;
    }
    EXPECT_EQ(session->Redo().code, TxnErrNothingToDo);
}

// The journal sorts its log by id at commit; an id touched again after
// others, out of order, keeps the value it had before its first touch.
TEST_F(HistoryTest, IdTouchedAgainAfterOthersKeepsItsFirstValueBefore) {
    Commit([&] { AddShape(1, 2, {{10, 10}, {50, 40}, {70, 80}}); }); // points 100 to 102
    Commit([&] {
        MovePoint(101, {1, 1});
        MovePoint(102, {2, 2});
        MovePoint(101, {3, 3});
        MovePoint(100, {4, 4});
    });
    const DrawingStep& step = session->Journal().UndoList().back().forward;
    const DrawingStep& back = session->Journal().UndoList().back().backward;
    EXPECT_EQ(step.pointsChanged, (std::vector<FilePoint>{{100, 4, 4}, {101, 3, 3}, {102, 2, 2}}));
    EXPECT_EQ(back.pointsChanged,
              (std::vector<FilePoint>{{100, 10, 10}, {101, 50, 40}, {102, 70, 80}}));
}

// Ids touched in falling order, twice: too far out of order to sort by
// moving entries back, so the log gets a stable sort.
TEST_F(HistoryTest, IdsTouchedInFallingOrderKeepTheirFirstValuesBefore) {
    std::vector<POINT> points;
    for (int32_t k = 0; k < 40; ++k)
        points.push_back({k, -k});
    Commit([&] { AddShape(1, 2, points); }); // points 100 to 139
    Commit([&] {
        for (int round = 1; round <= 2; ++round)
            for (uint32_t id = 139; id >= 100; --id)
                MovePoint(id, {round, int32_t(id)});
    });
    std::vector<FilePoint> after, before;
    for (uint32_t id = 100; id <= 139; ++id) {
        after.push_back({id, 2, int32_t(id)});
        before.push_back({id, int32_t(id - 100), -int32_t(id - 100)});
    }
    EXPECT_EQ(session->Journal().UndoList().back().forward.pointsChanged, after);
    EXPECT_EQ(session->Journal().UndoList().back().backward.pointsChanged, before);
}

TEST_F(HistoryTest, StepsKeepTheirOrderAndTheRedoListItsOwn) {
    MakeSixSteps();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(TxnSucceeded(session->Undo()));
    const DrawingFile saved = session->Snapshot();
    Reopen();
    EXPECT_EQ(session->Journal().UndoSteps(), 3u);
    EXPECT_EQ(session->Journal().RedoSteps(), 3u);
    // Numbers are new, but Undo goes newest first and Redo nearest first.
    const int32_t undo = session->UndoNumber(), redo = session->RedoNumber();
    EXPECT_LT(undo, redo);
    EXPECT_EQ(session->Snapshot(), saved);
}

// A commit after Undo ends the redo list, in the journal as in the engine;
// the file then keeps every undo step and the new one.
TEST_F(HistoryTest, CommitAfterUndoDropsTheRedoStepsAndKeepsTheHistory) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    ASSERT_TRUE(TxnSucceeded(session->Undo()));
    ASSERT_TRUE(TxnSucceeded(session->Undo()));
    Commit([&] { MovePoint(100, {70, 80}); });
    const DrawingImage after = Image();
    EXPECT_EQ(session->Journal().RedoSteps(), 0u);
    EXPECT_TRUE(session->Journal().Follows());
    const DrawingFile saved = session->Snapshot();
    EXPECT_EQ(saved.undo.size(), 5u);
    EXPECT_TRUE(saved.redo.empty());
    Reopen();
    EXPECT_EQ(Image(), after);
    ASSERT_TRUE(TxnSucceeded(session->Undo()));
    EXPECT_EQ(Image(), images[4]);
    EXPECT_EQ(session->Journal().RedoSteps(), 1u);
}

TEST_F(HistoryTest, CancelledTransactionLeavesNoStep) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    ASSERT_TRUE(TxnSucceeded(session->Begin()));
    ASSERT_TRUE(RunOrUnwind([&] {
        AddShape(9, 1, {{0, 0}});
        EraseShape(1);
    }));
    ASSERT_TRUE(TxnSucceeded(session->Cancel()));
    EXPECT_EQ(session->Journal().UndoSteps(), 6u);
    Reopen();
    EXPECT_EQ(Image(), images[6]);
    ASSERT_TRUE(TxnSucceeded(session->Undo()));
    EXPECT_EQ(Image(), images[5]);
}

TEST_F(HistoryTest, BoundKeepsTheNewestStepsAndUndoStopsAtTheOldestKept) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    Reopen({3, 1000});
    EXPECT_EQ(session->Journal().UndoSteps(), 3u);
    for (int k = 5; k >= 3; --k) {
        ASSERT_TRUE(TxnSucceeded(session->Undo()));
        EXPECT_EQ(Image(), images[k]);
    }
    EXPECT_EQ(session->Undo().code, TxnErrNothingToDo);
}

TEST_F(HistoryTest, BoundOnRecordsCutsBeforeTheStepThatDoesNotFit) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    // The newest step holds four records (a shape and three points), the
    // empty one none, the one before two.
    Reopen({100, 6});
    EXPECT_EQ(session->Journal().UndoSteps(), 3u);
    Reopen({100, 5});
    EXPECT_EQ(session->Journal().UndoSteps(), 2u);
    EXPECT_EQ(Image(), images[6]);
}

TEST_F(HistoryTest, FlushForgetsUndoStepsAndKeepsTheRedoList) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    EXPECT_TRUE(TxnSucceeded(session->Undo()));
    ASSERT_TRUE(TxnSucceeded(session->Flush()));
    Reopen();
    EXPECT_EQ(Image(), images[5]);
    EXPECT_EQ(session->Undo().code, TxnErrNothingToDo);
    ASSERT_TRUE(TxnSucceeded(session->Redo()));
    EXPECT_EQ(Image(), images[6]);
}

// What an open transaction holds so far is the step its commit makes, at
// every point of the way, and looking does not change what it makes.
TEST_F(HistoryTest, PendingIsTheStepCommitWouldMakeNow) {
    MakeSixSteps();
    const ChangeJournal& journal = session->Journal();
    EXPECT_EQ(journal.Pending(), DrawingStep{});
    ASSERT_TRUE(TxnSucceeded(session->Begin()));
    EXPECT_EQ(journal.Pending(), DrawingStep{});
    ASSERT_TRUE(RunOrUnwind([&] { AddShape(20, 1, {{1, 1}, {2, 2}}); }));
    EXPECT_EQ(journal.Pending().shapesAdded.size(), 1u);
    ASSERT_TRUE(RunOrUnwind([&] {
        MovePoint(100, {9, 9});
        EraseShape(20); // gone again: leaves only its points
        MovePoint(100, {8, 8});
    }));
    const DrawingStep pending = journal.Pending();
    EXPECT_TRUE(pending.shapesAdded.empty());
    ASSERT_TRUE(TxnSucceeded(session->Commit()));
    EXPECT_EQ(journal.UndoList().back().forward, pending);
    EXPECT_EQ(journal.Pending(), DrawingStep{});
}

// A commit the journal was not told of leaves its history unknown: the file
// keeps the drawing as it is and no steps, never steps that do not fit.
TEST_F(HistoryTest, MissedCommitSavesTheDrawingWithoutHistory) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    ASSERT_TRUE(TxnSucceeded(session->Begin()));
    ASSERT_TRUE(RunOrUnwind([&] { MovePoint(100, {0, 0}); }));
    ASSERT_TRUE(TxnSucceeded(TxnCommit(session->Store())));
    EXPECT_FALSE(session->Journal().Follows());
    const DrawingImage now = Image();
    Reopen();
    EXPECT_EQ(Image(), now);
    EXPECT_EQ(session->UndoNumber(), 0);
    EXPECT_EQ(session->RedoNumber(), 0);
}

// Each session's journal hears of its own drawing only.
TEST_F(HistoryTest, AnotherSessionsStepsStayOutOfThisJournal) {
    std::unique_ptr<DrawingSession> other;
    ASSERT_TRUE(RunOrUnwind([&] { other = std::make_unique<DrawingSession>(); }));
    ASSERT_TRUE(TxnSucceeded(other->Begin()));
    ASSERT_TRUE(RunOrUnwind([&] {
        other->Journal().TouchShape(1);
        other->Root()->shapes[1].kind = 2;
    }));
    ASSERT_TRUE(TxnSucceeded(other->Commit()));
    EXPECT_EQ(other->Journal().UndoSteps(), 1u);
    EXPECT_EQ(session->Journal().UndoSteps(), 0u) << "another drawing's journal saw nothing";
}

} // namespace
