// The dockable "History" panel: one drawing's history as HistoryModel lists
// it, the current row selected and kept in sight, and a click on a row
// asking to go there.
#pragma once

#include <QDockWidget>
#include <QPointer>

#include <functional>

class HistoryModel;
class QListView;

class HistoryPanel : public QDockWidget {
public:
    explicit HistoryPanel(QWidget* parent = nullptr);

    // Shows model's rows, or none for null. The model stays the caller's;
    // once it is destroyed the panel shows none.
    void SetModel(HistoryModel* model);
    HistoryModel* Model() const;
    // Called with StepsTo(row) when the user chooses a row that is a step
    // away; never while a transaction is open.
    void SetJumpHandler(std::function<void(int steps)> handler) { m_jump = std::move(handler); }

    QListView* List() const { return m_list; }

private:
    void Choose(const QModelIndex& index);
    // Publishes the model's changes, selects the current row and scrolls to
    // it once the events queued now are done, so that a thousand steps in
    // one command cost one insertion and one layout.
    void ScheduleSync();
    void Sync();

    QListView* m_list;
    QPointer<HistoryModel> m_model;
    std::function<void(int)> m_jump;
    bool m_syncPending = false;
};
