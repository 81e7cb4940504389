#include "view/history_row_delegate.h"

#include <QApplication>
#include <QPainter>

#include "view/history_model.h"

namespace {

// Between the step's text and its cost, and after the cost.
constexpr int kGap = 8;

QString Cost(const QModelIndex& index) {
    return index.data(HistoryModel::CostRole).toString();
}

} // namespace

void HistoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString cost = Cost(index);
    const int costWidth = cost.isEmpty() ? 0 : option.fontMetrics.horizontalAdvance(cost) + kGap;
    // The style draws the text, elided before the cost.
    const int textWidth = item.rect.width() - costWidth - 2 * kGap;
    item.text = item.fontMetrics.elidedText(item.text, Qt::ElideRight, std::max(textWidth, 0));
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    if (cost.isEmpty())
        return;
    const bool selected = item.state & QStyle::State_Selected;
    painter->save();
    // The cost in the row's font but never bold: the mark is the text's.
    QFont font = item.font;
    font.setBold(false);
    painter->setFont(font);
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(item.rect.adjusted(0, 0, -kGap, 0), Qt::AlignRight | Qt::AlignVCenter, cost);
    painter->restore();
}
