// The rows of the Undo History panel: a drawing's base, each step of its
// history oldest first with what it did and what it costs, and the open
// transaction, if any, last. The rows follow the drawing's session step by
// step: a commit appends, undo and redo move the current row, so that a
// long history is never listed again. The views hear of the changes when
// they are published, at most once for a whole command's steps.
#pragma once

#include <QAbstractListModel>
#include <QString>

#include <climits>
#include <functional>
#include <vector>

#include "drawing/drawing_session.h"

class HistoryModel : public QAbstractListModel {
public:
    // The pages and delta bytes of a step's row ("3 pages, 1.2 KB"); empty
    // for the base and the open transaction.
    static constexpr int CostRole = Qt::UserRole + 1;

    // The session's rows as they stand, the base row reading baseText
    // ("New drawing", "Opened file.qlo").
    HistoryModel(const DrawingSession& session, QString baseText, QObject* parent = nullptr);

    // Lists another session's rows, or the same session's afresh.
    void Show(const DrawingSession& session, QString baseText);
    // Whether the rows are session's: the same object and the same store, so
    // that a session made where an ended one was is not taken for it. The
    // calls below need the session shown to be alive.
    bool Shows(const DrawingSession& session) const;
    // Follows a step the session reported, once its journal followed it.
    // Rows that no longer match the journal are listed again.
    void Follow(DrawingSession::Step step);
    // The open transaction's row tells what the transaction holds now.
    void RefreshOpenRow();
    // Tells the views of every change since the last time: rows appended
    // since as one insertion, rows that look different as one range.
    // Rows that went are told at once, so the views never ask for a row
    // that is gone.
    void Publish();
    // Called after each change that is not yet published.
    void SetChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

    // The row of the drawing as it is: 0 the base, k after the k-th step.
    int CurrentRow() const { return m_current; }
    bool InTransaction() const { return m_open; }
    // Steps from the current row to row: negative to undo, positive to redo;
    // 0 for the current row, the open transaction's and while one is open.
    int StepsTo(int row) const;

    // The rows published.
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Rows are selectable only while no transaction is open.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        QString text;
        QString cost;
    };

    void Reset();
    bool MatchesJournal() const;
    const ChangeJournal& Journal() const { return m_session->Journal(); }
    Row StepRow(const JournalStep& step, TxnList list, uint32_t back) const;
    QString OpenText() const;
    void AppendCommitted();
    void MoveCurrent(int row);
    // Rows from..to look different now.
    void Changed(int from, int to);
    int OpenRow() const { return static_cast<int>(m_rows.size()); }
    int Rows() const { return OpenRow() + (m_open ? 1 : 0); }

    const DrawingSession* m_session;
    StoreId m_shownStore; // a session reused with a new store (New in Quillo) needs new rows
    QString m_baseText;
    std::vector<Row> m_rows; // the base, then every step
    int m_current = 0;
    bool m_open = false;
    QString m_openText;
    // What the views know: the rows published, and the rows changed since.
    int m_published = 0;
    int m_changedFrom = INT_MAX;
    int m_changedTo = -1;
    std::function<void()> m_listener;
};
