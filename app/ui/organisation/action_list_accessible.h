#pragma once
// The accessible form of an ActionListView, whose row buttons are painted: a list whose children are
// its rows, each heard by the model's accessible text and selected by its action as a click selects it,
// and whose own children are the row's buttons, named with the row's item ("Elimina «Esselunga»"),
// disabled where the painted one is, and pressed over the bus as a click presses them.
//
// The interfaces of rows and buttons are made when a reader asks for them and kept for the view's rows
// as they are; once the rows change they stop answering and are dropped on the next turn, never under
// a call that is still running.

#include <QAccessibleWidget>

namespace orvanta::ui {

class ActionListView;
class AccessibleRowCache;

class ActionListAccessible : public QAccessibleWidget {
public:
    explicit ActionListAccessible(ActionListView* view);
    ~ActionListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    ActionListView* view() const;

    AccessibleRowCache* cache_;
};

// Makes every ActionListView answer through ActionListAccessible; the view calls it.
void installActionListAccessible();

} // namespace orvanta::ui
