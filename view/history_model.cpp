/*
 * Presents a session's journal as a flat Qt list: the base state in row 0, the undo steps from
 * oldest to newest, the redo steps, and last a row for an open transaction. Follow() updates the
 * stored rows after each journal step, while views go on seeing the published count until
 * Publish() sends the signals. Additions and changed rows may wait for that call, and the listener
 * is told that they are pending; removals are published at once. Whenever the rows no longer match
 * the journal, Reset() lists everything again.
 */
#include "view/history_model.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include "drawing/step_summary.h"

// Only a pointer to the session is kept, so it must outlive the model or be replaced through
// Show().
HistoryModel::HistoryModel(const DrawingSession& session, QString baseText, QObject* parent)
    : QAbstractListModel(parent), m_session(&session), m_shownStore(session.Store()),
      m_baseText(std::move(baseText)) {
    Reset();
}

void HistoryModel::Show(const DrawingSession& session, QString baseText) {
    m_session = &session;
    m_shownStore = session.Store();
    m_baseText = std::move(baseText);
    Reset();
}

// The store is compared as well, because the same session object may have gone on to another store
// since it was shown.
bool HistoryModel::Shows(const DrawingSession& session) const {
    return m_session == &session && m_shownStore == session.Store();
}

void HistoryModel::Reset() {
    beginResetModel();
    m_rows.clear();
    m_rows.push_back({m_baseText, {}});
    const auto& undo = Journal().UndoList();
    const auto& redo = Journal().RedoList();
    m_rows.reserve(1 + undo.size() + redo.size());
    // The last argument counts back from the newest step: of three undo steps the first listed
    // gets 2 and the last gets 0. Redo steps count forward from the next one to redo.
    for (size_t k = 0; k < undo.size(); ++k)
        m_rows.push_back(StepRow(undo[k], TxnList::Undo, uint32_t(undo.size() - 1 - k)));
    for (size_t k = 0; k < redo.size(); ++k)
        m_rows.push_back(StepRow(redo[k], TxnList::Redo, uint32_t(k)));
    // Row 0 is the base state, so the number of undo steps is also the current row: 0 with none, 3
    // after three.
    m_current = static_cast<int>(undo.size());
    m_open = m_session->InTransaction();
    m_openText = m_open ? OpenText() : QString();
    m_published = Rows();
    // This pair is the empty range: the first call of Changed() replaces both ends.
    m_changedFrom = INT_MAX;
    m_changedTo = -1;
    endResetModel();
    if (m_listener)
        m_listener();
}

// Compares counts and the open state but not the texts, so the check stays cheap enough to run
// after each step.
bool HistoryModel::MatchesJournal() const {
    const size_t undo = Journal().UndoSteps(), redo = Journal().RedoSteps();
    return m_rows.size() == 1 + undo + redo && m_current == static_cast<int>(undo) &&
           m_open == (m_session->OpenNumber() != 0);
}

HistoryModel::Row HistoryModel::StepRow(const JournalStep& step, TxnList list,
                                        uint32_t back) const {
    // If the cost cannot be had, its text stays empty and the tooltip shows the step alone.
    TxnCost cost{};
    QString costText;
    if (TxnSucceeded(TxnStepCost(m_shownStore, list, back, &cost)))
        costText = QString::fromStdString(DescribeCost(cost));
    return {QStringLiteral("Txn %1: %2")
                .arg(step.number)
                .arg(QString::fromStdString(DescribeStep(step.forward))),
            costText};
}

QString HistoryModel::OpenText() const {
    return QStringLiteral("Txn %1 (open): %2")
        .arg(m_session->OpenNumber())
        .arg(QString::fromStdString(DescribeStep(Journal().Pending())));
}

void HistoryModel::Follow(DrawingSession::Step step) {
    using Step = DrawingSession::Step;
    switch (step) {
    case Step::Begun:
        m_open = true;
        m_openText = OpenText();
        Changed(OpenRow(), OpenRow());
        break;
    case Step::Cancelled:
        // The step rows stay as they are. Losing the open row makes the count smaller, and that is
        // published below.
        m_open = false;
        break;
    case Step::Committed:
        AppendCommitted();
        break;
    case Step::Undone:
    case Step::Redone: {
        // Undo and redo leave the rows in place and only move the mark, by one row up or down.
        const int row = m_current + (step == Step::Undone ? -1 : 1);
        if (row >= 0 && row < OpenRow())
            MoveCurrent(row);
        break; // else listed again below
    }
    case Step::Flushed:
        Reset();
        return;
    }
    if (!MatchesJournal()) {
        Reset();
        return;
    }
    if (Rows() < m_published)
        Publish();
    else if (m_listener)
        m_listener();
}

void HistoryModel::AppendCommitted() {
    if (Journal().UndoList().empty())
        return; // the journal did not follow: listed again
    m_open = false;
    // A commit ends the redo steps: the new step takes the first one's row.
    m_rows.resize(m_current + 1);
    // With 3 undo steps, 2 redo steps and an open row there were 7 rows. Cutting to 4 and adding
    // this one leaves 5, with the new step in row 4.
    m_rows.push_back(StepRow(Journal().UndoList().back(), TxnList::Undo, 0));
    MoveCurrent(OpenRow() - 1);
}

void HistoryModel::MoveCurrent(int row) {
    // The rows between change colour: they move between the undo and redo sides.
    Changed(std::min(m_current, row), std::max(m_current, row));
    m_current = row;
}

// Keeps one range that only grows until it is published: changes in rows 2 and 7 are sent as 2 to
// 7.
void HistoryModel::Changed(int from, int to) {
    m_changedFrom = std::min(m_changedFrom, from);
    m_changedTo = std::max(m_changedTo, to);
}

void HistoryModel::RefreshOpenRow() {
    if (!m_open)
        return;
    QString text = OpenText();
    // The pending step may read the same as before; then neither the views nor the listener are
    // disturbed.
    if (text == m_openText)
        return;
    m_openText = std::move(text);
    Changed(OpenRow(), OpenRow());
    if (m_listener)
        m_listener();
}

// Removals go first, then changes, then insertions, so each signal names rows the views know at
// that moment. The published count changes between the begin and end calls, as Qt requires of
// rowCount().
void HistoryModel::Publish() {
    const int rows = Rows();
    if (rows < m_published) {
        beginRemoveRows({}, rows, m_published - 1);
        m_published = rows;
        endRemoveRows();
    }
    // Rows not yet inserted are cut off the range, since the insertion below brings them in: with
    // 4 published, a change of 3 to 4 is sent as row 3 alone.
    const int last = std::min(m_changedTo, m_published - 1);
    if (m_changedFrom <= last)
        emit dataChanged(index(m_changedFrom), index(last));
    m_changedFrom = INT_MAX;
    m_changedTo = -1;
    if (rows > m_published) {
        beginInsertRows({}, m_published, rows - 1);
        m_published = rows;
        endInsertRows();
    }
}

// Negative means undo and positive redo: with row 3 current, row 1 gives -2 and row 5 gives 2.
// Zero also stands for a row that cannot be reached, as while a transaction is open.
int HistoryModel::StepsTo(int row) const {
    if (m_open || row < 0 || row >= OpenRow())
        return 0;
    return row - m_current;
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_published;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // Published rows are there: rows that went are published at once.
    if (!index.isValid() || row >= rowCount())
        return {};
    // The open row has no entry in m_rows, so this must be known before m_rows is indexed.
    const bool open = row == OpenRow();
    switch (role) {
    case Qt::DisplayRole:
        return open ? m_openText : m_rows[row].text;
    case CostRole:
        return open ? QString() : m_rows[row].cost;
    case Qt::ToolTipRole:
        return open || m_rows[row].cost.isEmpty()
                   ? data(index, Qt::DisplayRole)
                   : QStringLiteral("%1 (%2)").arg(m_rows[row].text, m_rows[row].cost);
    case Qt::FontRole:
        if (row == m_current || open) {
            QFont font;
            font.setBold(row == m_current);
            font.setItalic(open);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        // Rows after the current one are redo steps, drawn in the disabled text colour.
        if (row > m_current && !open)
            return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags HistoryModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No row can be selected during a transaction, in keeping with StepsTo(), which then returns
    // 0.
    if (m_open)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
