#pragma once
// The accessible form of a SymbolGrid: a list whose children are its cells, each named by its symbol
// (the cell's tooltip), selected when it is the chosen one, focused where the keyboard is, and chosen
// over the bus by its action as a click chooses it.

#include "app/ui/widgets/item_list_accessible.h"

namespace orvanta::ui {

class SymbolGrid;

class SymbolGridAccessible : public ItemListAccessible {
public:
    explicit SymbolGridAccessible(SymbolGrid* grid);

    int itemCount() const override;
    QString itemText(int position, QAccessible::Text type) const override;
    QRect itemRect(int position) const override;
    QAccessible::Role itemRole(int position) const override;
    QAccessible::State itemState(int position) const override;
    QStringList itemActions(int position) const override;
    void doItemAction(int position, const QString& action) const override;

protected:
    int itemAt(const QPoint& global) const override;
    int focusedItem() const override;

private:
    SymbolGrid* grid() const;
};

// Makes every SymbolGrid answer through SymbolGridAccessible; the grid calls it.
void installSymbolGridAccessible();

} // namespace orvanta::ui
