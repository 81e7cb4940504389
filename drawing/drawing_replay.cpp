/*
 * Applies steps to a drawing by recording the net change of each id beside the base, which stays
 * untouched until TakeImage moves records out of it. Apply numbers the step, tests each record
 * against the changes so far and, for an id without one, against the base, then writes the id's
 * entry. Image and TakeImage lay the entries over the base in one merge pass. The base must hold
 * its records in ascending id order, since both the search and the merge rely on it.
 */
#include "drawing/drawing_replay.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The search stops at the first id not below the one sought, so an id that falls in a gap lands on
// its successor and fails the equality test.
template <class Record> bool InBase(const std::vector<Record>& records, uint32_t id) {
    auto found = std::lower_bound(records.begin(), records.end(), id,
                                  [](const Record& r, uint32_t key) { return r.id < key; });
    return found != records.end() && found->id == id;
}

// The base with the net changes laid over it, in ascending id order; the
// base's records are moved, so a caller that keeps its base passes a copy.
template <class Record, class Changes>
std::vector<Record> Merge(std::vector<Record> base, const Changes& changes) {
    // A hash map has no order of its own, so the changed ids are sorted to walk in step with the
    // base.
    std::vector<uint32_t> ids;
    ids.reserve(changes.size());
    for (auto& [id, entry] : changes)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());

    std::vector<Record> merged;
    merged.reserve(base.size() + ids.size());
    auto next = base.begin();
    for (uint32_t id : ids) {
        for (; next != base.end() && next->id < id; ++next)
            merged.push_back(std::move(*next));
        // The base's record of a named id is skipped whether it was changed or erased; the entry
        // alone decides what takes its place. Base 1, 2, 4 with 2 erased and 3 added gives 1, 3,
        // 4.
        if (next != base.end() && next->id == id)
            ++next;
        if (const auto& value = changes.at(id).value)
            merged.push_back(*value);
    }
    merged.insert(merged.end(), std::make_move_iterator(next), std::make_move_iterator(base.end()));
    return merged;
}

std::string Describe(const char* verb, const char* what, uint32_t id, const char* why) {
    return std::string(verb) + " " + what + " " + std::to_string(id) + ", which " + why;
}

} // namespace

// An entry outranks the base: one without a value means erased, even when the base still holds the
// id.
bool DrawingReplay::HasPoint(uint32_t id) const {
    auto found = m_points.find(id);
    return found != m_points.end() ? found->second.value.has_value() : InBase(m_base.points, id);
}

bool DrawingReplay::HasShape(uint32_t id) const {
    auto found = m_shapes.find(id);
    return found != m_shapes.end() ? found->second.value.has_value() : InBase(m_base.shapes, id);
}

template <class Value>
bool DrawingReplay::Name(Changes<Value>& changes, uint32_t id, const char* what,
                         std::string* reason) {
    // An entry left by an earlier step is no obstacle, only one stamped with the current step. The
    // stamp is set by put and erase, not here.
    auto found = changes.find(id);
    if (found != changes.end() && found->second.step == m_step) {
        *reason = std::string("names ") + what + " " + std::to_string(id) + " twice";
        return false;
    }
    return true;
}

bool DrawingReplay::Apply(const DrawingStep& step, std::string* reason) {
    // Raised before anything is compared, so no entry from an earlier step can match the current
    // number.
    ++m_step;
    auto put = [&](auto& changes, auto present, const auto& record, bool adds, const char* what) {
        if (!Name(changes, record.id, what, reason))
            return false;
        // Adding needs the id absent and changing needs it present, so one comparison catches both
        // wrong cases.
        if ((this->*present)(record.id) == adds) {
            *reason = adds ? Describe("adds", what, record.id, "is there already")
                           : Describe("changes", what, record.id, "is not there");
            return false;
        }
        // Reached only after both tests, so a refused record leaves no entry. An id erased by an
        // earlier step and now added again reuses its entry.
        auto& entry = changes[record.id];
        entry.value = record;
        entry.step = m_step;
        return true;
    };
    auto erase = [&](auto& changes, auto present, uint32_t id, const char* what) {
        if (!Name(changes, id, what, reason))
            return false;
        if (!(this->*present)(id)) {
            *reason = Describe("erases", what, id, "is not there");
            return false;
        }
        auto& entry = changes[id];
        // The emptied entry stays in the map: it hides the base's record and carries the step
        // number that the test for naming an id twice reads.
        entry.value.reset();
        entry.step = m_step;
        return true;
    };
    // As no id may be named twice in a step, the order of these loops decides only which refusal
    // is reported first. Points and shapes are tracked apart, so a point and a shape may share an
    // id.
    for (const FilePoint& p : step.pointsAdded)
        if (!put(m_points, &DrawingReplay::HasPoint, p, true, "point"))
            return false;
    for (const FilePoint& p : step.pointsChanged)
        if (!put(m_points, &DrawingReplay::HasPoint, p, false, "point"))
            return false;
    for (uint32_t id : step.pointsErased)
        if (!erase(m_points, &DrawingReplay::HasPoint, id, "point"))
            return false;
    for (const FileShape& s : step.shapesAdded)
        if (!put(m_shapes, &DrawingReplay::HasShape, s, true, "shape"))
            return false;
    for (const FileShape& s : step.shapesChanged)
        if (!put(m_shapes, &DrawingReplay::HasShape, s, false, "shape"))
            return false;
    for (uint32_t id : step.shapesErased)
        if (!erase(m_shapes, &DrawingReplay::HasShape, id, "shape"))
            return false;
    return true;
}

DrawingImage DrawingReplay::Image() const {
    // Merge takes its base by value, so both lists are copied here and the replay can go on.
    return {Merge(m_base.points, m_points), Merge(m_base.shapes, m_shapes)};
}

DrawingImage DrawingReplay::TakeImage() && {
    // A base that belongs to the caller must stay unchanged, so it is copied instead of moved
    // from.
    if (!m_owned)
        return Image();
    return {Merge(std::move(m_owned->points), m_points),
            Merge(std::move(m_owned->shapes), m_shapes)};
}
