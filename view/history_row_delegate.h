// Paints a history row: what the step did on the left, its cost on the
// right, in the row's own colours.
#pragma once

#include <QStyledItemDelegate>

class HistoryRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The row fills the list's width, so the cost takes the place the text
    // leaves at its right end, and the text is cut short before the cost.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
