// The drawing file: a drawing and its Undo history in a format of our own.
//
// A file holds logical records only (ids, coordinates, kinds, point-id
// lists), never store memory or page deltas: those carry raw addresses, and a
// file must never be able to make the program follow a pointer it chose.
//
// Layout. Every field is little-endian and fixed-width (u8, u32, i32, u64),
// so a file reads the same on every machine.
//
//   header, 24 bytes
//     magic     8 bytes  89 51 4C 4F 0D 0A 1A 0A   ("\x89QLO\r\n\x1A\n")
//     version   u32      kDrawingFileVersion
//     crc       u32      zlib crc32 of the contents
//     length    u64      bytes of contents; the file ends with them
//   contents
//     base drawing, the drawing before the oldest step the file keeps:
//       point count u32, then each point:  id u32, x i32, y i32
//       shape count u32, then each shape:  id u32, kind i32, n u32, n point ids u32
//       both in strictly ascending id order
//     undo count u32, redo count u32
//     the undo steps, oldest first, then the redo steps, the one Redo would
//     apply next first. A step: record count u32, then its records, each an
//     op byte and its fields:
//       1 point added    id u32, x i32, y i32
//       2 point changed  id u32, x i32, y i32
//       3 point erased   id u32
//       4 shape added    id u32, kind i32, n u32, n point ids u32
//       5 shape changed  id u32, kind i32, n u32, n point ids u32
//       6 shape erased   id u32
//
// Steps go forward: the base plus the undo steps is the drawing at Save, and
// the redo steps carry on from there. A step names each point id and each
// shape id at most once; an added id must be absent, a changed or erased one
// present. Point ids and shape ids are separate number spaces; point-id
// lists are not checked against the points (a shape may name an erased
// point), kinds are any 32-bit value and coordinates any 32-bit values.
//
// A two-point shape costs 44 bytes in the base (20 for the shape, 12 for
// each point), and a step that adds one such shape 51 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr uint32_t kDrawingFileVersion = 1;
inline constexpr size_t kDrawingFileHeaderSize = 24;
inline constexpr uint8_t kDrawingFileMagic[8] = {0x89, 'Q', 'L', 'O', '\r', '\n', 0x1A, '\n'};
// The most contents a file may have, more than a drawing's store could hold
// (every store lies in one 4 GiB range); a larger file is refused unread.
inline constexpr uint64_t kDrawingFileMaxContents = uint64_t(1) << 32;
inline constexpr const char* kDrawingFileCrcMismatch =
    "the checksum does not match: the file is damaged";

struct FilePoint {
    uint32_t id;
    int32_t x;
    int32_t y;
    bool operator==(const FilePoint&) const = default;
};

struct FileShape {
    uint32_t id;
    int32_t kind;
    std::vector<uint32_t> pointIds;
    bool operator==(const FileShape&) const = default;
};

// A whole drawing, both lists in ascending id order.
struct DrawingImage {
    std::vector<FilePoint> points;
    std::vector<FileShape> shapes;
    bool operator==(const DrawingImage&) const = default;
};

// What one transaction changed, as net changes of single ids.
struct DrawingStep {
    std::vector<FilePoint> pointsAdded;
    std::vector<FilePoint> pointsChanged;
    std::vector<uint32_t> pointsErased;
    std::vector<FileShape> shapesAdded;
    std::vector<FileShape> shapesChanged;
    std::vector<uint32_t> shapesErased;
    bool operator==(const DrawingStep&) const = default;

    size_t RecordCount() const {
        return pointsAdded.size() + pointsChanged.size() + pointsErased.size() +
               shapesAdded.size() + shapesChanged.size() + shapesErased.size();
    }
};

struct DrawingFile {
    DrawingImage base;
    std::vector<DrawingStep> undo; // oldest first
    std::vector<DrawingStep> redo; // the next to redo first
    bool operator==(const DrawingFile&) const = default;
};

// What a file keeps of a long history: the newest undo steps and the
// nearest redo steps, each side up to this many steps and this many
// records. Opening replays every step as a transaction, about 0.1 ms for a
// one-shape step (bench/file), so 10,000 steps keep Open near a second; the
// record count bounds the size of huge steps (a record takes 5 bytes for an
// erasure, 13 for a point, 21 for a two-point shape).
struct HistoryBound {
    size_t steps;
    size_t records;
};
inline constexpr HistoryBound kFileHistoryBound = {10000, 4000000};
// No bound: every step the file holds.
inline constexpr HistoryBound kWholeHistory = {SIZE_MAX, SIZE_MAX};

// Whether the bytes begin with the magic. Only such files are read as
// drawings; a shorter or different start is a file that holds no drawing.
bool HasDrawingMagic(std::span<const uint8_t> bytes);

// The whole file. The base's lists must be in ascending id order and the
// steps consistent with it, as DecodeDrawingFile demands.
std::vector<uint8_t> EncodeDrawingFile(const DrawingFile& file);

// Checks the header (the file's first bytes, at most kDrawingFileHeaderSize)
// against the size of what follows it, before any of that is read: magic,
// version, a length equal to contentsSize and within kDrawingFileMaxContents.
// True with *crc the checksum the contents must have; otherwise false with
// *reason in words for the user.
bool CheckDrawingFileHeader(std::span<const uint8_t> header, uint64_t contentsSize, uint32_t* crc,
                            std::string* reason);

// The checksum of the contents, continued from crc (0 to start), so that it
// may be taken piece by piece.
uint32_t DrawingFileCrc(uint32_t crc, std::span<const uint8_t> contents);

// Reads and checks a whole file that begins with the magic. True with *file
// filled when every check passes: known version, length and checksum, counts
// within the contents, ascending ids in the base, every step kept consistent
// with the drawing it applies to (checked by replaying it), nothing left over.
// Otherwise false with *reason saying what is wrong, in words for the user
// ("the checksum does not match: the file is damaged"), and *file
// unspecified. Allocates no more than the file's size justifies.
//
// Of a history longer than bound, *file keeps what Save would keep of it
// (ChangeJournal::Snapshot's rule): the newest undo steps, the older ones
// applied to the base as they are read (checked as they are applied), and
// the nearest redo steps, the farther ones read and dropped. Undo then
// reaches back to the oldest step kept, and the drawing is the file's.
bool DecodeDrawingFile(std::span<const uint8_t> bytes, DrawingFile* file, std::string* reason,
                       HistoryBound bound = kWholeHistory);
