/*
 * Turns one selection change into at most one added and one removed accessibility event, each
 * carrying the child index that childOf gives for a range's top-left cell.
 */
#include "app/ui/widgets/selection_announcement.h"

#include <QAccessible>
#include <QWidget>

namespace orvanta::ui {

void announceSelectionChange(QWidget* view, const QItemSelection& selected, const QItemSelection& deselected,
    const std::function<int(const QModelIndex&)>& childOf)
{
    if (!QAccessible::isActive())
        return;
    const auto announce = [&](const QItemSelection& ranges, QAccessible::Event kind) {
        for (const QItemSelectionRange& range : ranges) {
            // isEmpty() is also true for a range whose cells are all disabled or unselectable, so
            // the search moves on to the next range.
            if (!range.isValid() || range.isEmpty())
                continue;
            QAccessibleEvent event(view, kind);
            event.setChild(childOf(range.topLeft()));
            QAccessible::updateAccessibility(&event);
            // Leaves only the lambda, so the deselected ranges still get their own event.
            return;
        }
    };
    announce(selected, QAccessible::SelectionAdd);
    announce(deselected, QAccessible::SelectionRemove);
}

} // namespace orvanta::ui
