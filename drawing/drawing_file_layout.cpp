/*
 * Walks a file's contents in layout order without keeping a record: counts are read and tested,
 * the rest is skipped. LayoutWalk takes bytes from a PieceReader and asks LayoutChecks about each
 * count, and the first refusal ends the walk. CheckDrawingFileLayout runs one walk and settles
 * which reason the caller sees.
 */
#include "drawing/drawing_file_reader.h"

#include <cassert>

#include "drawing/file_layout.h"
#include "drawing/file_pieces.h"

namespace {

// DecodeDrawingFile's walk of the contents, its counts followed and its
// records stepped over.
class LayoutWalk {
public:
    LayoutWalk(int fd, uint64_t length, std::string* reason)
        : m_in(fd, kDrawingFileHeaderSize, length), m_check(m_in, reason) {}

    bool Walk() {
        const uint32_t points = m_in.U32();
        if (!m_check.PointCount(points))
            return false;
        // Widened before multiplying: 400,000,000 points of 12 bytes make 4,800,000,000, more than
        // 32 bits hold.
        m_in.Skip(uint64_t(points) * kPointBytes);
        const uint32_t shapes = m_in.U32();
        if (!m_check.ShapeCount(shapes))
            return false;
        for (uint32_t i = 0; i < shapes; ++i)
            if (!Shape())
                return false;
        // Held in 64 bits so that the sum of two u32 counts cannot wrap.
        const uint64_t undo = m_in.U32();
        const uint64_t redo = m_in.U32();
        if (!m_check.StepCount(undo + redo))
            return false;
        for (uint64_t i = 0; i < undo; ++i)
            if (!Step("undo", i))
                return false;
        for (uint64_t i = 0; i < redo; ++i)
            if (!Step("redo", i))
                return false;
        return m_check.Finished();
    }

    const std::string& Failure() const { return m_in.Failure(); }

private:
    // Serves the base's shapes and the shape records of steps alike, since both store the same
    // fields.
    bool Shape() {
        const uint32_t id = m_in.U32();
        m_in.Skip(4); // kind
        const uint32_t n = m_in.U32();
        if (!m_check.PointList(id, n))
            return false;
        m_in.Skip(uint64_t(n) * kIdBytes);
        return true;
    }

    bool Step(const char* list, uint64_t index) {
        const uint32_t records = m_in.U32();
        if (!m_check.RecordCount(list, index, records))
            return false;
        for (uint32_t r = 0; r < records; ++r) {
            const uint8_t op = m_in.U8();
            switch (op) {
            case kPointAdded:
            case kPointChanged:
                m_in.Skip(kPointBytes);
                break;
            case kPointErased:
            case kShapeErased:
                m_in.Skip(kIdBytes);
                break;
            case kShapeAdded:
            case kShapeChanged:
                if (!Shape())
                    return false;
                break;
            default:
                return m_check.UnknownRecord(list, index, op);
            }
            // Tested after each record, so the loop need not run out a large count once the
            // contents are overrun.
            if (!m_check.Within())
                return false;
        }
        return true;
    }

    // Must stay declared before m_check, which is constructed from it.
    PieceReader m_in;
    LayoutChecks<PieceReader> m_check;
};

} // namespace

bool CheckDrawingFileLayout(int fd, uint64_t length, std::string* reason) {
    assert(fd >= 0);
    LayoutWalk walk(fd, length, reason);
    if (walk.Walk())
        return true;
    // A failed read outranks whatever a check made of the bytes, so its reason replaces theirs.
    if (!walk.Failure().empty())
        *reason = walk.Failure();
    return false;
}
