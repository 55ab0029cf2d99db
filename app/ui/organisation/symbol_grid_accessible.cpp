/*
 * Answers a screen reader's questions about a grid of symbols by reading the grid at each call, so
 * nothing is cached here. A position is an index into the grid's symbols(), and the count, names,
 * rectangles, states and presses share that numbering. The read-only queries and doItemAction()
 * reach the widget through grid(), which casts back the object given to the constructor.
 */
#include "app/ui/organisation/symbol_grid_accessible.h"

#include "app/ui/organisation/symbol_grid.h"

namespace orvanta::ui {

SymbolGridAccessible::SymbolGridAccessible(SymbolGrid* grid)
    : ItemListAccessible(grid, QAccessible::List)
{ }

SymbolGrid* SymbolGridAccessible::grid() const
{
    return static_cast<SymbolGrid*>(object());
}

int SymbolGridAccessible::itemCount() const
{
    return static_cast<int>(grid()->symbols().size());
}

QString SymbolGridAccessible::itemText(int position, QAccessible::Text type) const
{
    // Only the name is answered; other kinds of text come back empty.
    return type == QAccessible::Name ? grid()->symbols()[position] : QString();
}

QRect SymbolGridAccessible::itemRect(int position) const
{
    return onScreen(grid(), grid()->cellRect(position));
}

QAccessible::Role SymbolGridAccessible::itemRole(int) const
{
    return QAccessible::ListItem;
}

QAccessible::State SymbolGridAccessible::itemState(int position) const
{
    QAccessible::State state;
    state.selectable = true;
    state.focusable = true;
    // The chosen cell is found by comparing symbols, not positions.
    state.selected = grid()->selection() == grid()->symbols()[position];
    state.focused = grid()->hasFocus() && grid()->focusedCell() == position;
    state.disabled = !grid()->isEnabled();
    state.invisible = !grid()->isVisible();
    return state;
}

// Pressing a cell chooses its symbol, as a click does.
QStringList SymbolGridAccessible::itemActions(int) const
{
    return {QAccessibleActionInterface::pressAction()};
}

void SymbolGridAccessible::doItemAction(int position, const QString& action) const
{
    // A disabled grid ignores the press, in step with the disabled state reported above.
    if (action == QAccessibleActionInterface::pressAction() && grid()->isEnabled())
        grid()->setSelection(grid()->symbols()[position]);
}

int SymbolGridAccessible::itemAt(const QPoint& global) const
{
    return grid()->cellAt(grid()->mapFromGlobal(global));
}

int SymbolGridAccessible::focusedItem() const
{
    // -1 means that no cell has the keyboard.
    return grid()->hasFocus() ? grid()->focusedCell() : -1;
}

void installSymbolGridAccessible()
{
    installItemListAccessible<SymbolGrid, SymbolGridAccessible>();
}

} // namespace orvanta::ui
