/*
 * Places the visible items in equal columns, row after row, and answers Qt's size questions with
 * the same arithmetic. The column count follows from the width and the widest minimum; layoutItems
 * then walks the rows, only measuring for heightForWidth or also placing for setGeometry, so both
 * agree on the height. Items that report isEmpty take no part in this, though they stay in items_
 * and in count().
 */
#include "app/ui/movements/tile_row_layout.h"

#include <QWidget>
#include <algorithm>

namespace orvanta::ui {

TileRowLayout::TileRowLayout(int spacing, QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

TileRowLayout::~TileRowLayout()
{
    // The layout owns its items. takeAt answers null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TileRowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* TileRowLayout::itemAt(int index) const
{
    // Qt walks a layout by rising index until it gets null, so an index past the end is an
    // ordinary question.
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* TileRowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QList<QLayoutItem*> TileRowLayout::visibleItems() const
{
    QList<QLayoutItem*> visible;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty())
            visible.append(item);
    return visible;
}

int TileRowLayout::widestMinimum() const
{
    int widest = 0;
    for (QLayoutItem* item : visibleItems())
        widest = std::max(widest, item->minimumSize().width());
    return widest;
}

int TileRowLayout::columnCount(int width) const
{
    // The width is taken without margins. Three tiles with a widest minimum of 100 and spacing 10
    // need 3 * 100 + 2 * 10 = 320 for one row and 210 for two columns. With no tiles both
    // candidates fail and the answer is 1, so layoutItems does not divide by zero.
    const int tiles = static_cast<int>(visibleItems().size());
    const int widest = widestMinimum();
    for (const int columns : {tiles, 2}) {
        if (columns >= 1 && columns <= tiles && columns * widest + (columns - 1) * spacing() <= width)
            return columns;
    }
    return 1;
}

QSize TileRowLayout::sizeHint() const
{
    int width = 0;
    const QList<QLayoutItem*> visible = visibleItems();
    for (QLayoutItem* item : visible)
        width += item->sizeHint().width();
    // Without the lower bound an empty row would subtract one spacing.
    width += std::max<int>(0, static_cast<int>(visible.size()) - 1) * spacing();
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize TileRowLayout::minimumSize() const
{
    // One tile to a row at least; the height follows from the width given.
    int height = 0;
    for (QLayoutItem* item : visibleItems())
        height = std::max(height, item->minimumSize().height());
    const QMargins m = contentsMargins();
    return {widestMinimum() + m.left() + m.right(), height + m.top() + m.bottom()};
}

int TileRowLayout::heightForWidth(int width) const
{
    // The height of 0 is harmless: layoutItems reads only the position and width of the area.
    return layoutItems(QRect(0, 0, width, 0), false);
}

void TileRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    layoutItems(rect, true);
}

int TileRowLayout::layoutItems(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QList<QLayoutItem*> visible = visibleItems();
    const int columns = columnCount(area.width());
    // Whole pixels: 322 wide with three columns and spacing 10 gives 302 / 3 = 100, and 2 pixels
    // stay free at the end.
    const int tileWidth = std::max(0, (area.width() - (columns - 1) * spacing()) / columns);
    int y = area.y();
    for (qsizetype start = 0; start < visible.size(); start += columns) {
        // The last row may be short; its tiles keep the common width.
        const qsizetype end = std::min<qsizetype>(start + columns, visible.size());
        int rowHeight = 0;
        for (qsizetype i = start; i < end; ++i) {
            QLayoutItem* item = visible.at(i);
            rowHeight = std::max(
                rowHeight, item->hasHeightForWidth() ? item->heightForWidth(tileWidth) : item->sizeHint().height());
        }
        if (apply) {
            for (qsizetype i = start; i < end; ++i) {
                const int x = area.x() + static_cast<int>(i - start) * (tileWidth + spacing());
                visible.at(i)->setGeometry(QRect(x, y, tileWidth, rowHeight));
            }
        }
        y += rowHeight;
        // Spacing goes between rows only, not after the last.
        if (end < visible.size())
            y += spacing();
    }
    const QMargins m = contentsMargins();
    return y - area.y() + m.top() + m.bottom();
}

} // namespace orvanta::ui
