/*
 * Adds named actions to the rows of a list view and exposes them to assistive technology. The view
 * stores two callables, one that names a row's actions and one that runs them. The accessible
 * class asks the view for those names, puts the toggle action before them and sends a chosen
 * action back to the view. Its positions are model rows under the view's root index, in the view's
 * model column.
 */
#include "app/ui/people/row_actions_list_view.h"

#include "app/ui/widgets/item_list_accessible.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace orvanta::ui {

namespace {

// The list: its children are its rows, each a list item with "Toggle" and the view's actions for it,
// kept (so a screen reader's path to it stays) while the row is.
class RowActionsListAccessible : public ItemListAccessible {
public:
    explicit RowActionsListAccessible(RowActionsListView* view)
        : ItemListAccessible(view, QAccessible::List)
    { }

    int itemCount() const override
    {
        const QAbstractItemModel* model = view()->model();
        // A view may have no model yet; it then counts as an empty list.
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }

    QString itemText(int position, QAccessible::Text type) const override
    {
        const QModelIndex row = index(position);
        switch (type) {
        case QAccessible::Name: {
            // The accessible text wins because it can say more than the row displays, such as a
            // person's balance after the name; the display text stands in when it is empty.
            const QString name = row.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? row.data(Qt::DisplayRole).toString() : name;
        }
        case QAccessible::Description:
            return row.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }

    QRect itemRect(int position) const override
    {
        const QRect area = view()->visualRect(index(position));
        // A null rectangle is passed on as it is, since mapping it to the screen would give it a
        // position.
        return area.isNull() ? QRect() : onScreen(view()->viewport(), area);
    }

    QAccessible::Role itemRole(int) const override { return QAccessible::ListItem; }

    QAccessible::State itemState(int position) const override
    {
        QAccessible::State state;
        const QModelIndex row = index(position);
        // Both rectangles are in screen coordinates. A row scrolled out of the view, or one with
        // an empty rectangle, doesn't intersect and is reported invisible.
        const QRect shown(view()->mapToGlobal(QPoint(0, 0)), view()->size());
        if (!view()->isVisible() || !shown.intersects(itemRect(position)))
            state.invisible = true;
        const QItemSelectionModel* selection = view()->selectionModel();
        if (row.flags() & Qt::ItemIsSelectable) {
            state.selectable = true;
            state.focusable = true;
        }
        if (selection && selection->isSelected(row))
            state.selected = true;
        // Being the current row is not enough: the view must also have the keyboard, the same
        // condition focusedItem() uses.
        if (selection && selection->currentIndex() == row && view()->hasFocus())
            state.focused = true;
        if (!(row.flags() & Qt::ItemIsEnabled))
            state.disabled = true;
        return state;
    }

    QStringList itemActions(int position) const override
    {
        const QModelIndex row = index(position);
        QStringList names;
        // Toggle is offered only where the view allows selection and the row can be selected; the
        // view's own actions are listed in either case.
        if (view()->selectionMode() != QAbstractItemView::NoSelection && (row.flags() & Qt::ItemIsSelectable))
            names << QAccessibleActionInterface::toggleAction();
        return names + view()->rowActions(row);
    }

    void doItemAction(int position, const QString& action) const override
    {
        const QModelIndex row = index(position);
        if (action == QAccessibleActionInterface::toggleAction()) {
            // As a click: the row becomes the current and only selected one.
            view()->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
            view()->scrollTo(row);
            return;
        }
        // The names are asked for again at this point, so an action the row no longer offers is
        // ignored.
        if (view()->rowActions(row).contains(action))
            view()->runRowAction(row, action);
    }

protected:
    int itemAt(const QPoint& global) const override
    {
        // indexAt() expects viewport coordinates, which differ from the view's own by its frame.
        const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(global));
        return at.isValid() ? at.row() : -1;
    }

    int focusedItem() const override
    {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? current.row() : -1;
    }

    // Answers null when there is no view to ask.
    QAbstractItemModel* followedModel() const override { return view() ? view()->model() : nullptr; }

private:
    RowActionsListView* view() const { return static_cast<RowActionsListView*>(widget()); }
    // Uses the same root index as itemCount(), so positions from 0 to the count less one name the
    // rows counted there.
    QModelIndex index(int row) const { return view()->model()->index(row, view()->modelColumn(), view()->rootIndex()); }
};

} // namespace

RowActionsListView::RowActionsListView(QWidget* parent)
    : QListView(parent)
{
    // Done on construction, so that a list can answer through the class above from the start.
    installItemListAccessible<RowActionsListView, RowActionsListAccessible>();
}

void RowActionsListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Rows span the viewport, and a list flowing top to bottom lays them out again only when its height
    // changes: a narrowed list would keep the old width and draw its rows' amounts and buttons out of view.
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
}

void RowActionsListView::setRowActions(ActionNames names, ActionRunner run)
{
    // Both callables are replaced together, so the names offered and the code that runs them stay
    // a pair.
    names_ = std::move(names);
    run_ = std::move(run);
}

QStringList RowActionsListView::rowActions(const QModelIndex& index) const
{
    // Without a callable for the names, or for an invalid index, a row has no actions.
    return names_ && index.isValid() ? names_(index) : QStringList();
}

void RowActionsListView::runRowAction(const QModelIndex& index, const QString& action)
{
    // The action is passed on without a check that the row offers it; the accessible class makes
    // that check before it calls.
    if (run_ && index.isValid())
        run_(index, action);
}

} // namespace orvanta::ui
