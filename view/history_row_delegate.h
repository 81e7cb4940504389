// Paints a history row: what the step did on the left, its cost on the
// right, in the row's own colours. The row fills the list's width, so the
// cost takes the place the text leaves at its right end, and the text is
// cut short before the cost.
#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

class HistoryRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // The text laid out once in the font, cut short to width: every command
    // repaints the rows in sight, and laying their texts out again each time
    // would cost more than the rest of the panel.
    const QStaticText& Laid(const QString& text, const QFont& font, int width) const;

    mutable QHash<QString, QStaticText> m_laid;
};
