/*
 * Turns an open file into a drawing in passes over the same descriptor: header, layout, checksum,
 * then the full read and decode. Each pass runs only if the one before succeeded, and the whole
 * file is held in memory only for the last.
 */
#include "drawing/drawing_file_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <vector>

#include "drawing/file_pieces.h"

namespace {

DrawingFileRead Refused(std::string reason) {
    DrawingFileRead read;
    read.reason = std::move(reason);
    return read;
}

// The contents' checksum, read a piece at a time.
bool ContentsCrc(int fd, uint64_t length, uint32_t* crc) {
    std::vector<uint8_t> piece(std::min<uint64_t>(length, 1 << 20));
    *crc = 0;
    // For 2,500,000 bytes the pieces are 1,048,576, 1,048,576 and 402,848; for none the loop is
    // skipped and the checksum stays 0.
    for (uint64_t at = 0; at < length;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(piece.size(), length - at));
        if (!ReadAt(fd, {piece.data(), n}, kDrawingFileHeaderSize + at))
            return false;
        *crc = DrawingFileCrc(*crc, {piece.data(), n});
        at += n;
    }
    return true;
}

} // namespace

DrawingFileRead ReadDrawingFile(int fd, HistoryBound bound) {
    assert(fd >= 0);
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return Refused(std::strerror(errno));
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (size == 0) {
        DrawingFileRead read;
        read.outcome = DrawingFileRead::Outcome::Empty;
        return read;
    }
    // A file shorter than a header is read whole, so size - bytes.size() is then 0 and cannot
    // wrap.
    std::vector<uint8_t> bytes(std::min<uint64_t>(size, kDrawingFileHeaderSize));
    if (!ReadAt(fd, bytes, 0))
        return Refused(ReadFailure());
    uint32_t crc = 0, found = 0;
    std::string reason;
    if (!CheckDrawingFileHeader(bytes, size - bytes.size(), &crc, &reason) ||
        !CheckDrawingFileLayout(fd, size - bytes.size(), &reason))
        return Refused(reason);
    if (!ContentsCrc(fd, size - bytes.size(), &found))
        return Refused(ReadFailure());
    if (found != crc)
        return Refused(kDrawingFileCrcMismatch);
    // Growing the vector keeps the header already at its front, so only the contents are read, in
    // behind it.
    bytes.resize(size);
    if (!ReadAt(fd, std::span(bytes).subspan(kDrawingFileHeaderSize), kDrawingFileHeaderSize))
        return Refused(ReadFailure());
    DrawingFileRead read;
    // The outcome is still Refused from its default here, and the decoder has written the reason
    // into the same result.
    if (!DecodeDrawingFile(bytes, &read.drawing, &read.reason, bound))
        return read;
    read.outcome = DrawingFileRead::Outcome::Drawing;
    return read;
}
