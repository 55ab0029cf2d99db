/*
 * Fills rows left to right with equal columns whose number follows from the width. One routine,
 * layoutItems, serves both measuring and placing: heightForWidth runs it without touching the
 * items, and setGeometry runs it again to move them. Sharing the arithmetic keeps the height
 * promised to the parent equal to the height used at that width.
 */
#include "app/ui/widgets/adaptive_grid_layout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

AdaptiveGridLayout::AdaptiveGridLayout(
    qreal minimumColumnWidth, qreal horizontalSpacing, qreal verticalSpacing, QWidget* parent)
    : QLayout(parent)
    , minimumColumnWidth_(minimumColumnWidth)
    , horizontalSpacing_(horizontalSpacing)
    , verticalSpacing_(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

AdaptiveGridLayout::~AdaptiveGridLayout()
{
    // The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void AdaptiveGridLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* AdaptiveGridLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int AdaptiveGridLayout::columnCount(int width) const
{
    qreal available = width;
    if (maximumGridWidth_)
        available = std::min(available, *maximumGridWidth_);
    // n columns need only n - 1 gaps, so one spacing is added to the width before dividing. With a
    // minimum of 200 and a spacing of 10, a width of 620 gives 630 / 210 = 3 columns, while 619
    // gives 2.
    const int columns
        = static_cast<int>(std::floor((available + horizontalSpacing_) / (minimumColumnWidth_ + horizontalSpacing_)));
    // At least one column, even when too narrow for it: layoutItems divides by this number and
    // steps its loop by it.
    return std::max(1, columns);
}

QSize AdaptiveGridLayout::sizeHint() const
{
    // Room for up to three columns; the height follows from the width.
    const int columns = std::clamp(static_cast<int>(items_.size()), 1, 3);
    const QMargins m = contentsMargins();
    const int width = static_cast<int>(std::ceil(columns * minimumColumnWidth_ + (columns - 1) * horizontalSpacing_))
        + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize AdaptiveGridLayout::minimumSize() const
{
    // One column at least; the height is left to heightForWidth, so a narrow minimum never forces the
    // tall single-column height on a wide window.
    int height = 0;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty())
            height = std::max(height, item->minimumSize().height());
    }
    const QMargins m = contentsMargins();
    return {static_cast<int>(std::ceil(minimumColumnWidth_)) + m.left() + m.right(), height + m.top() + m.bottom()};
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    // The zero height is harmless, since layoutItems reads only the width and the top of the area.
    return layoutItems(QRect(0, 0, width, 0), false);
}

void AdaptiveGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    layoutItems(rect, true);
}

int AdaptiveGridLayout::layoutItems(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem*> visible;
    // An empty item, such as a hidden widget's, takes no cell, so the later ones close the gap.
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty())
            visible.append(item);
    }
    const int columns = columnCount(area.width());
    qreal gridWidth = area.width();
    if (maximumGridWidth_)
        gridWidth = std::min(gridWidth, *maximumGridWidth_);
    qreal columnWidth = (gridWidth - (columns - 1) * horizontalSpacing_) / columns;
    if (maximumColumnWidth_)
        columnWidth = std::min(columnWidth, *maximumColumnWidth_);
    // Margins wider than the rectangle would otherwise give a negative width.
    columnWidth = std::max(columnWidth, 0.0);
    // Capped columns leave spare width, split evenly on both sides. Three columns capped at 180
    // with gaps of 10 use 560 of 630, so the grid starts 35 in.
    const qreal usedWidth = columns * columnWidth + (columns - 1) * horizontalSpacing_;
    const qreal left = area.x() + (area.width() - usedWidth) / 2;

    qreal y = area.y();
    for (qsizetype start = 0; start < visible.size(); start += columns) {
        const qsizetype end = std::min<qsizetype>(start + columns, visible.size());
        int rowHeight = 0;
        for (qsizetype i = start; i < end; ++i) {
            QLayoutItem* item = visible.at(i);
            const int w = static_cast<int>(columnWidth);
            const int h = item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, h);
        }
        if (apply) {
            for (qsizetype i = start; i < end; ++i) {
                QLayoutItem* item = visible.at(i);
                // Computed afresh from the left edge and rounded only at placement, so fractions
                // of a column do not add up along the row.
                const qreal x = left + static_cast<qreal>(i - start) * (columnWidth + horizontalSpacing_);
                const int w = static_cast<int>(std::floor(columnWidth));
                const int h = stretchesToRowHeight_
                    ? rowHeight
                    : (item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height());
                const int cellTop = static_cast<int>(std::lround(y)) + (rowHeight - h) / 2;
                item->setGeometry(QRect(static_cast<int>(std::lround(x)), cellTop, w, h));
            }
        }
        y += rowHeight;
        // No gap follows the last row, so the returned height ends at its bottom edge.
        if (end < visible.size())
            y += verticalSpacing_;
    }
    const QMargins m = contentsMargins();
    return static_cast<int>(std::ceil(y - area.y())) + m.top() + m.bottom();
}

} // namespace orvanta::ui
