#include "view/history_panel.h"

#include <QListView>
#include <QScrollBar>
#include <QTimer>

#include "view/history_model.h"
#include "view/history_row_delegate.h"

HistoryPanel::HistoryPanel(QWidget* parent)
    : QDockWidget(QStringLiteral("History"), parent), m_list(new QListView(this)) {
    setObjectName(QStringLiteral("HistoryPanel"));
    // Every row is one line: the list lays out ten thousand rows without
    // asking each for its size.
    m_list->setUniformItemSizes(true);
    // Rows are as wide as the list; a text too long for it is cut short and
    // told whole in the row's tooltip.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A plain scroll bar: the style's gradients and patterns go through
    // Qt's parallel raster fills, whose worker threads, woken at every
    // repaint after a command, make each protection change of the engine
    // dearer (the system flushes the address caches of their processors).
    m_list->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: palette(base); width: 12px; margin: 0; }"
        "QScrollBar::handle:vertical { background: palette(mid); min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setItemDelegate(new HistoryRowDelegate(m_list));
    setWidget(m_list);
    connect(m_list, &QAbstractItemView::clicked, this, &HistoryPanel::Choose);
    connect(m_list, &QAbstractItemView::activated, this, &HistoryPanel::Choose);
}

void HistoryPanel::SetModel(HistoryModel* model) {
    if (model == m_model)
        return;
    if (m_model)
        m_model->SetChangeListener({});
    m_model = model;
    m_list->setModel(model);
    if (model)
        model->SetChangeListener([this] { ScheduleSync(); });
    Sync();
}

HistoryModel* HistoryPanel::Model() const {
    return m_model;
}

void HistoryPanel::Choose(const QModelIndex& index) {
    if (!m_model || !index.isValid())
        return;
    const int steps = m_model->StepsTo(index.row());
    if (steps != 0 && m_jump)
        m_jump(steps);
    // A refused or partial jump leaves the selection where the drawing is.
    Sync();
}

void HistoryPanel::ScheduleSync() {
    if (m_syncPending)
        return;
    m_syncPending = true;
    QTimer::singleShot(0, this, [this] { Sync(); });
}

void HistoryPanel::Sync() {
    m_syncPending = false;
    if (!m_model)
        return;
    m_model->Publish();
    const QModelIndex current = m_model->index(m_model->CurrentRow());
    m_list->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(current);
}
