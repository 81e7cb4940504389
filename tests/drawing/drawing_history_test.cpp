// The journal and the builder together: a drawing's history taken into a
// file and built again in a new store undoes and redoes through the same
// drawings, step by step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/change_journal.h"
#include "drawing/drawing_builder.h"
#include "drawing/stored_drawing.h"
#include "tests/drawing/txn_guard.h"

namespace {

// A drawing built as Open builds one, changed as the programs change it:
// every id told to the journal before it changes.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override { Build(DrawingFile{}); }
    void TearDown() override { Destroy(); }

    void Build(const DrawingFile& file) {
        Destroy();
        ASSERT_TRUE(InTxnGuard([&] { built = BuildDrawing(file); }));
        ASSERT_NE(built.root, nullptr);
    }
    void Destroy() {
        built.journal.reset();
        if (built.store) {
            EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(built.store)));
        }
        built = {};
    }

    template <class Body> void Commit(Body&& body) {
        ASSERT_TRUE(TxnSucceeded(TxnBegin(built.store)));
        ASSERT_TRUE(InTxnGuard(body));
        ASSERT_TRUE(TxnSucceeded(JournaledCommit(built.store)));
    }
    void AddShape(uint32_t id, int32_t kind, std::vector<POINT> points) {
        JournalTouchShape(built.root, id);
        ShapeRecord& shape = built.root->shapes[id];
        shape.kind = kind;
        for (const POINT& p : points) {
            const uint32_t pointId = static_cast<uint32_t>(built.root->points.size()) + 100;
            JournalTouchPoint(built.root, pointId);
            built.root->points[pointId] = p;
            shape.pointIds.push_back(pointId);
        }
    }
    void MovePoint(uint32_t id, POINT to) {
        JournalTouchPoint(built.root, id);
        built.root->points[id] = to;
    }
    void EraseShape(uint32_t id) {
        JournalTouchShape(built.root, id);
        built.root->shapes.erase(id);
    }
    void AppendPointId(uint32_t shape, uint32_t point) {
        JournalTouchShape(built.root, shape);
        built.root->shapes[shape].pointIds.push_back(point);
    }
    void ErasePoint(uint32_t id) {
        JournalTouchPoint(built.root, id);
        built.root->points.erase(id);
    }

    DrawingImage Image() const { return ReadDrawing(*built.root); }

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
        const std::vector<uint8_t> bytes = EncodeDrawingFile(built.journal->Snapshot(bound));
        DrawingFile file;
        std::string reason;
        ASSERT_TRUE(DecodeDrawingFile(bytes, &file, &reason)) << reason;
        Build(file);
        // What was opened saves to the same bytes.
        EXPECT_EQ(EncodeDrawingFile(built.journal->Snapshot(bound)), bytes);
    }

    BuiltDrawing built;
};

TEST_F(HistoryTest, ReopenedDrawingUndoesAndRedoesThroughTheSameDrawings) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    ASSERT_TRUE(TxnSucceeded(JournaledUndo(built.store)));
    ASSERT_TRUE(TxnSucceeded(JournaledUndo(built.store)));
    ASSERT_EQ(Image(), images[4]);

    Reopen();
    EXPECT_EQ(Image(), images[4]);
    EXPECT_TRUE(built.journal->Follows());
    for (int k = 3; k >= 0; --k) {
        ASSERT_TRUE(TxnSucceeded(JournaledUndo(built.store))) << k;
        EXPECT_EQ(Image(), images[k]) << "after undoing to " << k;
    }
    EXPECT_EQ(TxnUndo(built.store).code, TxnErrNothingToDo);
    for (int k = 1; k <= 6; ++k) {
        ASSERT_TRUE(TxnSucceeded(JournaledRedo(built.store))) << k;
        EXPECT_EQ(Image(), images[k]) << "after redoing to " << k;
    }
    EXPECT_EQ(TxnRedo(built.store).code, TxnErrNothingToDo);
}

TEST_F(HistoryTest, StepsKeepTheirOrderAndTheRedoListItsOwn) {
    MakeSixSteps();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(TxnSucceeded(JournaledUndo(built.store)));
    const DrawingFile saved = built.journal->Snapshot();
    Reopen();
    EXPECT_EQ(built.journal->UndoSteps(), 3u);
    EXPECT_EQ(built.journal->RedoSteps(), 3u);
    // Numbers are new, but Undo goes newest first and Redo nearest first.
    const int32_t undo = TxnUndoNumber(built.store), redo = TxnRedoNumber(built.store);
    EXPECT_LT(undo, redo);
    EXPECT_EQ(built.journal->Snapshot(), saved);
}

TEST_F(HistoryTest, CancelledTransactionLeavesNoStep) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    ASSERT_TRUE(TxnSucceeded(TxnBegin(built.store)));
    ASSERT_TRUE(InTxnGuard([&] {
        AddShape(9, 1, {{0, 0}});
        EraseShape(1);
    }));
    ASSERT_TRUE(TxnSucceeded(JournaledCancel(built.store)));
    EXPECT_EQ(built.journal->UndoSteps(), 6u);
    Reopen();
    EXPECT_EQ(Image(), images[6]);
    ASSERT_TRUE(TxnSucceeded(JournaledUndo(built.store)));
    EXPECT_EQ(Image(), images[5]);
}

TEST_F(HistoryTest, BoundKeepsTheNewestStepsAndUndoStopsAtTheOldestKept) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    Reopen({3, 1000});
    EXPECT_EQ(built.journal->UndoSteps(), 3u);
    for (int k = 5; k >= 3; --k) {
        ASSERT_TRUE(TxnSucceeded(JournaledUndo(built.store)));
        EXPECT_EQ(Image(), images[k]);
    }
    EXPECT_EQ(TxnUndo(built.store).code, TxnErrNothingToDo);
}

TEST_F(HistoryTest, BoundOnRecordsCutsBeforeTheStepThatDoesNotFit) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    // The newest step holds four records (a shape and three points), the
    // empty one none, the one before two.
    Reopen({100, 6});
    EXPECT_EQ(built.journal->UndoSteps(), 3u);
    Reopen({100, 5});
    EXPECT_EQ(built.journal->UndoSteps(), 2u);
    EXPECT_EQ(Image(), images[6]);
}

TEST_F(HistoryTest, FlushForgetsUndoStepsAndKeepsTheRedoList) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    EXPECT_TRUE(TxnSucceeded(JournaledUndo(built.store)));
    ASSERT_TRUE(TxnSucceeded(JournaledFlush(built.store)));
    Reopen();
    EXPECT_EQ(Image(), images[5]);
    EXPECT_EQ(TxnUndo(built.store).code, TxnErrNothingToDo);
    ASSERT_TRUE(TxnSucceeded(JournaledRedo(built.store)));
    EXPECT_EQ(Image(), images[6]);
}

// What an open transaction holds so far is the step its commit makes, at
// every point of the way, and looking does not change what it makes.
TEST_F(HistoryTest, PendingIsTheStepCommitWouldMakeNow) {
    MakeSixSteps();
    EXPECT_EQ(built.journal->Pending(), DrawingStep{});
    ASSERT_TRUE(TxnSucceeded(TxnBegin(built.store)));
    EXPECT_EQ(built.journal->Pending(), DrawingStep{});
    ASSERT_TRUE(InTxnGuard([&] { AddShape(20, 1, {{1, 1}, {2, 2}}); }));
    const DrawingStep first = built.journal->Pending();
    EXPECT_EQ(first.shapesAdded.size(), 1u);
    ASSERT_TRUE(InTxnGuard([&] {
        MovePoint(100, {9, 9});
        EraseShape(20); // gone again: leaves only its points
        MovePoint(100, {8, 8});
    }));
    const DrawingStep pending = built.journal->Pending();
    EXPECT_TRUE(pending.shapesAdded.empty());
    ASSERT_TRUE(TxnSucceeded(JournaledCommit(built.store)));
    EXPECT_EQ(built.journal->UndoSide().back().forward, pending);
    EXPECT_EQ(built.journal->Pending(), DrawingStep{});
}

// A commit the journal was not told of leaves its history unknown: the file
// keeps the drawing as it is and no steps, never steps that do not fit.
TEST_F(HistoryTest, MissedCommitSavesTheDrawingWithoutHistory) {
    const std::vector<DrawingImage> images = MakeSixSteps();
    ASSERT_TRUE(TxnSucceeded(TxnBegin(built.store)));
    ASSERT_TRUE(InTxnGuard([&] { MovePoint(100, {0, 0}); }));
    ASSERT_TRUE(TxnSucceeded(TxnCommit(built.store)));
    EXPECT_FALSE(built.journal->Follows());
    const DrawingImage now = Image();
    Reopen();
    EXPECT_EQ(Image(), now);
    EXPECT_EQ(TxnUndoNumber(built.store), 0);
    EXPECT_EQ(TxnRedoNumber(built.store), 0);
}

TEST_F(HistoryTest, DrawingWithoutJournalRecordsNothing) {
    BuiltDrawing other;
    ASSERT_TRUE(InTxnGuard([&] { other = BuildDrawing(DrawingFile{}); }));
    other.journal.reset();
    ASSERT_TRUE(TxnSucceeded(TxnBegin(other.store)));
    ASSERT_TRUE(InTxnGuard([&] {
        JournalTouchShape(other.root, 1);
        other.root->shapes[1].kind = 2;
    }));
    ASSERT_TRUE(TxnSucceeded(JournaledCommit(other.store)));
    EXPECT_EQ(FindJournal(other.root), nullptr);
    EXPECT_EQ(built.journal->UndoSteps(), 0u) << "another drawing's journal saw nothing";
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(other.store)));
}

} // namespace
