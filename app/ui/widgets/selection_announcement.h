#pragma once
// Qt's item views tell screen readers of the first cell selected and the first deselected by listing every
// cell of the change: 600,000 indexes for a whole month of 100,000 rows. The first cell of the first range
// is the same cell, announced here without the list.

#include <QItemSelection>
#include <functional>

class QWidget;

namespace orvanta::ui {

// `childOf` gives a cell's place among the view's accessible children.
void announceSelectionChange(QWidget* view, const QItemSelection& selected, const QItemSelection& deselected,
    const std::function<int(const QModelIndex&)>& childOf);

} // namespace orvanta::ui
