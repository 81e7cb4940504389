// Reading a drawing file with its cost bounded by the file's own header: a
// file that is not a drawing, or whose header does not fit its size, is
// refused before its contents are read; one whose layout cannot fit its
// size, from the piece where that shows; and a damaged one before its
// contents are held, so that no file costs more than a sound drawing of its
// size.
#pragma once

#include <string>

#include "drawing/drawing_file.h"

struct DrawingFileRead {
    enum class Outcome {
        Drawing, // drawing holds the file's drawing, its history within the bound
        Empty,   // a 0-byte file: there is nothing to load
        Refused, // reason says why, in words for the user
    };
    Outcome outcome = Outcome::Refused;
    DrawingFile drawing;
    std::string reason;
};

// Reads the open file fd from its start. A file that is not empty and does
// not begin with the magic is refused ("it is not a drawing file"); so is
// one whose header's length is not its size, whose contents exceed
// kDrawingFileMaxContents, that CheckDrawingFileLayout refuses, whose
// checksum does not match (both found reading it in pieces, holding none),
// or that DecodeDrawingFile refuses; a read that fails gives the system's
// reason. An accepted file's history is cut to bound as DecodeDrawingFile
// cuts it. Memory: the file's size and what decoding it takes.
// Precondition: fd is open for reading on a regular file; it stays open.
DrawingFileRead ReadDrawingFile(int fd, HistoryBound bound = kFileHistoryBound);

// Follows the counts of the length bytes of contents after fd's header, a
// piece at a time, building nothing: each count within what is left, each
// record of a known type, the drawing ending where the contents end. True
// when they hold; otherwise false with *reason in DecodeDrawingFile's words
// (which refuses every such file too), or the system's reason when a read
// fails. The ids, the order and the steps' consistency are left to the
// decoder. Memory: one piece, 64 KiB.
// Precondition: fd is open for reading on a file of at least the header and
// length bytes.
bool CheckDrawingFileLayout(int fd, uint64_t length, std::string* reason);
