// The rows of the Undo History panel: a drawing's base, each step of its
// history oldest first with what it did and what it costs, and the open
// transaction, if any, last. The rows follow the drawing's session step by
// step: a commit appends, undo and redo move the current row, so that a
// long history is never listed again.
#pragma once

#include <QAbstractListModel>
#include <QString>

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

    // The row of the drawing as it is: 0 the base, k after the k-th step.
    int CurrentRow() const { return m_current; }
    bool InTransaction() const { return m_open; }
    // Steps from the current row to row: negative to undo, positive to redo;
    // 0 for the current row, the open transaction's and while one is open.
    int StepsTo(int row) const;
    // Called whenever the current row changes.
    void SetCurrentListener(std::function<void()> listener) { m_listener = std::move(listener); }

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
    const ChangeJournal& Journal() const { return m_session->Journal(); }
    bool MatchesJournal() const;
    Row StepRow(const JournalStep& step, TxnList list, uint32_t back) const;
    QString OpenText() const;
    void MoveCurrent(int row);
    void AppendCommitted();
    void DropRedoRows();
    int OpenRow() const { return static_cast<int>(m_rows.size()); }

    const DrawingSession* m_session;
    StoreId m_store;
    QString m_baseText;
    std::vector<Row> m_rows; // the base, then every step
    int m_current = 0;
    bool m_open = false;
    QString m_openText;
    std::function<void()> m_listener;
};
