/*
 * Runs a document through its life against the transactional store that holds its drawing:
 * creation, replacement, destruction, undo, saving, loading and recovery. Store ids and root
 * pointers are taken from the document first, so that a test can still question a store after the
 * document has let go of it. Changes go in between a begin and a commit or cancel, and plain
 * copies of the drawing taken at those points are compared later. Where a store outlives its
 * document, the test itself ends the open transaction and destroys the store.
 */
#include "drawing/quillo_doc.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "drawing/drawing_replay.h"
#include "drawing/shape_point_store.h"
#include "drawing/stored_drawing.h"
#include "engine/txn_guard.h"
#include "platform/framework/archive.h"
#include "tests/drawing/doc_drawing.h"

namespace {

// The result stays FALSE when the call unwinds before the assignment, so a caller's ASSERT_TRUE
// stops the test in that case too.
BOOL NewDocument(CQuilloDoc& doc) {
    BOOL result = FALSE;
    EXPECT_TRUE(RunOrUnwind([&] { result = doc.OnNewDocument(); }));
    return result;
}

// Everything of a drawing that a reader can see, for exact comparison.
struct Contents {
    std::map<uint32_t, std::pair<int32_t, int32_t>> points;
    // The point ids are a vector because their order and repeats are part of the shape.
    std::map<uint32_t, std::pair<int32_t, std::vector<uint32_t>>> shapes;
    bool operator==(const Contents&) const = default;
};

// Copies everything into ordinary containers, so a snapshot keeps its values when the store is
// later changed, undone or cancelled.
Contents Read(const DrawingRoot& root) {
    Contents c;
    for (auto& [id, p] : root.points)
        c.points[id] = {p.x, p.y};
    for (auto& [id, s] : root.shapes)
        c.shapes[id] = {s.kind, {s.pointIds.begin(), s.pointIds.end()}};
    return c;
}

// One transaction's worth of changes: new shapes with points, and a change to
// what was there before.
void Insert(DrawingRoot* root, uint32_t shapes) {
    // The caller opens the transaction first and ends it afterwards. A failed assertion here
    // returns from this helper only; the calling test runs on.
    ASSERT_TRUE(RunOrUnwind([&] {
        for (uint32_t s = 0; s < shapes; ++s) {
            // Ids stay unused only while they run from 1 without gaps: with 3 shapes present, the
            // next four become 4 to 7. After an erase, size plus one can name an existing shape,
            // which the next line would then reuse.
            uint32_t id = uint32_t(root->shapes.size()) + 1;
            ShapeRecord& shape = root->shapes[id];
            shape.kind = int32_t(id % 5);
            ShapePointStore ps(root, nullptr, &shape);
            for (int i = 0; i < 3; ++i) {
                POINT p{int32_t(id), i};
                ps.AppendPointId(ps.AddPoint(&p));
            }
        }
        // Gives undo an overwritten value to restore, besides added nodes. It also applies to a
        // point added just above: if point 1 is shape 1's first, its x is 1, then 1001 after the
        // first call and 2001 after the second.
        if (root->points.contains(1))
            root->points[1].x += 1000;
    }));
}

TEST(CQuilloDoc, HasNoDrawingUntilOnNewDocument) {
    CQuilloDoc doc;
    EXPECT_EQ(doc.Session(), nullptr);
}

TEST(CQuilloDoc, NewDocumentIsAnEmptyDrawingWithNothingToUndo) {
    CQuilloDoc doc;
    ASSERT_TRUE(NewDocument(doc));
    ASSERT_NE(StoreOf(&doc), 0);
    ASSERT_NE(RootOf(&doc), nullptr);
    EXPECT_EQ(RootOf(&doc)->points.size(), 0u);
    EXPECT_EQ(RootOf(&doc)->shapes.size(), 0u);
    EXPECT_EQ(TxnOpenNumber(StoreOf(&doc)), 0);
    EXPECT_EQ(TxnUndoNumber(StoreOf(&doc)), 0);
    EXPECT_EQ(TxnRedoNumber(StoreOf(&doc)), 0);
    EXPECT_EQ(TxnUndo(StoreOf(&doc)).code, TxnErrNothingToDo);
    // The root is the only block, and the maps keep their sentinels inside it.
    EXPECT_EQ(TxnFreeChunks(StoreOf(&doc)), 1);
}

TEST(CQuilloDoc, SecondNewDocumentReplacesTheStore) {
    CQuilloDoc doc;
    ASSERT_TRUE(NewDocument(doc));
    StoreId first = StoreOf(&doc);
    ASSERT_TRUE(TxnSucceeded(TxnBegin(first)));
    Insert(RootOf(&doc), 2);
    ASSERT_TRUE(TxnSucceeded(TxnCommit(first)));

    ASSERT_TRUE(NewDocument(doc));
    EXPECT_NE(StoreOf(&doc), first);
    // A begin serves as the probe for whether a store exists. It is expected to fail, so no
    // transaction is left to cancel.
    EXPECT_EQ(TxnBegin(first).code, TxnErrNoStore) << "the old store is destroyed";
    EXPECT_TRUE(RootOf(&doc)->points.empty());
    EXPECT_TRUE(RootOf(&doc)->shapes.empty());
    EXPECT_EQ(TxnUndoNumber(StoreOf(&doc)), 0) << "the old history went with its store";
}

TEST(CQuilloDoc, OldStoreWithAnOpenTransactionStaysAsItIs) {
    CQuilloDoc doc;
    ASSERT_TRUE(NewDocument(doc));
    StoreId first = StoreOf(&doc);
    ASSERT_TRUE(TxnSucceeded(TxnBegin(first)));
    int32_t open = TxnOpenNumber(first);

    ASSERT_TRUE(NewDocument(doc));
    EXPECT_NE(StoreOf(&doc), first);
    EXPECT_EQ(TxnOpenNumber(first), open);
    EXPECT_TRUE(RootOf(&doc)->shapes.empty());
    EXPECT_EQ(TxnOpenNumber(StoreOf(&doc)), 0);

    // The document now refers to its second store, so ending this transaction and destroying the
    // first store falls to the test.
    EXPECT_TRUE(TxnSucceeded(TxnCancel(first)));
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(first)));
}

TEST(CQuilloDoc, DestructorClearsTheStore) {
    auto doc = std::make_unique<CQuilloDoc>();
    ASSERT_TRUE(NewDocument(*doc));
    StoreId store = StoreOf(doc.get());
    // Makes the zero after the destructor meaningful: the heap did exist before.
    ASSERT_GT(TxnFreeBytes(store), 0);
    doc.reset();
    EXPECT_EQ(TxnFreeBytes(store), 0) << "no heap left";
    EXPECT_EQ(TxnFreeChunks(store), 0);
    // Unlike replacement by a second new document, which destroys the old store, destruction of
    // the document only empties it, and its id still accepts a transaction.
    EXPECT_TRUE(TxnSucceeded(TxnBegin(store))) << "the store itself stays";
    EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
}

TEST(CQuilloDoc, DestructorLeavesAStoreWithAnOpenTransaction) {
    auto doc = std::make_unique<CQuilloDoc>();
    ASSERT_TRUE(NewDocument(*doc));
    StoreId store = StoreOf(doc.get());
    ASSERT_TRUE(TxnSucceeded(TxnBegin(store)));
    DrawingRoot* root = RootOf(doc.get());
    Insert(root, 1);
    doc.reset();
    EXPECT_NE(TxnOpenNumber(store), 0);
    // This pointer outlives the document and is valid only because the store was left alone. It
    // has to be read before the cancel below takes the shape back.
    EXPECT_EQ(root->shapes.size(), 1u) << "the drawing is still there";
    EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
}

TEST(CQuilloDoc, UndoRedoAndCancelRestoreTheMapsExactly) {
    CQuilloDoc doc;
    ASSERT_TRUE(NewDocument(doc));
    StoreId store = StoreOf(&doc);
    DrawingRoot* root = RootOf(&doc);

    ASSERT_TRUE(TxnSucceeded(TxnBegin(store)));
    Insert(root, 3);
    ASSERT_TRUE(TxnSucceeded(TxnCommit(store)));
    Contents first = Read(*root);
    // Taken between the two commits, to show that undo gives back the memory of the second one as
    // well as its contents.
    int32_t bytes = TxnFreeBytes(store);

    ASSERT_TRUE(TxnSucceeded(TxnBegin(store)));
    Insert(root, 4);
    ASSERT_TRUE(TxnSucceeded(TxnCommit(store)));
    Contents second = Read(*root);
    ASSERT_EQ(second.shapes.size(), 7u);
    ASSERT_NE(second.points, first.points);

    ASSERT_TRUE(TxnSucceeded(TxnUndo(store)));
    EXPECT_EQ(Read(*root), first);
    EXPECT_EQ(TxnFreeBytes(store), bytes);
    ASSERT_TRUE(TxnSucceeded(TxnRedo(store)));
    EXPECT_EQ(Read(*root), second);

    ASSERT_TRUE(TxnSucceeded(TxnBegin(store)));
    Insert(root, 5);
    // Erasing comes after Insert, which derives ids from the map's size: 12 shapes less one would
    // make it choose 12 again. Cancel must now both drop new shapes and bring back a removed one.
    ASSERT_TRUE(RunOrUnwind([&] { root->shapes.erase(2); }));
    ASSERT_TRUE(TxnSucceeded(TxnCancel(store)));
    EXPECT_EQ(Read(*root), second);

    // Two undos match the two commits; the cancelled transaction added no step.
    ASSERT_TRUE(TxnSucceeded(TxnUndo(store)));
    ASSERT_TRUE(TxnSucceeded(TxnUndo(store)));
    EXPECT_EQ(Read(*root), Contents{}) << "undo never reaches past the empty drawing";
    EXPECT_EQ(TxnUndo(store).code, TxnErrNothingToDo);
}

// Loads bytes into the document through an archive on a file, as Open
// does; the refusal's reason, empty when the load was not refused.
CString Load(CQuilloDoc& doc, const QByteArray& bytes, bool* failed) {
    QTemporaryDir dir;
    QFile file(dir.filePath("loaded.qlo"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the written bytes, and reopening starts the archive at the beginning of the
    // file.
    file.close();
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    CArchive in(&file, CArchive::load);
    EXPECT_TRUE(RunOrUnwind([&] { doc.Serialize(in); }));
    *failed = in.IsFailed();
    return in.GetRefusal();
}

TEST(CQuilloDoc, SerializeWritesTheDrawingAndLoadsOnlyADrawing) {
    CQuilloDoc doc;
    ASSERT_TRUE(NewDocument(doc));
    EXPECT_TRUE(TxnSucceeded(TxnBegin(StoreOf(&doc))));
    Insert(RootOf(&doc), 2);
    EXPECT_TRUE(TxnSucceeded(TxnCommit(StoreOf(&doc))));

    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    CArchive out(&saved, CArchive::store);
    doc.Serialize(out);
    DrawingFile file;
    std::string reason;
    // Decodes the bytes without going through a document. The archive is still open, so Serialize
    // must have passed everything to the buffer by the time it returned.
    ASSERT_TRUE(DecodeDrawingFile({reinterpret_cast<const uint8_t*>(saved.data().constData()),
                                   static_cast<size_t>(saved.data().size())},
                                  &file, &reason))
        << reason;
    EXPECT_EQ(file.base, ReadDrawing(*RootOf(&doc)));

    QByteArray damaged = saved.data();
    // Flips one bit and keeps the size, so the length still fits and only the contents are wrong.
    // Writing detaches this copy, leaving the saved bytes intact for the load at the end.
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 1);
    const struct {
        const char* name;
        QByteArray bytes;
        bool refused;
    } cases[] = {
        {"an empty file loads nothing", "", false},
        {"a file that is no drawing", "any file content", true},
        {"a damaged drawing", damaged, true},
    };
    const StoreId store = StoreOf(&doc);
    for (const auto& c : cases) {
        bool failed = false;
        EXPECT_EQ(Load(doc, c.bytes, &failed).IsEmpty(), !c.refused) << c.name;
        EXPECT_EQ(failed, c.refused) << c.name;
        // Whether refused or empty, a load must leave the document with the same store and its two
        // shapes.
        EXPECT_EQ(StoreOf(&doc), store) << c.name;
        EXPECT_EQ(RootOf(&doc)->shapes.size(), 2u) << c.name;
    }

    // This document never had OnNewDocument called, so the load itself has to provide the drawing.
    CQuilloDoc opened;
    // Starts as true so that the check below proves Load cleared it.
    bool failed = true;
    EXPECT_TRUE(Load(opened, saved.data(), &failed).IsEmpty());
    EXPECT_FALSE(failed);
    ASSERT_NE(RootOf(&opened), nullptr);
    EXPECT_EQ(ReadDrawing(*RootOf(&opened)), file.base);
}

TEST(CQuilloDoc, DocumentWithoutDrawingWritesNothing) {
    CQuilloDoc doc;
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    CArchive out(&saved, CArchive::store);
    doc.Serialize(out);
    EXPECT_EQ(saved.data().size(), 0);
}

// A drawing left by an ended process comes back with its history, modified
// and under its old title; its next commit joins that history.
DrawingImage ImageAfterAll(const DrawingFile& file) {
    // Applies the undo steps oldest first on top of the base; redo steps are not part of the
    // present drawing.
    DrawingReplay replay(file.base);
    std::string why;
    for (const DrawingStep& step : file.undo)
        EXPECT_TRUE(replay.Apply(step, &why)) << why;
    return replay.Image();
}

TEST(CQuilloDoc, RecoveredDrawingIsModifiedUnderItsOldTitle) {
    // Its copy is written at once, into a scratch data folder.
    QTemporaryDir data;
    // Set before the document exists, and the folder is declared before it, so the folder is
    // removed only after the document is gone.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    CQuilloDoc doc;
    ASSERT_TRUE(NewDocument(doc));
    DrawingFile left;
    left.base.points = {{1, 5, 6}};
    DrawingStep step;
    // Shape 1 of kind 2, listing point 1 twice, so a repeated id has to survive recovery.
    step.shapesAdded = {{1, 2, {1, 1}}};
    left.undo = {step};
    ASSERT_TRUE(RunOrUnwind([&] { doc.Recover(left, "Quillo3", "/a/files/big.qlo"); }));
    EXPECT_EQ(doc.GetTitle(), "Quillo3");
    EXPECT_EQ(doc.GetOriginPathName(), "/a/files/big.qlo");
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ReadDrawing(*RootOf(&doc)), ImageAfterAll(left));
    ASSERT_TRUE(TxnSucceeded(doc.Session()->Undo()));
    EXPECT_EQ(ReadDrawing(*RootOf(&doc)), left.base);
    // One step was left and one was undone, so none remains: putting the base in place must not
    // count as a step of its own.
    EXPECT_EQ(TxnUndoNumber(StoreOf(&doc)), 0);
}

} // namespace
