// Files read from disk: what is refused, how little of it is read first, and
// a long history cut to the bound as it is decoded, without losing the
// drawing.
#include "drawing/drawing_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "drawing/drawing_replay.h"
#include "tests/drawing/sample_files.h"
#include "tests/drawing/scratch_file.h"

namespace {

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GE(m_file.Fd(), 0); }

    void Write(const std::vector<uint8_t>& bytes, uint64_t sparseTail = 0) {
        ASSERT_TRUE(m_file.Write(bytes, 0, sparseTail));
    }

    // Bytes this process has read through the system so far.
    static uint64_t BytesRead() {
        std::ifstream io("/proc/self/io");
        std::string key;
        uint64_t value = 0;
        while (io >> key >> value) {
            if (key == "rchar:")
                return value;
        }
        return 0;
    }

    ScratchFile m_file;
    const int m_fd = m_file.Fd();
};

std::vector<uint8_t> Header(uint64_t length, uint32_t crc = 0) {
    std::vector<uint8_t> bytes(kDrawingFileMagic, kDrawingFileMagic + 8);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(kDrawingFileVersion >> (8 * i)));
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(crc >> (8 * i)));
    for (int i = 0; i < 8; ++i)
        bytes.push_back(uint8_t(length >> (8 * i)));
    return bytes;
}

TEST_F(ReaderTest, EmptyFileLoadsNothingAndADrawingComesBackWhole) {
    Write({});
    EXPECT_EQ(ReadDrawingFile(m_fd).outcome, DrawingFileRead::Outcome::Empty);

    const DrawingFile file = HandMadeFile();
    Write(EncodeDrawingFile(file));
    const DrawingFileRead read = ReadDrawingFile(m_fd);
    ASSERT_EQ(read.outcome, DrawingFileRead::Outcome::Drawing) << read.reason;
    EXPECT_EQ(read.drawing, file);
}

// Each refused with its reason, having read at most `mostRead` bytes (with
// this process's reading of its own counters), whatever follows: the header
// alone, or the first piece of the contents where their layout cannot fit.
TEST_F(ReaderTest, RefusesWhatIsNoSoundDrawingReadingLittleOfIt) {
    std::vector<uint8_t> damaged = EncodeDrawingFile(HandMadeFile());
    damaged[40] ^= 1;
    std::vector<uint8_t> inconsistent = EncodeDrawingFile(HandMadeFile());
    inconsistent[27] = 0x40;
    Reseal(inconsistent);
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', '\n'};
    constexpr uint64_t kThreeGB = uint64_t(3) << 30;
    std::vector<uint8_t> pointsPastTheEnd = Header(kThreeGB - 24, 1);
    pointsPastTheEnd.insert(pointsPastTheEnd.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    constexpr uint64_t kHeader = 4096, kPiece = 1 << 17, kWhole = UINT64_MAX;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint64_t sparseTail;
        const char* reason;
        uint64_t mostRead;
    } cases[] = {
        {"text", text, 0, "it is not a drawing file", kHeader},
        {"text with a huge tail", text, kThreeGB, "it is not a drawing file", kHeader},
        {"half a header",
         {kDrawingFileMagic, kDrawingFileMagic + 8},
         0,
         "header is incomplete",
         kHeader},
        {"a 3 GB file whose header says less", Header(98458), kThreeGB - 24,
         "3221126990 bytes follow the end of the drawing", kHeader},
        {"a header longer than the file", Header(5000), 100, "100 of 5000 bytes", kHeader},
        {"more than a store holds", Header((uint64_t(1) << 32) + 1), (uint64_t(1) << 32) + 1,
         "more than any drawing", kHeader},
        {"a flipped bit", damaged, 0, "checksum", kWhole},
        {"a count past the end", inconsistent, 0, "runs past", kHeader},
        {"3 GB whose header fits, an empty drawing at its start", Header(kThreeGB - 24, 1),
         kThreeGB - 24, "3221225432 bytes follow the end of the drawing", kPiece},
        {"3 GB whose header fits, its points past the end", pointsPastTheEnd, kThreeGB - 28,
         "the number of points (4294967295) runs past the end of the file", kPiece},
    };
    for (const Case& c : cases) {
        Write(c.bytes, c.sparseTail);
        const uint64_t before = BytesRead();
        const DrawingFileRead read = ReadDrawingFile(m_fd);
        const uint64_t read_bytes = BytesRead() - before;
        EXPECT_EQ(read.outcome, DrawingFileRead::Outcome::Refused) << c.name;
        EXPECT_NE(read.reason.find(c.reason), std::string::npos) << c.name << ": " << read.reason;
        EXPECT_LT(read_bytes, c.mostRead) << c.name;
    }
}

// The layout is followed across the pieces it is read in: a drawing of
// several comes back whole, and a fault at its end is found by the layout
// check, in the decoder's words, before the checksum is taken.
TEST_F(ReaderTest, LayoutIsFollowedAcrossPieces) {
    DrawingFile file = SampleHistory(11).Make(10, 100, 20);
    for (uint32_t id = 1000; id < 13000; ++id) {
        file.base.points.push_back({id, int32_t(id), 0});
        file.base.shapes.push_back({id, 1, {id, id + 1}});
    }
    std::ranges::sort(file.base.points, {}, &FilePoint::id);
    std::ranges::sort(file.base.shapes, {}, &FileShape::id);
    file.redo.emplace_back(); // the file ends with its record count
    const std::vector<uint8_t> good = EncodeDrawingFile(file);
    ASSERT_GT(good.size(), 3u << 16);
    Write(good);
    const DrawingFileRead read = ReadDrawingFile(m_fd);
    ASSERT_EQ(read.outcome, DrawingFileRead::Outcome::Drawing) << read.reason;
    EXPECT_EQ(read.drawing, file);

    const std::function<void(std::vector<uint8_t>&)> faults[] = {
        [](auto& b) { b.push_back(0); },
        [](auto& b) { b.pop_back(); },
        [](auto& b) { std::fill(b.end() - 4, b.end(), 0xFF); },
    };
    for (const auto& fault : faults) {
        std::vector<uint8_t> bytes = good;
        fault(bytes);
        Reseal(bytes);
        DrawingFile decoded;
        std::string decoderReason, layoutReason;
        ASSERT_FALSE(DecodeDrawingFile(bytes, &decoded, &decoderReason));
        Write(bytes);
        EXPECT_FALSE(CheckDrawingFileLayout(m_fd, bytes.size() - 24, &layoutReason));
        EXPECT_EQ(layoutReason, decoderReason);
        EXPECT_EQ(ReadDrawingFile(m_fd).reason, decoderReason);
    }
}

// A file whose checksum field is zero is checked like any other.
TEST_F(ReaderTest, ZeroChecksumFieldIsNoExemption) {
    std::vector<uint8_t> bytes = EncodeDrawingFile(HandMadeFile());
    std::fill(bytes.begin() + 12, bytes.begin() + 16, 0);
    DrawingFile file;
    std::string reason;
    EXPECT_FALSE(DecodeDrawingFile(bytes, &file, &reason));
    EXPECT_EQ(reason, kDrawingFileCrcMismatch);
    Write(bytes);
    EXPECT_EQ(ReadDrawingFile(m_fd).reason, kDrawingFileCrcMismatch);
}

// The drawing after every undo step, and the redo steps from there.
DrawingImage Current(const DrawingFile& file) {
    DrawingReplay replay(file.base);
    std::string why;
    for (const DrawingStep& step : file.undo)
        EXPECT_TRUE(replay.Apply(step, &why)) << why;
    return replay.Image();
}

DrawingImage Redone(const DrawingFile& file) {
    DrawingReplay replay(Current(file));
    std::string why;
    for (const DrawingStep& step : file.redo)
        EXPECT_TRUE(replay.Apply(step, &why)) << why;
    return replay.Image();
}

TEST(BoundedDecode, KeepsTheNewestStepsAndFoldsTheRestIntoTheBase) {
    struct Case {
        HistoryBound bound;
        size_t undo, redo;
    } cases[] = {
        {{100, 1000000}, 40, 15}, // within the bound: nothing changes
        {{10, 1000000}, 10, 10},  // the step count binds
        {{40, 12}, 0, 0},         // the record count binds (set below)
    };
    for (const Case& c : cases) {
        const DrawingFile file = SampleHistory(7).Make(20, 40, 15);
        DrawingFile folded;
        std::string reason;
        ASSERT_TRUE(DecodeDrawingFile(EncodeDrawingFile(file), &folded, &reason, c.bound))
            << reason;
        size_t undo = c.undo, redo = c.redo;
        if (c.bound.records < 1000) {
            // As many of the newest steps as stay within the records.
            size_t records = 0;
            for (undo = 0; undo < file.undo.size(); ++undo) {
                records += file.undo[file.undo.size() - 1 - undo].RecordCount();
                if (records > c.bound.records)
                    break;
            }
            records = 0;
            for (redo = 0; redo < file.redo.size(); ++redo) {
                records += file.redo[redo].RecordCount();
                if (records > c.bound.records)
                    break;
            }
            ASSERT_GT(undo, 0u);
            ASSERT_LT(undo, file.undo.size());
        }
        ASSERT_EQ(folded.undo.size(), undo);
        ASSERT_EQ(folded.redo.size(), redo);
        EXPECT_TRUE(std::equal(folded.undo.begin(), folded.undo.end(),
                               file.undo.end() - static_cast<ptrdiff_t>(undo)));
        EXPECT_TRUE(std::equal(folded.redo.begin(), folded.redo.end(), file.redo.begin()));
        EXPECT_EQ(Current(folded), Current(file));
        if (redo == file.redo.size()) {
            EXPECT_EQ(Redone(folded), Redone(file));
        }
    }
}

// A folded step is checked as it is folded, and named by its place in the
// file, as are the steps kept.
TEST(BoundedDecode, FoldedAndKeptStepsAreCheckedAndNamedByTheirPlace) {
    for (size_t wrong : {2, 35}) {
        DrawingFile file = SampleHistory(5).Make(10, 40, 0);
        file.undo[wrong].pointsErased.push_back(99999);
        DrawingFile decoded;
        std::string reason;
        EXPECT_FALSE(DecodeDrawingFile(EncodeDrawingFile(file), &decoded, &reason, {10, 1000}));
        EXPECT_EQ(reason, "undo step " + std::to_string(wrong + 1) +
                              " erases point 99999, which is not there");
    }
}

TEST_F(ReaderTest, LongHistoryComesBackWithinTheBound) {
    const DrawingFile file = SampleHistory(3).Make(10, 300, 50);
    Write(EncodeDrawingFile(file));
    const DrawingFileRead read = ReadDrawingFile(m_fd, {25, 1000000});
    ASSERT_EQ(read.outcome, DrawingFileRead::Outcome::Drawing) << read.reason;
    EXPECT_EQ(read.drawing.undo.size(), 25u);
    EXPECT_EQ(read.drawing.redo.size(), 25u);
    EXPECT_EQ(Current(read.drawing), Current(file));
}

} // namespace
