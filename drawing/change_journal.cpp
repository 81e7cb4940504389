/*
 * Turns what one engine transaction did to the drawing into a step that can be replayed both ways,
 * and keeps those steps in two deques beside the engine's own history. The touch calls log an id's
 * value, so they have to run before the change itself. A commit sorts the logs, reads the values
 * now in the drawing and files each difference as added, changed or erased. An undo or redo
 * without a step to move, or a transaction number that does not match, sets m_lost; nothing here
 * clears it again, and Snapshot then writes the current drawing alone.
 */
#include "drawing/change_journal.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "drawing/drawing_replay.h"
#include "drawing/stored_drawing.h"

namespace {

// Calls each(entry, the record after) for every logged id, reading the
// records after from the map: walked in order when the log covers much of
// it, else looked up one by one.
template <class Map, class Entries, class Read, class Each>
void WithAfter(const Map& map, const Entries& entries, Read read, Each each) {
    using Record = typename Entries::value_type::second_type::value_type;
    // With 100 entries a map of 799 records is walked, while one of 800 is searched with find.
    const bool walk = entries.size() * 8 > map.size();
    auto it = map.begin();
    for (const auto& entry : entries) {
        const uint32_t id = entry.first;
        // The iterator is shared by all entries and only moves forward, so the walk needs entries
        // in ascending id order; an id behind it would be reported as absent.
        if (walk)
            while (it != map.end() && it->first < id)
                ++it;
        else
            it = map.find(id);
        const bool found = it != map.end() && it->first == id;
        each(entry, found ? std::optional<Record>(read(id, it->second)) : std::nullopt);
    }
}

// Sorts one id's before and after into both directions of the step.
template <class Record>
void Classify(uint32_t id, const std::optional<Record>& before, std::optional<Record> after,
              std::vector<Record>& addedForward, std::vector<Record>& changedForward,
              std::vector<uint32_t>& erasedForward, std::vector<Record>& addedBackward,
              std::vector<Record>& changedBackward, std::vector<uint32_t>& erasedBackward) {
    // An id absent both before and after (created and erased in one transaction) matches no
    // branch, nor does a value that ended as it began. The step therefore holds net effects only.
    if (!before && after) {
        addedForward.push_back(std::move(*after));
        erasedBackward.push_back(id);
    } else if (before && !after) {
        erasedForward.push_back(id);
        addedBackward.push_back(*before);
    } else if (before && after && !(*before == *after)) {
        changedForward.push_back(std::move(*after));
        changedBackward.push_back(*before);
    }
}

// How many steps, from the first, fit the bound.
template <class Steps> size_t Kept(Steps first, Steps last, HistoryBound bound) {
    size_t steps = 0, records = 0;
    // Stops at the first step that does not fit instead of skipping it, because replay needs an
    // unbroken run. With room for 10 records, steps of 4, 5 and 3 give 2: the sums are 4, 9, then
    // 12.
    for (; first != last && steps < bound.steps; ++first, ++steps) {
        records += first->forward.RecordCount();
        if (records > bound.records)
            break;
    }
    return steps;
}

// Sorts entries by id, keeping the order of equal ids. A log is mostly in
// order already (fresh ids ascend, a shape's points are touched again soon
// after), so each entry is moved back past the few before it that are
// greater; past a budget of moves the rest is left to a stable sort.
template <class Entries> void SortById(Entries& entries) {
    size_t moves = 0;
    const size_t budget = 4 * entries.size();
    for (size_t k = 1; k < entries.size(); ++k) {
        // Equal ids count as in order, so the earliest touch stays in front, which Take() relies
        // on.
        if (entries[k - 1].first <= entries[k].first)
            continue;
        auto entry = std::move(entries[k]);
        size_t at = k;
        for (; at > 0 && entries[at - 1].first > entry.first && moves < budget; --at, ++moves)
            entries[at] = std::move(entries[at - 1]);
        // The entry goes back into the gap even when the budget ran out halfway, so the stable
        // sort below gets a complete list.
        entries[at] = std::move(entry);
        if (moves >= budget) {
            std::stable_sort(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            return;
        }
    }
}

// Room for every id that was absent before: each is added, unless the
// transaction erased it again, which is rare. A step that makes a drawing
// adds most of what it touches.
template <class Entries, class Records>
void ReserveAdded(const Entries& entries, Records& addedForward,
                  std::vector<uint32_t>& erasedBackward) {
    const auto absent = size_t(std::count_if(entries.begin(), entries.end(),
                                             [](const auto& entry) { return !entry.second; }));
    addedForward.reserve(absent);
    erasedBackward.reserve(absent);
}

} // namespace

bool ChangeJournal::Open() {
    const int32_t open = TxnOpenNumber(m_storeId);
    if (open == 0)
        return false;
    if (open != m_openNumber) {
        // What was remembered belongs to a transaction that ended unseen.
        if (m_openNumber != 0)
            m_lost = true;
        // Values left from the earlier transaction would otherwise be compared into this one's
        // step.
        m_pointsBefore.entries.clear();
        m_shapesBefore.entries.clear();
        m_openNumber = open;
    }
    return true;
}

template <class Record>
std::vector<std::pair<uint32_t, std::optional<Record>>> ChangeJournal::TouchLog<Record>::Take() {
    SortById(entries);
    // Keeps the first of each run of equal ids, which after the stable sort is the earliest touch:
    // (7,A), (3,B), (7,C) becomes (3,B), (7,A).
    auto last = std::unique(entries.begin(), entries.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; });
    entries.erase(last, entries.end());
    return std::exchange(entries, {});
}

void ChangeJournal::TouchPoint(uint32_t id) {
    // Open() has to come first: it drops an ended transaction's log, whose last id could otherwise
    // make this first touch look like a repeat.
    if (!Open() || m_pointsBefore.Repeats(id))
        return;
    assert(m_drawing);
    auto found = m_drawing->points.find(id);
    m_pointsBefore.entries.emplace_back(id, found == m_drawing->points.end()
                                                ? std::nullopt
                                                : std::optional(ReadPoint(id, found->second)));
}

void ChangeJournal::TouchShape(uint32_t id) {
    if (!Open() || m_shapesBefore.Repeats(id))
        return;
    assert(m_drawing);
    auto found = m_drawing->shapes.find(id);
    m_shapesBefore.entries.emplace_back(id, found == m_drawing->shapes.end()
                                                ? std::nullopt
                                                : std::optional(ReadShape(id, found->second)));
}

void ChangeJournal::TouchNewPoint(uint32_t id) {
    // An id erased earlier in the same transaction may come through here: its older entry, with
    // the real value, wins in Take().
    if (Open() && !m_pointsBefore.Repeats(id))
        m_pointsBefore.entries.emplace_back(id, std::nullopt);
}

void ChangeJournal::TouchNewShape(uint32_t id) {
    if (Open() && !m_shapesBefore.Repeats(id))
        m_shapesBefore.entries.emplace_back(id, std::nullopt);
}

JournalStep ChangeJournal::StepFrom(TouchLog<FilePoint>& points, TouchLog<FileShape>& shapes,
                                    int32_t number) const {
    JournalStep step{number, {}, {}};
    DrawingStep& f = step.forward;
    DrawingStep& b = step.backward;
    const auto pointEntries = points.Take();
    ReserveAdded(pointEntries, f.pointsAdded, b.pointsErased);
    WithAfter(m_drawing->points, pointEntries, ReadPoint, [&](auto& entry, auto&& after) {
        Classify(entry.first, entry.second, std::move(after), f.pointsAdded, f.pointsChanged,
                 f.pointsErased, b.pointsAdded, b.pointsChanged, b.pointsErased);
    });
    const auto shapeEntries = shapes.Take();
    ReserveAdded(shapeEntries, f.shapesAdded, b.shapesErased);
    WithAfter(m_drawing->shapes, shapeEntries, ReadShape, [&](auto& entry, auto&& after) {
        Classify(entry.first, entry.second, std::move(after), f.shapesAdded, f.shapesChanged,
                 f.shapesErased, b.shapesAdded, b.shapesChanged, b.shapesErased);
    });
    return step;
}

JournalStep ChangeJournal::TakeStep(int32_t number) {
    JournalStep step = StepFrom(m_pointsBefore, m_shapesBefore, number);
    // Zero marks the logs as belonging to no transaction, so the next touch starts afresh without
    // setting m_lost.
    m_openNumber = 0;
    return step;
}

DrawingStep ChangeJournal::Pending() const {
    // The number is set by the first touch, so an open transaction that has touched nothing also
    // gives an empty step.
    if (m_openNumber == 0 || m_openNumber != TxnOpenNumber(m_storeId))
        return {};
    // Works on copies, since StepFrom empties the logs it is given and the commit still needs the
    // real ones.
    TouchLog<FilePoint> points = m_pointsBefore;
    TouchLog<FileShape> shapes = m_shapesBefore;
    return StepFrom(points, shapes, m_openNumber).forward;
}

void ChangeJournal::Committed() {
    const int32_t number = TxnUndoNumber(m_storeId);
    // Zero here means that the transaction touched nothing. Its empty step is still pushed, to
    // keep this list in line with the engine's, step for step.
    if (m_openNumber != 0 && m_openNumber != number)
        m_lost = true;
    m_undo.push_back(TakeStep(number));
    m_redo.clear();
}

void ChangeJournal::Cancelled() {
    m_pointsBefore.entries.clear();
    m_shapesBefore.entries.clear();
    // A number left standing would make Follows() fail and the next touch set m_lost.
    m_openNumber = 0;
}

void ChangeJournal::Undone() {
    if (m_undo.empty()) {
        m_lost = true;
    } else {
        // Undoing twice from undo 1, 2, 3 leaves undo 1 and redo 2, 3, so the front of the redo
        // list is the next to redo.
        m_redo.push_front(std::move(m_undo.back()));
        m_undo.pop_back();
    }
}

void ChangeJournal::Redone() {
    if (m_redo.empty()) {
        m_lost = true;
    } else {
        m_undo.push_back(std::move(m_redo.front()));
        m_redo.pop_front();
    }
}

void ChangeJournal::Flushed() {
    m_undo.clear();
}

bool ChangeJournal::Follows() const {
    if (m_lost)
        return false;
    const int32_t open = TxnOpenNumber(m_storeId);
    // A remembered number that is no longer the open one means the transaction ended without
    // Committed() or Cancelled() being called.
    if (m_openNumber != 0 && m_openNumber != open)
        return false;
    // While a transaction is open the engine names it as the newest step.
    const int32_t undo = m_undo.empty() ? 0 : m_undo.back().number;
    if (open == 0 && undo != TxnUndoNumber(m_storeId))
        return false;
    const int32_t redo = m_redo.empty() ? 0 : m_redo.front().number;
    return redo == TxnRedoNumber(m_storeId);
}

DrawingFile ChangeJournal::Snapshot(HistoryBound bound) const {
    assert(m_drawing && TxnOpenNumber(m_storeId) == 0);
    DrawingFile file;
    DrawingImage current = ReadDrawing(*m_drawing);
    // Undo steps are counted from the newest back and redo steps from the nearest on, so both runs
    // touch the current drawing.
    const size_t undo = Follows() ? Kept(m_undo.rbegin(), m_undo.rend(), bound) : 0;
    const size_t redo = Follows() ? Kept(m_redo.begin(), m_redo.end(), bound) : 0;
    if (undo == 0) {
        file.base = std::move(current);
    } else {
        DrawingReplay back(std::move(current));
        std::string why;
        // With 5 undo steps and 2 kept, this applies the backward steps 4 and 3, which leaves the
        // drawing before step 3 as the base. The loop below then writes the forward steps 3 and 4.
        for (size_t i = m_undo.size(); i-- > m_undo.size() - undo;)
            if (!back.Apply(m_undo[i].backward, &why))
                return {ReadDrawing(*m_drawing), {}, {}};
        file.base = std::move(back).TakeImage();
    }
    for (size_t i = m_undo.size() - undo; i < m_undo.size(); ++i)
        file.undo.push_back(m_undo[i].forward);
    for (size_t i = 0; i < redo; ++i)
        file.redo.push_back(m_redo[i].forward);
    return file;
}
