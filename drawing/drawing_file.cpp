/*
 * Writes a drawing with its history as a flat run of bytes and reads it back. Encoding puts a
 * header before the base points, base shapes, step counts and steps, and fills in the checksum and
 * length last. Decoding passes through the header check, the checksum, the structural read and a
 * trial replay in that order, and the first failure ends it with a reason in the caller's string.
 * During the read, the oldest undo steps beyond the history bound are folded into the base, while
 * redo steps beyond it are parsed and dropped.
 */
#include "drawing/drawing_file.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <deque>
#include <iterator>
#include <optional>

#include "drawing/drawing_replay.h"
#include "drawing/file_bytes.h"
#include "drawing/file_layout.h"

namespace {

void PutPoint(ByteWriter& w, const FilePoint& p) {
    w.U32(p.id);
    w.I32(p.x);
    w.I32(p.y);
}

void PutShape(ByteWriter& w, const FileShape& s) {
    w.U32(s.id);
    w.I32(s.kind);
    // The count goes ahead of the ids so that the reader can check it before making room for them.
    w.U32(static_cast<uint32_t>(s.pointIds.size()));
    for (uint32_t id : s.pointIds)
        w.U32(id);
}

void PutStep(ByteWriter& w, const DrawingStep& step) {
    // One count covers all six lists. Each record carries its own op byte, so the reader does not
    // depend on the grouping by kind used below.
    w.U32(static_cast<uint32_t>(step.RecordCount()));
    auto points = [&](RecordOp op, const std::vector<FilePoint>& list) {
        for (const FilePoint& p : list) {
            w.U8(op);
            PutPoint(w, p);
        }
    };
    auto shapes = [&](RecordOp op, const std::vector<FileShape>& list) {
        for (const FileShape& s : list) {
            w.U8(op);
            PutShape(w, s);
        }
    };
    auto ids = [&](RecordOp op, const std::vector<uint32_t>& list) {
        for (uint32_t id : list) {
            w.U8(op);
            w.U32(id);
        }
    };
    points(kPointAdded, step.pointsAdded);
    points(kPointChanged, step.pointsChanged);
    ids(kPointErased, step.pointsErased);
    shapes(kShapeAdded, step.shapesAdded);
    shapes(kShapeChanged, step.shapesChanged);
    ids(kShapeErased, step.shapesErased);
}

// Reads the contents; every failure leaves its reason and stops the read.
class ContentsReader {
public:
    ContentsReader(std::span<const uint8_t> contents, HistoryBound bound, std::string* reason)
        : m_in(contents), m_check(m_in, reason), m_bound(bound), m_reason(reason) {}

    bool Read(DrawingFile* file) {
        if (!Points(&file->base.points) || !Shapes(&file->base.shapes))
            return false;
        // The counts are 32 bits wide in the file but are added as 64, so two counts of 0xFFFFFFFF
        // cannot wrap round to a small sum.
        const uint64_t undo = m_in.U32();
        const uint64_t redo = m_in.U32();
        if (!m_check.StepCount(undo + redo))
            return false;
        // The order matters: the reader moves through the bytes once, and the final check belongs
        // after the last step.
        return UndoSteps(undo, file) && RedoSteps(redo, &file->redo) && m_check.Finished();
    }

    // The undo steps applied to the base as they were read.
    uint64_t Folded() const { return m_folded; }

private:
    bool Fail(std::string reason) {
        *m_reason = std::move(reason);
        return false;
    }

    FilePoint Point() {
        FilePoint p;
        p.id = m_in.U32();
        p.x = m_in.I32();
        p.y = m_in.I32();
        return p;
    }

    bool Shape(FileShape* s) {
        s->id = m_in.U32();
        s->kind = m_in.I32();
        const uint32_t n = m_in.U32();
        // The count comes from the file, so it is checked before the resize that would allocate
        // for it.
        if (!m_check.PointList(s->id, n))
            return false;
        s->pointIds.resize(n);
        for (uint32_t& id : s->pointIds)
            id = m_in.U32();
        return true;
    }

    template <class Record> bool Ascending(const std::vector<Record>& records, const char* what) {
        // Ids must rise strictly: 3, 5, 5 fails with "point 5 appears twice", and 3, 5, 4 with "4
        // after 5". Lists of no or one record pass.
        for (size_t i = 1; i < records.size(); ++i) {
            const uint32_t before = records[i - 1].id, id = records[i].id;
            if (id == before)
                return Fail(std::string(what) + " " + std::to_string(id) + " appears twice");
            if (id < before)
                return Fail(std::string(what) + "s are not in ascending order (" +
                            std::to_string(id) + " after " + std::to_string(before) + ")");
        }
        return true;
    }

    bool Points(std::vector<FilePoint>* points) {
        const uint32_t n = m_in.U32();
        if (!m_check.PointCount(n))
            return false;
        points->resize(n);
        for (FilePoint& p : *points)
            p = Point();
        return Ascending(*points, "point");
    }

    bool Shapes(std::vector<FileShape>* shapes) {
        const uint32_t n = m_in.U32();
        if (!m_check.ShapeCount(n))
            return false;
        shapes->resize(n);
        for (FileShape& s : *shapes)
            if (!Shape(&s))
                return false;
        return Ascending(*shapes, "shape");
    }

    // The newest steps within the bound stay in a window; each step that
    // falls out of it is applied to the base.
    bool UndoSteps(uint64_t count, DrawingFile* file) {
        std::deque<DrawingStep> kept;
        size_t records = 0;
        std::optional<DrawingReplay> fold;
        for (uint64_t i = 0; i < count; ++i) {
            DrawingStep& step = kept.emplace_back();
            if (!Step("undo", i, &step))
                return false;
            records += step.RecordCount();
            // A loop, because one large step can push several out, itself included. With a bound
            // of 2 steps and 5 small ones read, steps 0, 1 and 2 are folded and 3 and 4 stay.
            while (kept.size() > m_bound.steps || records > m_bound.records) {
                // The base is moved into the replay only when a step first falls out of the
                // window; from then until TakeImage() puts it back, file->base must not be read.
                if (!fold)
                    fold.emplace(std::move(file->base));
                std::string why;
                // Steps leave from the oldest on, so the number folded so far is also the index of
                // the step being applied.
                if (!fold->Apply(kept.front(), &why))
                    return Fail(StepName("undo", m_folded) + " " + why);
                // The count has to be taken off while the step is still in the window.
                records -= kept.front().RecordCount();
                kept.pop_front();
                ++m_folded;
            }
        }
        if (fold)
            file->base = std::move(*fold).TakeImage();
        file->undo.assign(std::make_move_iterator(kept.begin()),
                          std::make_move_iterator(kept.end()));
        return true;
    }

    // The nearest steps within the bound; the others are read and dropped.
    bool RedoSteps(uint64_t count, std::vector<DrawingStep>* steps) {
        size_t records = 0;
        bool keeping = true;
        DrawingStep dropped;
        for (uint64_t i = 0; i < count; ++i) {
            dropped = {};
            // A dropped step must still be parsed, since a step states its number of records but
            // not its length in bytes, and the next one starts where it ends.
            DrawingStep& step = keeping ? steps->emplace_back() : dropped;
            if (!Step("redo", i, &step))
                return false;
            if (!keeping)
                continue;
            records += step.RecordCount();
            // The first step that exceeds the bound ends the keeping for good, as later steps
            // build on it. With room for 10 records, steps of 6, 5 and 1 leave only the first.
            if (steps->size() > m_bound.steps || records > m_bound.records) {
                steps->pop_back();
                keeping = false;
            }
        }
        return true;
    }

    bool Step(const char* list, uint64_t index, DrawingStep* step) {
        const uint32_t records = m_in.U32();
        if (!m_check.RecordCount(list, index, records))
            return false;
        for (uint32_t r = 0; r < records; ++r) {
            const uint8_t op = m_in.U8();
            switch (op) {
            case kPointAdded:
                step->pointsAdded.push_back(Point());
                break;
            case kPointChanged:
                step->pointsChanged.push_back(Point());
                break;
            case kPointErased:
                step->pointsErased.push_back(m_in.U32());
                break;
            case kShapeErased:
                step->shapesErased.push_back(m_in.U32());
                break;
            case kShapeAdded:
            case kShapeChanged: {
                // This list hides the parameter of the same name inside the case; the default
                // branch below still sees the parameter.
                auto& list = op == kShapeAdded ? step->shapesAdded : step->shapesChanged;
                if (!Shape(&list.emplace_back()))
                    return false;
                break;
            }
            default:
                return m_check.UnknownRecord(list, index, op);
            }
            // Asked after each record, so a step that claims a huge number of records stops at the
            // first one that fails the check.
            if (!m_check.Within())
                return false;
        }
        return true;
    }

    // Must stay declared before m_check, which is constructed from it; members are initialized in
    // the order of declaration.
    ByteReader m_in;
    LayoutChecks<ByteReader> m_check;
    HistoryBound m_bound;
    std::string* m_reason;
    uint64_t m_folded = 0;
};

// The undo steps kept are numbered after the folded ones.
bool Replays(const DrawingFile& file, uint64_t folded, std::string* reason) {
    // One replay serves both lists: the undo steps lead from the base to the current drawing, and
    // the redo steps go on from there.
    DrawingReplay replay(file.base);
    auto steps = [&](const std::vector<DrawingStep>& list, const char* name, uint64_t first) {
        for (size_t i = 0; i < list.size(); ++i) {
            std::string why;
            // With 3 steps folded, the first kept undo step is reported under index 3, its place
            // in the file.
            if (!replay.Apply(list[i], &why)) {
                *reason = StepName(name, first + i) + " " + why;
                return false;
            }
        }
        return true;
    };
    return steps(file.undo, "undo", folded) && steps(file.redo, "redo", 0);
}

} // namespace

bool HasDrawingMagic(std::span<const uint8_t> bytes) {
    // The size test comes first, so input shorter than the magic gives false without being
    // compared.
    return bytes.size() >= sizeof kDrawingFileMagic &&
           std::memcmp(bytes.data(), kDrawingFileMagic, sizeof kDrawingFileMagic) == 0;
}

std::vector<uint8_t> EncodeDrawingFile(const DrawingFile& file) {
    assert(std::ranges::is_sorted(file.base.points, {}, &FilePoint::id) &&
           std::ranges::is_sorted(file.base.shapes, {}, &FileShape::id));
    std::vector<uint8_t> out;
    // An estimate for the base alone; the history is not counted, and the vector grows if it needs
    // more.
    out.reserve(kDrawingFileHeaderSize + 8 + file.base.points.size() * kPointBytes +
                file.base.shapes.size() * (kShapeBytes + 8));
    ByteWriter w(out);
    for (uint8_t byte : kDrawingFileMagic)
        w.U8(byte);
    w.U32(kDrawingFileVersion);
    w.U32(0); // crc and length, once the contents are known
    w.U64(0);

    w.U32(static_cast<uint32_t>(file.base.points.size()));
    for (const FilePoint& p : file.base.points)
        PutPoint(w, p);
    w.U32(static_cast<uint32_t>(file.base.shapes.size()));
    for (const FileShape& s : file.base.shapes)
        PutShape(w, s);
    w.U32(static_cast<uint32_t>(file.undo.size()));
    w.U32(static_cast<uint32_t>(file.redo.size()));
    for (const DrawingStep& step : file.undo)
        PutStep(w, step);
    for (const DrawingStep& step : file.redo)
        PutStep(w, step);

    const std::span<const uint8_t> contents(out.data() + kDrawingFileHeaderSize,
                                            out.size() - kDrawingFileHeaderSize);
    // The fields get a vector of their own because contents points into out, and appending there
    // could move its storage.
    std::vector<uint8_t> fields;
    ByteWriter f(fields);
    f.U32(DrawingFileCrc(0, contents));
    f.U64(contents.size());
    // Offset 12 is where the zeros were written. The 4-byte checksum and 8-byte length replace
    // exactly those 12 bytes, in the order in which CheckDrawingFileHeader reads them.
    std::copy(fields.begin(), fields.end(), out.begin() + 12);
    return out;
}

bool CheckDrawingFileHeader(std::span<const uint8_t> header, uint64_t contentsSize, uint32_t* crc,
                            std::string* reason) {
    // Tested before the size, so a short file of another kind is called foreign, and only one that
    // starts with the magic is called truncated.
    if (!HasDrawingMagic(header)) {
        *reason = "it is not a drawing file";
        return false;
    }
    if (header.size() < kDrawingFileHeaderSize) {
        *reason = "the file is truncated (its header is incomplete)";
        return false;
    }
    ByteReader fields(header.subspan(sizeof kDrawingFileMagic, 16));
    const uint32_t version = fields.U32();
    *crc = fields.U32();
    const uint64_t length = fields.U64();
    if (version != kDrawingFileVersion) {
        *reason = "it is of version " + std::to_string(version) + ", and this program reads " +
                  "version " + std::to_string(kDrawingFileVersion);
        return false;
    }
    // A stated length of 500 with 480 bytes present is reported as truncated; with 510 present,
    // the 10 extra bytes are reported instead.
    if (length > contentsSize) {
        *reason = "the file is truncated (" + std::to_string(contentsSize) + " of " +
                  std::to_string(length) + " bytes of contents)";
        return false;
    }
    if (length < contentsSize) {
        *reason = FollowsTheEnd(contentsSize - length);
        return false;
    }
    if (length > kDrawingFileMaxContents) {
        *reason = "its " + std::to_string(length) +
                  " bytes of contents are more than any drawing this program can hold";
        return false;
    }
    return true;
}

uint32_t DrawingFileCrc(uint32_t crc, std::span<const uint8_t> contents) {
    // Takes the checksum so far, so contents can be summed in pieces, starting from 0. crc32_z
    // accepts a size_t length, where crc32 takes a narrower type.
    return static_cast<uint32_t>(crc32_z(crc, contents.data(), contents.size()));
}

bool DecodeDrawingFile(std::span<const uint8_t> bytes, DrawingFile* file, std::string* reason,
                       HistoryBound bound) {
    // Limited to the bytes present, so that the spans stay in range for short input, which the
    // header check then refuses.
    const size_t headerSize = std::min(bytes.size(), kDrawingFileHeaderSize);
    const std::span<const uint8_t> contents = bytes.subspan(headerSize);
    uint32_t crc = 0;
    if (!CheckDrawingFileHeader(bytes.first(headerSize), contents.size(), &crc, reason))
        return false;
    // Compared before any parsing, so damaged contents are reported as such and not as some odd
    // record.
    if (DrawingFileCrc(0, contents) != crc) {
        *reason = kDrawingFileCrcMismatch;
        return false;
    }
    *file = DrawingFile{};
    ContentsReader reader(contents, bound, reason);
    // The replay runs only on a file that was read completely. After a false return *file may be
    // partly filled and should not be used.
    return reader.Read(file) && Replays(*file, reader.Folded(), reason);
}
