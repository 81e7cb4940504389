#include "drawing/change_journal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "drawing/drawing_replay.h"
#include "drawing/stored_drawing.h"

namespace {

std::vector<ChangeJournal*>& Journals() {
    static std::vector<ChangeJournal*> journals;
    return journals;
}

template <class Map> std::vector<uint32_t> SortedIds(const Map& map) {
    std::vector<uint32_t> ids;
    ids.reserve(map.size());
    for (const auto& [id, before] : map)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Sorts one id's before and after into both directions of the step.
template <class Record>
void Classify(uint32_t id, const std::optional<Record>& before, const std::optional<Record>& after,
              std::vector<Record>& addedForward, std::vector<Record>& changedForward,
              std::vector<uint32_t>& erasedForward, std::vector<Record>& addedBackward,
              std::vector<Record>& changedBackward, std::vector<uint32_t>& erasedBackward) {
    if (!before && after) {
        addedForward.push_back(*after);
        erasedBackward.push_back(id);
    } else if (before && !after) {
        erasedForward.push_back(id);
        addedBackward.push_back(*before);
    } else if (before && after && !(*before == *after)) {
        changedForward.push_back(*after);
        changedBackward.push_back(*before);
    }
}

// How many steps, from the first, fit the bound.
template <class Steps> size_t Kept(Steps first, Steps last, HistoryBound bound) {
    size_t steps = 0, records = 0;
    for (; first != last && steps < bound.steps; ++first, ++steps) {
        records += first->forward.RecordCount();
        if (records > bound.records)
            break;
    }
    return steps;
}

} // namespace

ChangeJournal::ChangeJournal(StoreId store, DrawingRoot* root) : m_store(store), m_root(root) {
    Journals().push_back(this);
}

ChangeJournal::~ChangeJournal() {
    std::erase(Journals(), this);
}

bool ChangeJournal::Open() {
    const int32_t open = TxnOpenNumber(m_store);
    if (open == 0)
        return false;
    if (open != m_openNumber) {
        // What was remembered belongs to a transaction that ended unseen.
        if (m_openNumber != 0)
            m_lost = true;
        m_pointsBefore.clear();
        m_shapesBefore.clear();
        m_openNumber = open;
    }
    return true;
}

void ChangeJournal::TouchPoint(uint32_t id) {
    if (!Open() || m_pointsBefore.contains(id))
        return;
    auto found = m_root->points.find(id);
    m_pointsBefore.emplace(id, found == m_root->points.end()
                                   ? std::nullopt
                                   : std::optional(ReadPoint(id, found->second)));
}

void ChangeJournal::TouchShape(uint32_t id) {
    if (!Open() || m_shapesBefore.contains(id))
        return;
    auto found = m_root->shapes.find(id);
    m_shapesBefore.emplace(id, found == m_root->shapes.end()
                                   ? std::nullopt
                                   : std::optional(ReadShape(id, found->second)));
}

JournalStep ChangeJournal::TakeStep(int32_t number) {
    JournalStep step{number, {}, {}};
    DrawingStep& f = step.forward;
    DrawingStep& b = step.backward;
    for (uint32_t id : SortedIds(m_pointsBefore)) {
        auto found = m_root->points.find(id);
        const std::optional<FilePoint> after = found == m_root->points.end()
                                                   ? std::nullopt
                                                   : std::optional(ReadPoint(id, found->second));
        Classify(id, m_pointsBefore.at(id), after, f.pointsAdded, f.pointsChanged, f.pointsErased,
                 b.pointsAdded, b.pointsChanged, b.pointsErased);
    }
    for (uint32_t id : SortedIds(m_shapesBefore)) {
        auto found = m_root->shapes.find(id);
        const std::optional<FileShape> after = found == m_root->shapes.end()
                                                   ? std::nullopt
                                                   : std::optional(ReadShape(id, found->second));
        Classify(id, m_shapesBefore.at(id), after, f.shapesAdded, f.shapesChanged, f.shapesErased,
                 b.shapesAdded, b.shapesChanged, b.shapesErased);
    }
    m_pointsBefore.clear();
    m_shapesBefore.clear();
    m_openNumber = 0;
    return step;
}

void ChangeJournal::Committed() {
    const int32_t number = TxnUndoNumber(m_store);
    if (m_openNumber != 0 && m_openNumber != number)
        m_lost = true;
    m_undo.push_back(TakeStep(number));
    m_redo.clear();
    Notify();
}

void ChangeJournal::Cancelled() {
    m_pointsBefore.clear();
    m_shapesBefore.clear();
    m_openNumber = 0;
}

void ChangeJournal::Undone() {
    if (m_undo.empty()) {
        m_lost = true;
    } else {
        m_redo.push_front(std::move(m_undo.back()));
        m_undo.pop_back();
    }
    Notify();
}

void ChangeJournal::Redone() {
    if (m_redo.empty()) {
        m_lost = true;
    } else {
        m_undo.push_back(std::move(m_redo.front()));
        m_redo.pop_front();
    }
    Notify();
}

void ChangeJournal::Flushed() {
    m_undo.clear();
}

void ChangeJournal::Notify() const {
    if (m_listener)
        m_listener();
}

bool ChangeJournal::Follows() const {
    if (m_lost)
        return false;
    const int32_t open = TxnOpenNumber(m_store);
    if (m_openNumber != 0 && m_openNumber != open)
        return false;
    // While a transaction is open the engine names it as the newest step.
    const int32_t undo = m_undo.empty() ? 0 : m_undo.back().number;
    if (open == 0 && undo != TxnUndoNumber(m_store))
        return false;
    const int32_t redo = m_redo.empty() ? 0 : m_redo.front().number;
    return redo == TxnRedoNumber(m_store);
}

DrawingFile ChangeJournal::Snapshot(HistoryBound bound) const {
    DrawingFile file;
    DrawingImage current = ReadDrawing(*m_root);
    const size_t undo = Follows() ? Kept(m_undo.rbegin(), m_undo.rend(), bound) : 0;
    const size_t redo = Follows() ? Kept(m_redo.begin(), m_redo.end(), bound) : 0;
    if (undo == 0) {
        file.base = std::move(current);
    } else {
        DrawingReplay back(current);
        std::string why;
        for (size_t i = m_undo.size(); i-- > m_undo.size() - undo;)
            if (!back.Apply(m_undo[i].backward, &why))
                return {std::move(current), {}, {}};
        file.base = back.Image();
    }
    for (size_t i = m_undo.size() - undo; i < m_undo.size(); ++i)
        file.undo.push_back(m_undo[i].forward);
    for (size_t i = 0; i < redo; ++i)
        file.redo.push_back(m_redo[i].forward);
    return file;
}

ChangeJournal* FindJournal(const DrawingRoot* root) {
    for (ChangeJournal* journal : Journals())
        if (journal->Root() == root)
            return journal;
    return nullptr;
}

ChangeJournal* FindJournal(StoreId store) {
    for (ChangeJournal* journal : Journals())
        if (journal->Store() == store)
            return journal;
    return nullptr;
}

void JournalTouchPoint(const DrawingRoot* root, uint32_t id) {
    if (ChangeJournal* journal = FindJournal(root))
        journal->TouchPoint(id);
}

void JournalTouchShape(const DrawingRoot* root, uint32_t id) {
    if (ChangeJournal* journal = FindJournal(root))
        journal->TouchShape(id);
}

namespace {

TxnResult Journaled(StoreId store, TxnResult (*call)(StoreId), void (ChangeJournal::*follow)()) {
    const TxnResult result = call(store);
    if (TxnSucceeded(result))
        if (ChangeJournal* journal = FindJournal(store))
            (journal->*follow)();
    return result;
}

} // namespace

TxnResult JournaledCommit(StoreId store) {
    return Journaled(store, TxnCommit, &ChangeJournal::Committed);
}

TxnResult JournaledCancel(StoreId store) {
    return Journaled(store, TxnCancel, &ChangeJournal::Cancelled);
}

TxnResult JournaledUndo(StoreId store) {
    return Journaled(store, TxnUndo, &ChangeJournal::Undone);
}

TxnResult JournaledRedo(StoreId store) {
    return Journaled(store, TxnRedo, &ChangeJournal::Redone);
}

TxnResult JournaledFlush(StoreId store) {
    return Journaled(store, TxnFlushHistory, &ChangeJournal::Flushed);
}
