// Reading an open file at given offsets, a piece at a time, so that what is
// held stays one piece whatever the file's size.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Fills out from offset at; false with errno set when the system fails, or
// with errno 0 when the file ends first.
bool ReadAt(int fd, std::span<uint8_t> out, uint64_t at);

// Why ReadAt failed, in words for the user.
std::string ReadFailure();

// The fields of length bytes of fd from offset begin, with ByteReader's rule:
// a read past their end yields 0 and marks the reader overrun. A read that
// fails marks it overrun too, and Failure() says why.
class PieceReader {
public:
    PieceReader(int fd, uint64_t begin, uint64_t length);

    uint8_t U8();
    uint32_t U32();
    void Skip(uint64_t n);

    uint64_t Left() const { return m_length - m_at; }
    bool Overrun() const { return m_overrun; }
    // Empty unless a read failed.
    const std::string& Failure() const { return m_failure; }

private:
    const uint8_t* Take(size_t n);

    int m_fd;
    uint64_t m_begin;
    uint64_t m_length;
    uint64_t m_at = 0;
    std::vector<uint8_t> m_piece;
    uint64_t m_pieceAt = 0; // the offset from begin that m_piece holds
    size_t m_pieceSize = 0; // the bytes of m_piece read
    bool m_overrun = false;
    std::string m_failure;
};
