#pragma once
// The accessible form of an ActionListView, whose row buttons are painted: a list whose children are
// its rows, each heard by the model's accessible text and selected by its action as a click selects it,
// and whose own children are the row's buttons, named with the row's item ("Elimina «Esselunga»"),
// disabled where the painted one is, and pressed over the bus as a click presses them.
//
// A row's interface, with its buttons', lives as long as the row, whatever rows are added or removed
// around it (a row moved up or down makes them all anew); once gone it stops answering and is dropped on
// the next turn, never under a call that is still running.

#include "app/ui/widgets/item_list_accessible.h"

class QModelIndex;

namespace orvanta::ui {

class ActionListView;

class ActionListAccessible : public ItemListAccessible {
public:
    explicit ActionListAccessible(ActionListView* view);

    ActionListView* view() const;
    QModelIndex index(int row) const;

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
    QAbstractItemModel* followedModel() const override;
    ListItemAccessible* makeItem(int position) const override;
};

// Makes every ActionListView answer through ActionListAccessible; the view calls it.
void installActionListAccessible();

} // namespace orvanta::ui
