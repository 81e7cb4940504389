/*
 * Draws a history row on the style's item panel. The cost is placed first, because its width
 * decides how much room is left for the text. Both strings come from a cache of prepared layouts,
 * so repainting an unchanged row only looks them up.
 */
#include "view/history_row_delegate.h"

#include <QApplication>
#include <QPainter>

#include <climits>

#include "view/history_model.h"

namespace {

// Between the step's text and its cost, and at the row's ends.
constexpr int kGap = 8;
// Rows in sight are few; texts of rows long gone are let go.
constexpr int kMostLaid = 2048;

void DrawAt(QPainter* painter, const QRect& row, int x, const QStaticText& text) {
    const int y = row.top() + (row.height() - int(text.size().height())) / 2;
    painter->drawStaticText(x, y, text);
}

} // namespace

// The returned reference holds only until the next call, which may clear or rehash the cache;
// paint draws the cost before it asks for the text.
const QStaticText& HistoryRowDelegate::Laid(const QString& text, const QFont& font,
                                            int width) const {
    // The text is appended after both arg calls, so a "%1" inside it is not replaced.
    const QString key = QStringLiteral("%1|%2|").arg(font.key()).arg(width) + text;
    auto found = m_laid.find(key);
    if (found != m_laid.end())
        return *found;
    if (m_laid.size() >= kMostLaid)
        m_laid.clear();
    QStaticText laid(QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
    laid.setTextFormat(Qt::PlainText);
    laid.prepare({}, font);
    return *m_laid.insert(key, laid);
}

void HistoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, item.widget);
    const bool selected = item.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect row = item.rect.adjusted(kGap / 2, 0, -kGap / 2, 0);
    int textRight = row.right();
    const QString cost = index.data(HistoryModel::CostRole).toString();
    if (!cost.isEmpty()) {
        // In the list's own font: the current row's mark is its text's.
        const QStaticText& laid = Laid(cost, option.font, INT_MAX);
        // right() is the last pixel inside the row, hence the + 1. For a row spanning 4 to 195 and
        // a cost 40 wide, x is 156, textRight 148 and the text gets 144 pixels.
        const int x = row.right() + 1 - int(laid.size().width());
        painter->setFont(option.font);
        DrawAt(painter, row, x, laid);
        textRight = x - kGap;
    }
    painter->setFont(item.font);
    DrawAt(painter, row, row.left(), Laid(item.text, item.font, textRight - row.left()));
    painter->restore();
}
