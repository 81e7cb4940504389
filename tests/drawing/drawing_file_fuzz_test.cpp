// Seeded mutations of valid drawing files: each either is refused with a
// reason, or loads into a store as a drawing whose history undoes and redoes
// through exactly the drawings a replay of the file gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_file.h"
#include "drawing/drawing_session.h"
#include "drawing/stored_drawing.h"
#include "engine/txn_guard.h"
#include "tests/drawing/mutated_files.h"
#include "tests/drawing/sample_files.h"

namespace {

// Loads an accepted file and walks its whole history, comparing with the
// replay's drawings.
void CheckLoads(const DrawingFile& file) {
    std::vector<DrawingImage> images;
    for (size_t k = 0; k <= file.undo.size() + file.redo.size(); ++k)
        images.push_back(ImageAfter(file, k));
    std::unique_ptr<DrawingSession> session;
    ASSERT_TRUE(RunOrUnwind([&] { session = std::make_unique<DrawingSession>(file); }));
    ASSERT_NE(session->Root(), nullptr);
    const size_t undo = file.undo.size();
    EXPECT_EQ(ReadDrawing(*session->Root()), images[undo]);
    for (size_t k = undo; k-- > 0;) {
        ASSERT_TRUE(TxnSucceeded(session->Undo()));
        ASSERT_EQ(ReadDrawing(*session->Root()), images[k]);
    }
    EXPECT_EQ(session->Undo().code, TxnErrNothingToDo);
    for (size_t k = 1; k < images.size(); ++k) {
        ASSERT_TRUE(TxnSucceeded(session->Redo()));
        ASSERT_EQ(ReadDrawing(*session->Root()), images[k]);
    }
    EXPECT_EQ(session->Redo().code, TxnErrNothingToDo);
}

TEST(DrawingFileFuzz, EveryMutationLoadsSoundlyOrIsRefused) {
    MutatedFiles files;
    size_t loaded = 0;
    const size_t cases = FuzzCases();
    for (size_t c = 0; c < cases; ++c) {
        const std::vector<uint8_t> bytes = files.Next(c);
        if (!HasDrawingMagic(bytes))
            continue;
        DrawingFile file;
        std::string reason;
        if (!DecodeDrawingFile(bytes, &file, &reason)) {
            ASSERT_FALSE(reason.empty()) << "case " << c;
            continue;
        }
        ++loaded;
        CheckLoads(file);
        if (HasFatalFailure())
            FAIL() << "case " << c;
    }
    // Enough mutations get through every check to exercise the loader too.
    EXPECT_GT(loaded, cases / 5);
    RecordProperty("loaded", std::to_string(loaded));
}

} // namespace
