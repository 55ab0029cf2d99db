#pragma once
// The accessible form of a SymbolGrid: a list whose children are its cells, each named by its symbol
// (the cell's tooltip), selected when it is the chosen one, focused where the keyboard is, and chosen
// over the bus by its action as a click chooses it.

#include <QAccessibleWidget>
#include <vector>

namespace orvanta::ui {

class SymbolGrid;

class SymbolGridAccessible : public QAccessibleWidget {
public:
    explicit SymbolGridAccessible(SymbolGrid* grid);
    ~SymbolGridAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    SymbolGrid* grid() const;

    mutable std::vector<QAccessible::Id> cells_; // by position, 0 until asked for
};

// Makes every SymbolGrid answer through SymbolGridAccessible; the grid calls it.
void installSymbolGridAccessible();

} // namespace orvanta::ui
