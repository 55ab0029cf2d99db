/*
 * Answers assistive tools' questions about sidebar rows, taking an item's position to be the
 * model's row number. Texts come from the model's accessible roles, while geometry, selection and
 * focus come from the view. isPage() decides role, state and actions alike, so the three agree on
 * what is a heading. A press goes back to the view through choosePage().
 */
#include "app/ui/shell/sidebar_accessible.h"

#include "app/ui/shell/sidebar_model.h"
#include "app/ui/shell/sidebar_view.h"

#include <QItemSelectionModel>

namespace orvanta::ui {

SidebarAccessible::SidebarAccessible(SidebarView* view)
    : ItemListAccessible(view, QAccessible::List)
{ }

void SidebarAccessible::install()
{
    installItemListAccessible<SidebarView, SidebarAccessible>();
}

SidebarView* SidebarAccessible::view() const
{
    // The cast holds because the constructor accepts only a SidebarView.
    return static_cast<SidebarView*>(widget());
}

QModelIndex SidebarAccessible::index(int row) const
{
    return view()->rows()->index(row);
}

// A page opens when pressed; a group's title is a heading.
bool SidebarAccessible::isPage(int row) const
{
    // Saved searches count as pages here too. kind() does not check its bounds, so the row must
    // lie between 0 and itemCount() - 1.
    return view()->rows()->kind(row) != SidebarModel::RowKind::header;
}

int SidebarAccessible::itemCount() const
{
    return view()->rows()->rowCount();
}

QString SidebarAccessible::itemText(int position, QAccessible::Text type) const
{
    switch (type) {
    case QAccessible::Name:
        return index(position).data(Qt::AccessibleTextRole).toString();
    case QAccessible::Description:
        return index(position).data(Qt::AccessibleDescriptionRole).toString();
    default:
        return {};
    }
}

QRect SidebarAccessible::itemRect(int position) const
{
    return onScreen(view()->viewport(), view()->visualRect(index(position)));
}

QAccessible::Role SidebarAccessible::itemRole(int position) const
{
    return isPage(position) ? QAccessible::ListItem : QAccessible::Heading;
}

QAccessible::State SidebarAccessible::itemState(int position) const
{
    QAccessible::State state;
    const QRect shown = view()->viewport()->rect();
    // A row scrolled out of the viewport stays in the list but is marked as out of sight; one that
    // shows only partly still counts as visible. This comes before the heading's early return so
    // that headings are marked as well.
    if (!view()->isVisible() || !shown.intersects(view()->visualRect(index(position))))
        state.invisible = state.offscreen = true;
    if (!isPage(position)) {
        state.readOnly = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = view()->selectionModel()->isSelected(index(position));
    // The current row outlives the loss of keyboard focus, so it is reported as focused only while
    // the view itself has it.
    state.focused = view()->hasFocus() && view()->currentIndex() == index(position);
    return state;
}

QStringList SidebarAccessible::itemActions(int position) const
{
    return isPage(position) ? QStringList {QAccessibleActionInterface::pressAction()} : QStringList();
}

void SidebarAccessible::doItemAction(int position, const QString& action) const
{
    // A request can name a heading although itemActions() offers it none, so the kind is checked
    // again.
    if (action == QAccessibleActionInterface::pressAction() && isPage(position))
        view()->choosePage(index(position));
}

int SidebarAccessible::itemAt(const QPoint& global) const
{
    // indexAt() expects viewport coordinates. A point below the last row gives an invalid index,
    // reported as -1.
    const QModelIndex under = view()->indexAt(view()->viewport()->mapFromGlobal(global));
    return under.isValid() ? under.row() : -1;
}

int SidebarAccessible::focusedItem() const
{
    const QModelIndex current = view()->currentIndex();
    return view()->hasFocus() && current.isValid() ? current.row() : -1;
}

} // namespace orvanta::ui
