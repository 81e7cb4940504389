// The layout check against the decoder on the fuzz run's mutated files:
// whatever the check refuses the decoder refuses too, in the same words
// where the decoder's reason is one of the layout's; a file the check passes
// is never refused by the decoder for its layout; and a file read from disk
// is refused exactly when the decoder refuses its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "drawing/drawing_file_reader.h"
#include "tests/drawing/mutated_files.h"
#include "tests/drawing/scratch_file.h"

namespace {

bool IsLayoutReason(const std::string& reason) {
    for (const char* words : {"the file is truncated", "runs past the end of the file",
                              "follow the end of the drawing", "holds a record of unknown type"})
        if (reason.find(words) != std::string::npos)
            return true;
    return false;
}

TEST(DrawingFileLayout, RefusesOnlyWhatTheDecoderRefuses) {
    ScratchFile scratch;
    const int fd = scratch.Fd();
    ASSERT_GE(fd, 0);

    MutatedFiles files;
    size_t checked = 0, refused = 0, refusedWithTheirChecksum = 0;
    const size_t cases = FuzzCases();
    for (size_t c = 0; c < cases; ++c) {
        const std::vector<uint8_t> bytes = files.Next(c);
        const std::span<const uint8_t> header = std::span(bytes).first(
                                           std::min(bytes.size(), kDrawingFileHeaderSize)),
                                       contents = std::span(bytes).subspan(header.size());
        uint32_t crc = 0;
        std::string reason;
        if (!CheckDrawingFileHeader(header, contents.size(), &crc, &reason))
            continue; // refused before the layout is looked at
        ASSERT_TRUE(scratch.Write(bytes));

        std::string layoutReason, decoderReason;
        const bool laidOut = CheckDrawingFileLayout(fd, contents.size(), &layoutReason);
        DrawingFile file;
        const bool decoded = DecodeDrawingFile(bytes, &file, &decoderReason);
        const bool sealed = DrawingFileCrc(0, contents) == crc;
        ++checked;
        if (!laidOut) {
            ++refused;
            refusedWithTheirChecksum += sealed;
            EXPECT_FALSE(decoded) << "case " << c << ": " << layoutReason;
            if (sealed && IsLayoutReason(decoderReason)) {
                EXPECT_EQ(layoutReason, decoderReason) << "case " << c;
            }
        } else if (sealed) {
            EXPECT_FALSE(IsLayoutReason(decoderReason)) << "case " << c << ": " << decoderReason;
        }
        const DrawingFileRead read = ReadDrawingFile(fd);
        EXPECT_EQ(read.outcome == DrawingFileRead::Outcome::Drawing, decoded) << "case " << c;
        if (HasFailure())
            FAIL() << "case " << c;
    }
    // Enough of the layout's faults come with a sound checksum that the
    // decoder's own walk meets them.
    EXPECT_GT(refusedWithTheirChecksum, cases / 10);
    RecordProperty("checked", std::to_string(checked));
    RecordProperty("refused", std::to_string(refused));
}

} // namespace
