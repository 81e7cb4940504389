/*
 * Serves small reads in file order from one buffer of at most 64 KiB, refilled with pread, which
 * leaves the descriptor's own position alone. U8 and U32 go through Take, which refills when a
 * field is not wholly held; Skip just moves the position. Once set, the overrun mark stays, and
 * later reads yield 0.
 */
#include "drawing/file_pieces.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "drawing/file_bytes.h"

namespace {

constexpr size_t kPieceBytes = 64 << 10;

} // namespace

bool ReadAt(int fd, std::span<uint8_t> out, uint64_t at) {
    while (!out.empty()) {
        const ssize_t n = pread(fd, out.data(), out.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = 0;
            return false;
        }
        out = out.subspan(static_cast<size_t>(n));
        at += static_cast<uint64_t>(n);
    }
    return true;
}

std::string ReadFailure() {
    return errno != 0 ? std::strerror(errno) : "the file changed while it was read";
}

PieceReader::PieceReader(int fd, uint64_t begin, uint64_t length)
    : m_fd(fd), m_begin(begin), m_length(length),
      m_piece(static_cast<size_t>(std::min<uint64_t>(length, kPieceBytes))) {}

uint8_t PieceReader::U8() {
    const uint8_t* p = Take(1);
    return p ? *p : 0;
}

uint32_t PieceReader::U32() {
    const uint8_t* p = Take(4);
    return p ? ByteReader({p, 4}).U32() : 0;
}

void PieceReader::Skip(uint64_t n) {
    // Comparing n with Left() instead of adding it to m_at keeps a huge n from wrapping round.
    if (m_overrun || Left() < n) {
        m_overrun = true;
        return;
    }
    m_at += n;
}

// The next n bytes, from the piece held or a new piece that begins with them.
const uint8_t* PieceReader::Take(size_t n) {
    if (m_overrun || Left() < n) {
        m_overrun = true;
        return nullptr;
    }
    // A field that straddles the piece's end is read again whole: with 65536 bytes held from 0 and
    // m_at at 65534, U32 starts a new piece at 65534.
    if (m_at + n > m_pieceAt + m_pieceSize) {
        m_pieceAt = m_at;
        m_pieceSize = static_cast<size_t>(std::min<uint64_t>(m_piece.size(), Left()));
        if (!ReadAt(m_fd, {m_piece.data(), m_pieceSize}, m_begin + m_pieceAt)) {
            m_failure = ReadFailure();
            m_pieceSize = 0;
            m_overrun = true;
            return nullptr;
        }
    }
    const uint8_t* p = m_piece.data() + (m_at - m_pieceAt);
    m_at += n;
    return p;
}
