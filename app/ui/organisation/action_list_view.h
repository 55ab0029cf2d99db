#pragma once
// A list of rows whose buttons are painted by a RowActionsDelegate. A click on an enabled button
// triggers its action; since painted buttons take no Tab focus, the current row also answers the
// keyboard: Return, Enter and a double-click mean "Modifica", Delete "Elimina", Ctrl+Up and Ctrl+Down
// "Su" and "Giù" (where the row has them and they are enabled). Nothing else is a shortcut. Screen
// readers reach the painted buttons as children of their row (ActionListAccessible).

#include "app/ui/organisation/row_actions_delegate.h"

#include <QListView>

namespace orvanta::ui {

class ActionListView : public QListView {
    Q_OBJECT
public:
    explicit ActionListView(QWidget* parent = nullptr);

    // The view takes the delegate as its item delegate; it does not own it.
    void setActionsDelegate(RowActionsDelegate* delegate);
    RowActionsDelegate* actionsDelegate() const { return delegate_; }

    // Runs the action of that row when the row has it enabled; answers whether it ran.
    bool trigger(int row, RowAction::Kind kind);

Q_SIGNALS:
    void actionTriggered(int row, RowAction::Kind kind);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::optional<RowAction> actionUnder(const QPoint& point, QModelIndex* index) const;

    RowActionsDelegate* delegate_ = nullptr;
    // The button pressed, until the release.
    QPersistentModelIndex pressedIndex_;
    std::optional<RowAction::Kind> pressedAction_;
};

} // namespace orvanta::ui
