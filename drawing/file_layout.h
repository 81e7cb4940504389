// The contents' layout as both walks of it see it: DecodeDrawingFile, which
// builds the drawing, and CheckDrawingFileLayout, which only follows the
// counts through the file. Both make these checks at the same places with the
// same words, so that the layout check refuses only what the decoder refuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum RecordOp : uint8_t {
    kPointAdded = 1,
    kPointChanged,
    kPointErased,
    kShapeAdded,
    kShapeChanged,
    kShapeErased,
};

constexpr size_t kIdBytes = 4;
constexpr size_t kPointBytes = 12; // id, x, y
// The smallest encodings, which bound what a count may claim.
constexpr size_t kShapeBytes = 12; // id, kind, an empty point list
constexpr size_t kStepBytes = 4;
constexpr size_t kRecordBytes = 5;

inline std::string StepName(const char* list, uint64_t index) {
    return std::string(list) + " step " + std::to_string(index + 1);
}

inline std::string FollowsTheEnd(uint64_t bytes) {
    return bytes == 1 ? std::string("1 byte follows the end of the drawing")
                      : std::to_string(bytes) + " bytes follow the end of the drawing";
}

// The checks of a walk reading from In, a reader with ByteReader's Left()
// and Overrun(). Each is true when it holds; otherwise false with *reason.
template <class In> class LayoutChecks {
public:
    LayoutChecks(const In& in, std::string* reason) : m_in(in), m_reason(reason) {}

    bool PointCount(uint64_t n) {
        return Fits(n, kPointBytes, [] { return std::string("the number of points"); });
    }
    bool ShapeCount(uint64_t n) {
        return Fits(n, kShapeBytes, [] { return std::string("the number of shapes"); });
    }
    bool PointList(uint32_t shape, uint64_t n) {
        return Fits(n, kIdBytes,
                    [&] { return "the point list of shape " + std::to_string(shape); });
    }
    bool StepCount(uint64_t n) {
        return Fits(n, kStepBytes, [] { return std::string("the number of steps"); });
    }
    bool RecordCount(const char* list, uint64_t index, uint64_t n) {
        return Fits(n, kRecordBytes,
                    [&] { return "the number of records of " + StepName(list, index); });
    }

    // The reads so far stayed within the contents.
    bool Within() { return !m_in.Overrun() || Fail("the file is truncated"); }

    bool UnknownRecord(const char* list, uint64_t index, uint8_t op) {
        return Fail(StepName(list, index) + " holds a record of unknown type " +
                    std::to_string(op));
    }

    // After the last step: the contents end with it.
    bool Finished() {
        if (!Within())
            return false;
        return m_in.Left() == 0 || Fail(FollowsTheEnd(m_in.Left()));
    }

private:
    bool Fail(std::string reason) {
        *m_reason = std::move(reason);
        return false;
    }

    // count items at least `bytes` long each must fit in what is left, which
    // also bounds every allocation by the file's size. what() names the count.
    template <class What> bool Fits(uint64_t count, size_t bytes, What what) {
        if (!Within())
            return false;
        if (count > m_in.Left() / bytes)
            return Fail(what() + " (" + std::to_string(count) + ") runs past the end of the file");
        return true;
    }

    const In& m_in;
    std::string* m_reason;
};
