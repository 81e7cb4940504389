// A file read a piece at a time reads as the same bytes held whole: fields
// that straddle the pieces' edges, skips over them, a read past the end, and
// a file that shrinks while it is read.
#include "drawing/file_pieces.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "drawing/file_bytes.h"
#include "tests/drawing/scratch_file.h"

namespace {

class PiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(m_fd, 0);
        std::mt19937 random(3);
        m_bytes.resize(300000);
        for (uint8_t& b : m_bytes)
            b = uint8_t(random());
        // The stretch read begins after a prefix that is not its own (a
        // hole of zeros).
        ASSERT_TRUE(m_file.Write(m_bytes, kBegin));
    }

    static constexpr size_t kBegin = 24;
    ScratchFile m_file;
    const int m_fd = m_file.Fd();
    std::vector<uint8_t> m_bytes;
};

TEST_F(PiecesTest, ReadsAsTheBytesHeldWhole) {
    PieceReader pieces(m_fd, kBegin, m_bytes.size());
    ByteReader whole(m_bytes);
    std::mt19937 random(8);
    size_t reads = 0;
    while (!whole.Overrun()) {
        switch (random() % 3) {
        case 0:
            ASSERT_EQ(pieces.U8(), whole.U8()) << "read " << reads;
            break;
        case 1:
            ASSERT_EQ(pieces.U32(), whole.U32()) << "read " << reads;
            break;
        case 2: {
            const uint32_t n = random() % 40;
            pieces.Skip(n);
            for (uint32_t i = 0; i < n; ++i)
                whole.U8();
            break;
        }
        }
        ++reads;
        ASSERT_EQ(pieces.Overrun(), whole.Overrun()) << "read " << reads;
        if (!whole.Overrun()) {
            ASSERT_EQ(pieces.Left(), whole.Left()) << "read " << reads;
        }
    }
    EXPECT_EQ(pieces.U32(), 0u);
    EXPECT_TRUE(pieces.Failure().empty());
}

TEST_F(PiecesTest, AFileThatShrinksWhileItIsReadSaysSo) {
    PieceReader pieces(m_fd, kBegin, m_bytes.size());
    pieces.U32();
    ASSERT_EQ(ftruncate(m_fd, 100000), 0);
    pieces.Skip(200000);
    EXPECT_EQ(pieces.U32(), 0u);
    EXPECT_TRUE(pieces.Overrun());
    EXPECT_EQ(pieces.Failure(), "the file changed while it was read");
}

} // namespace
