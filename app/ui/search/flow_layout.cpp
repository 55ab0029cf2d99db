/*
 * Breaks a row of items into lines for a given width. arrange does the work for measuring and for
 * placing: heightForWidth and lineCount run it without touching the items, setGeometry runs it
 * with apply set, so the height announced and the lines drawn come from the same rules. The
 * trailing item is kept apart from the list but counted as its last index, which lets Qt's generic
 * layout code reach it.
 */
#include "app/ui/search/flow_layout.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>
#include <vector>

namespace orvanta::ui {

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget* parent)
    : QLayout(parent)
    , horizontalSpacing_(horizontalSpacing)
    , verticalSpacing_(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // Index 0 moves on to the next item after each take, and to the trailing one once the list is
    // empty. The items are deleted, not their widgets.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::setTrailingWidget(QWidget* widget)
{
    addChildWidget(widget);
    // This deletes the former layout item; the widget it wrapped lives on.
    delete trailing_;
    trailing_ = new QWidgetItem(widget);
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
    invalidate();
}

int FlowLayout::count() const
{
    return static_cast<int>(items_.size()) + (trailing_ ? 1 : 0);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    if (index >= 0 && index < items_.size())
        return items_.at(index);
    // Null past the end is what tells Qt to stop iterating.
    return index == items_.size() ? trailing_ : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index >= 0 && index < items_.size()) {
        invalidate();
        return items_.takeAt(index);
    }
    if (index == items_.size() && trailing_) {
        QLayoutItem* item = trailing_;
        // The caller now owns the item, so the layout must forget it or the destructor would
        // delete it again.
        trailing_ = nullptr;
        invalidate();
        return item;
    }
    return nullptr;
}

QSize FlowLayout::sizeHint() const
{
    // Everything on one line.
    int width = 0;
    int height = 0;
    for (int i = 0; i < count(); ++i) {
        const QLayoutItem* item = itemAt(i);
        if (item->isEmpty())
            continue;
        // Spacing goes between items, not before the first: 40 and 60 with a spacing of 8 give
        // 108.
        width += (width > 0 ? horizontalSpacing_ : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const
{
    // One item a line: the widest item.
    QSize size;
    for (int i = 0; i < count(); ++i)
        if (!itemAt(i)->isEmpty())
            size = size.expandedTo(itemAt(i)->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false).height;
}

int FlowLayout::lineCount(int width) const
{
    return arrange(QRect(0, 0, width, 0), false).lines;
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

FlowLayout::Placement FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int right = area.left() + std::max(area.width(), 0);
    Placement placement;
    int y = area.top();
    std::vector<std::pair<QLayoutItem*, int>> line; // item and its left edge
    int x = area.left();
    int lineHeight = 0;
    const auto widthOf = [&](const QLayoutItem* item) {
        // An item may shrink to the area but not below its minimum. With a hint of 300 and a
        // minimum of 100, an area of 200 gives 200 and an area of 80 gives 100.
        return std::min(item->sizeHint().width(), std::max(area.width(), item->minimumSize().width()));
    };
    const auto endLine = [&] {
        if (line.empty())
            return;
        if (apply)
            for (const auto& [item, left] : line) {
                const int height = std::min(item->sizeHint().height(), lineHeight);
                item->setGeometry(QRect(left, y + (lineHeight - height) / 2, widthOf(item), height));
            }
        y += lineHeight + verticalSpacing_;
        ++placement.lines;
        line.clear();
        x = area.left();
        lineHeight = 0;
    };
    const auto place = [&](QLayoutItem* item, bool trailing) {
        if (item == nullptr || item->isEmpty())
            return;
        const int width = widthOf(item);
        // An item that ends exactly at the right edge still fits. One wider than the area stays on
        // an empty line, so no blank line comes before it.
        if (!line.empty() && x + width > right)
            endLine();
        // In an area 200 wide, a trailing item of 50 that could start at 100 goes to 150; the
        // maximum keeps it from starting left of x.
        line.emplace_back(item, trailing ? std::max(x, right - width) : x);
        x += width + horizontalSpacing_;
        lineHeight = std::max(lineHeight, item->sizeHint().height());
    };
    for (QLayoutItem* item : items_)
        place(item, false);
    place(trailing_, true);
    endLine();
    // endLine adds spacing after the last line too, taken off here: two lines of 30 with a spacing
    // of 8 reach 76 and measure 68.
    placement.height = placement.lines > 0 ? y - verticalSpacing_ - area.top() : 0;
    const QMargins m = contentsMargins();
    placement.height += m.top() + m.bottom();
    return placement;
}

} // namespace orvanta::ui
