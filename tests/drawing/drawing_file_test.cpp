/*
 * Checks the drawing file format from both sides, encoding drawings to bytes and decoding them
 * back. Sound drawings must come back equal, and the layout is held to exact bytes and sizes.
 * Refusals start from one small valid file and go wrong in one of two ways: its bytes are damaged
 * after encoding, or its history is made contradictory before. Damage to the contents that a check
 * later than the checksum should find has to be followed by Reseal, or the checksum is what gets
 * reported.
 */
#include "drawing/drawing_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/drawing/sample_files.h"

namespace {

// A refusal is recorded as a failure but does not stop the test, so the caller's comparison still
// runs on whatever the decoder left in the file.
DrawingFile Decoded(const std::vector<uint8_t>& bytes) {
    DrawingFile file;
    std::string reason;
    EXPECT_TRUE(DecodeDrawingFile(bytes, &file, &reason)) << reason;
    return file;
}

// Fails the test if the bytes are accepted, so callers need only look at the reason.
std::string Refusal(const std::vector<uint8_t>& bytes) {
    DrawingFile file;
    std::string reason;
    EXPECT_FALSE(DecodeDrawingFile(bytes, &file, &reason));
    return reason;
}

// Overwrites four bytes, lowest first, without touching the checksum. The bytes must reach at
// least to at + 4.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

TEST(DrawingFile, RoundTripKeepsEveryRecord) {
    const DrawingFile file = HandMadeFile();
    EXPECT_EQ(Decoded(EncodeDrawingFile(file)), file);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Twelve undo and five redo steps. The seed is named on failure so that the same history
        // can be made again.
        const DrawingFile random = SampleHistory(seed).Make(30, 12, 5);
        EXPECT_EQ(Decoded(EncodeDrawingFile(random)), random) << "seed " << seed;
    }
}

// Byte for byte, so that the order and width of every field stay fixed.
TEST(DrawingFile, LayoutIsLittleEndianWithMagicVersionChecksumAndLength) {
    DrawingFile file;
    // Four different id bytes show their order in the file, and the negative x shows two's
    // complement: -2 becomes FE FF FF FF.
    file.base.points = {{0x01020304, -2, 3}};
    DrawingStep step;
    step.shapesErased = {0xA0B0C0D0};
    // Only the redo list is filled, so the counts 0 and then 1 show that undo comes first.
    file.redo = {step};
    const std::vector<uint8_t> bytes = EncodeDrawingFile(file);
    // clang-format off
    const std::vector<uint8_t> contents = {
        1, 0, 0, 0,                                      // one point:
        4, 3, 2, 1,  0xFE, 0xFF, 0xFF, 0xFF,  3, 0, 0, 0, // id, x, y
        0, 0, 0, 0,                                      // no shapes
        0, 0, 0, 0,  1, 0, 0, 0,                         // no undo steps, one redo step
        1, 0, 0, 0,  6, 0xD0, 0xC0, 0xB0, 0xA0,          // one record: shape erased
    };
    // clang-format on
    ASSERT_EQ(bytes.size(), kDrawingFileHeaderSize + contents.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0x89, 'Q', 'L', 'O', '\r', '\n', 0x1A, '\n'}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 12),
              (std::vector<uint8_t>{1, 0, 0, 0}));
    // The checksum covers the contents alone, not the header that holds it.
    const uint32_t crc = static_cast<uint32_t>(crc32_z(0, contents.data(), contents.size()));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 16),
              (std::vector<uint8_t>{uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16),
                                    uint8_t(crc >> 24)}));
    // The contents are 37 bytes, so the length fits its lowest byte and the other seven are zero.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 24),
              (std::vector<uint8_t>{uint8_t(contents.size()), 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 24, bytes.end()), contents);
}

TEST(DrawingFile, TwoPointShapesAndOneShapeStepsStaySmall) {
    DrawingFile shapes;
    for (uint32_t i = 1; i <= 1000; ++i) {
        shapes.base.points.push_back({2 * i - 1, 1, 2});
        shapes.base.points.push_back({2 * i, 3, 4});
        shapes.base.shapes.push_back({i, 2, {2 * i - 1, 2 * i}});
    }
    const size_t empty = EncodeDrawingFile(DrawingFile{}).size();
    // Two points of 12 bytes each, and a shape of 20: id, kind and point count at 4 each, then two
    // 4-byte point ids. That makes 24 + 20 = 44.
    EXPECT_EQ(EncodeDrawingFile(shapes).size() - empty, 1000u * 44);

    DrawingStep step;
    step.pointsAdded = {{1, 1, 2}, {2, 3, 4}};
    step.shapesAdded = {{1, 2, {1, 2}}};
    DrawingFile history;
    // Every step adds the same ids, which a decoder would refuse at the second step. Only the
    // encoded size matters here, and encoding does not replay the history.
    history.undo.assign(1000, step);
    // A step is a 4-byte record count and its records, each led by a type byte: 4 + 2 * 13 + 21 =
    // 51.
    EXPECT_EQ(EncodeDrawingFile(history).size() - empty, 1000u * 51);
}

TEST(DrawingFile, MagicIsRecognisedOnlyInFull) {
    const std::vector<uint8_t> bytes = EncodeDrawingFile(DrawingFile{});
    EXPECT_TRUE(HasDrawingMagic(bytes));
    EXPECT_FALSE(HasDrawingMagic({}));
    EXPECT_FALSE(HasDrawingMagic(std::span(bytes).first(7)));
    const std::string text = "QLO drawing";
    // The text has the magic's letters but not the 0x89 byte before them.
    EXPECT_FALSE(HasDrawingMagic({reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
}

// The reason is searched for within the decoder's message, so a fragment that tells the check
// apart is enough.
struct Malformed {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage; // on the hand-made file's bytes
    const char* reason;                                // a part of the reason given
};

// Offsets in the hand-made file: contents start at 24 with the point count,
// its three points end at 64, the shape count sits there, shape 1's point
// list count at 76, and the undo count at 124.
const Malformed kDamagedBytes[] = {
    {"header cut short", [](auto& b) { b.resize(20); }, "truncated"},
    {"contents cut short", [](auto& b) { b.pop_back(); }, "truncated"},
    {"bytes after the end", [](auto& b) { b.push_back(0); }, "1 byte follows the end"},
    {"a flipped bit", [](auto& b) { b[40] ^= 0x10; }, "checksum"},
    {"an unknown version", [](auto& b) { PutU32(b, 8, 2); }, "version 2"},
    {"version zero", [](auto& b) { PutU32(b, 8, 0); }, "version 0"},
    {"point count past the end", [](auto& b) { PutU32(b, 24, 0x40000000), Reseal(b); },
     "number of points"},
    {"shape count past the end", [](auto& b) { PutU32(b, 64, 0xFFFFFFFF), Reseal(b); },
     "number of shapes"},
    {"point list past the end", [](auto& b) { PutU32(b, 76, 0x7FFFFFFF), Reseal(b); },
     "point list of shape 1"},
    {"a repeated point id", [](auto& b) { PutU32(b, 40, 1), Reseal(b); }, "point 1 appears twice"},
    {"descending point ids", [](auto& b) { PutU32(b, 40, 0), Reseal(b); }, "ascending"},
    {"a step count past the end", [](auto& b) { PutU32(b, 124, 0xFFFF), Reseal(b); },
     "number of steps"},
    {"a contents byte too many", [](auto& b) { b.push_back(0), Reseal(b); },
     "1 byte follows the end of the drawing"},
    {"the last record cut", [](auto& b) { b.resize(b.size() - 2), Reseal(b); }, "truncated"},
    {"an unknown record type", [](auto& b) { b[b.size() - 18] = 9, Reseal(b); },
     "redo step 1 holds a record of unknown type 9"},
};

TEST(DrawingFile, DamagedBytesAreRefusedWithTheirReason) {
    const std::vector<uint8_t> good = EncodeDrawingFile(HandMadeFile());
    for (const Malformed& m : kDamagedBytes) {
        // A fresh copy for each case, so that damage does not add up.
        std::vector<uint8_t> bytes = good;
        m.damage(bytes);
        EXPECT_NE(Refusal(bytes).find(m.reason), std::string::npos)
            << m.name << ": " << Refusal(bytes);
    }
}

// The change is made before encoding, so checksum and layout are sound and only replaying the
// steps can find the fault. The reason must match in full.
struct Inconsistent {
    const char* name;
    std::function<void(DrawingFile&)> change; // on the hand-made file
    const char* reason;
};

// Reasons count steps from one: undo[0] is reported as undo step 1.
const Inconsistent kInconsistentFiles[] = {
    {"adding a point that is there",
     [](auto& f) {
         f.undo[0].pointsAdded.push_back({2, 0, 0});
     },
     "undo step 1 adds point 2, which is there already"},
    {"adding a shape that is there",
     [](auto& f) {
         f.undo[1].shapesAdded.push_back({5, 0, {}});
     },
     "undo step 2 adds shape 5, which is there already"},
    {"changing a point that is not there",
     [](auto& f) {
         f.undo[0].pointsChanged.push_back({8, 0, 0});
     },
     "undo step 1 changes point 8, which is not there"},
    {"changing a shape erased before",
     [](auto& f) {
         // Shape 4 is already gone when step 2 is applied, so being there earlier does not help.
         f.undo[1].shapesChanged.push_back({4, 0, {}});
     },
     "undo step 2 changes shape 4, which is not there"},
    {"erasing a point that is not there", [](auto& f) { f.undo[1].pointsErased.push_back(7); },
     "undo step 2 erases point 7, which is not there"},
    {"erasing a shape that is not there", [](auto& f) { f.redo[0].shapesErased.push_back(4); },
     "redo step 1 erases shape 4, which is not there"},
    {"naming a point twice in a step", [](auto& f) { f.undo[0].pointsErased.push_back(3); },
     "undo step 1 names point 3 twice"},
    {"naming a shape twice in a step", [](auto& f) { f.undo[0].shapesErased.push_back(9); },
     "undo step 1 names shape 9 twice"},
    {"erasing a point the step added", [](auto& f) { f.redo[0].pointsErased.push_back(7); },
     "redo step 1 names point 7 twice"},
    {"a redo step that does not follow the undo steps",
     [](auto& f) {
         // Redo steps are replayed from the drawing the undo steps end with, and point 3 is in it.
         f.redo[0].pointsAdded.push_back({3, 0, 0});
     },
     "redo step 1 adds point 3, which is there already"},
};

TEST(DrawingFile, InconsistentHistoryIsRefusedWithTheStepAndId) {
    for (const Inconsistent& c : kInconsistentFiles) {
        DrawingFile file = HandMadeFile();
        c.change(file);
        EXPECT_EQ(Refusal(EncodeDrawingFile(file)), c.reason) << c.name;
    }
}

TEST(DrawingFile, EveryCutOfAValidFileIsRefused) {
    const std::vector<uint8_t> good = EncodeDrawingFile(HandMadeFile());
    // Starts at 8 so that the magic is always whole. Cuts up to 23 bytes lack a full header to
    // reseal; from 24 on the cut is resealed, so that a stale checksum is not what refuses it.
    for (size_t size = 8; size < good.size(); ++size) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + size);
        if (size >= kDrawingFileHeaderSize)
            Reseal(cut);
        // Refusal checks that the cut is rejected; this adds that a reason is given.
        EXPECT_FALSE(Refusal(cut).empty()) << size;
    }
}

} // namespace
