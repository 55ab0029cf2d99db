/*
 * Answers accessibility queries for a list whose row buttons are painted and so have no widgets of
 * their own. The list makes row interfaces by position, and a row makes button interfaces by place
 * when they are asked for. None of them stores what it shows: text, state and rectangle are read
 * from the view, its model and its delegate at the time of the call. A press on a button ends in
 * the view's trigger(), a press on a row in setCurrentIndex().
 */
#include "app/ui/organisation/action_list_accessible.h"

#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/row_button.h"

#include <QAbstractItemModel>
#include <QWindow>
#include <optional>
#include <vector>

namespace orvanta::ui {

namespace {

class ActionRowAccessible;

// One painted button of a row, by its place among the row's buttons.
class ActionButtonAccessible : public PaintedPartAccessible {
public:
    // Keeps the place and not the RowAction, so answers follow the delegate's present actions. A
    // place past their end gives empty text, an empty rectangle and a disabled state.
    ActionButtonAccessible(const ActionRowAccessible* row, int position)
        : row_(row)
        , position_(position)
    { }

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override;

private:
    std::vector<RowAction> actions() const;
    std::optional<RowAction> action() const;

    // Not owned. The row deletes its buttons in its destructor, so this pointer stays good for as
    // long as the button exists.
    const ActionRowAccessible* row_;
    int position_;
};

// A row: a list item whose children are its buttons, made when asked for and kept while the row is.
class ActionRowAccessible : public ListItemAccessible {
public:
    ActionRowAccessible(const ActionListAccessible* list, int position)
        : ListItemAccessible(list, position)
    { }

    ~ActionRowAccessible() override
    {
        // Qt's accessibility cache holds the buttons by id, so they must be deleted through it;
        // left there, they would point to a row that is gone. Zero marks a place that was never
        // asked for.
        for (const QAccessible::Id id : buttons_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    // The casts hold because the constructor accepts no other kind of list.
    ActionListView* view() const { return static_cast<const ActionListAccessible*>(list())->view(); }
    QModelIndex index() const { return static_cast<const ActionListAccessible*>(list())->index(position()); }

    int childCount() const override
    {
        // Validity is tested first, so that neither the view nor the index is reached through a
        // row that is no longer there.
        return isValid() && view()->actionsDelegate() ? static_cast<int>(view()->actionsDelegate()->actions(index()).size())
                                                      : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Asking first for place 2 makes the vector three long, with zeros at 0 and 1. It never
        // shrinks: if a row loses a button, the bounds test above hides the cached one.
        if (static_cast<std::size_t>(index) >= buttons_.size())
            buttons_.resize(static_cast<std::size_t>(index) + 1, 0);
        QAccessible::Id& id = buttons_[static_cast<std::size_t>(index)];
        // Registered once and then looked up by id, so a screen reader gets the same interface for
        // the same place.
        if (!id)
            id = QAccessible::registerAccessibleInterface(new ActionButtonAccessible(this, index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compares interface pointers, which works because child() returns the cached one; places
        // not asked for before are created on the way.
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* button = child(i); button && button->rect().contains(x, y))
                return button;
        return nullptr;
    }

private:
    mutable std::vector<QAccessible::Id> buttons_; // by place, 0 until asked for
};

bool ActionButtonAccessible::isValid() const
{
    return row_->isValid();
}

QWindow* ActionButtonAccessible::window() const
{
    return row_->window();
}

QAccessibleInterface* ActionButtonAccessible::parent() const
{
    // Qt wants a non-const parent, hence the cast; a row that is gone is not offered as a parent.
    return row_->isValid() ? const_cast<ActionRowAccessible*>(row_) : nullptr;
}

QString ActionButtonAccessible::text(QAccessible::Text type) const
{
    const std::optional<RowAction> shown = action();
    if (!shown)
        return {};
    if (type == QAccessible::Name)
        return rowActionName(shown->label, row_->view()->actionsDelegate()->itemName(row_->index()));
    // A tooltip equal to the label would be read out twice, so it is left out.
    if (type == QAccessible::Description && shown->tooltip != shown->label)
        return shown->tooltip;
    return {};
}

QRect ActionButtonAccessible::rect() const
{
    const std::vector<RowAction> shown = actions();
    const QRect row = row_->rect();
    // With two actions left, place 2 has no rectangle; nor has a button whose row has none.
    if (position_ >= static_cast<int>(shown.size()) || row.isEmpty())
        return {};
    return RowActionsDelegate::buttonRect(row, static_cast<int>(shown.size()), position_);
}

QAccessible::State ActionButtonAccessible::state() const
{
    QAccessible::State state;
    const std::optional<RowAction> shown = action();
    state.disabled = !shown || !shown->enabled;
    // A button has no visibility of its own: it is out of sight whenever its row is, for instance
    // when scrolled away.
    const QAccessible::State row = row_->state();
    state.invisible = row.invalid || row.invisible;
    state.offscreen = state.invisible;
    return state;
}

void ActionButtonAccessible::doAction(const QString& name)
{
    // Looked up again at the press, so an action that has since gone or been disabled does
    // nothing.
    const std::optional<RowAction> shown = action();
    if (name == pressAction() && shown && shown->enabled)
        row_->view()->trigger(row_->position(), shown->kind);
}

std::vector<RowAction> ActionButtonAccessible::actions() const
{
    // The order matters: the delegate is reached through the view, which is asked for once the row
    // is known to be valid.
    if (!isValid() || !row_->view()->actionsDelegate())
        return {};
    return row_->view()->actionsDelegate()->actions(row_->index());
}

std::optional<RowAction> ActionButtonAccessible::action() const
{
    const std::vector<RowAction> shown = actions();
    if (position_ < 0 || position_ >= static_cast<int>(shown.size()))
        return std::nullopt;
    return shown[static_cast<std::size_t>(position_)];
}

} // namespace

ActionListAccessible::ActionListAccessible(ActionListView* view)
    : ItemListAccessible(view, QAccessible::List)
{ }

ActionListView* ActionListAccessible::view() const
{
    return static_cast<ActionListView*>(object());
}

QModelIndex ActionListAccessible::index(int row) const
{
    return view()->model()->index(row, 0);
}

QAbstractItemModel* ActionListAccessible::followedModel() const
{
    return view() ? view()->model() : nullptr;
}

ListItemAccessible* ActionListAccessible::makeItem(int position) const
{
    return new ActionRowAccessible(this, position);
}

int ActionListAccessible::itemCount() const
{
    return view()->model() ? view()->model()->rowCount() : 0;
}

QString ActionListAccessible::itemText(int position, QAccessible::Text type) const
{
    return type == QAccessible::Name ? index(position).data(Qt::AccessibleTextRole).toString() : QString();
}

QRect ActionListAccessible::itemRect(int position) const
{
    // visualRect() is in viewport coordinates, so the viewport, not the view, is the widget to map
    // from.
    return onScreen(view()->viewport(), view()->visualRect(index(position)));
}

QAccessible::Role ActionListAccessible::itemRole(int) const
{
    return QAccessible::ListItem;
}

QAccessible::State ActionListAccessible::itemState(int position) const
{
    QAccessible::State state;
    const QModelIndex at = index(position);
    state.selectable = true;
    state.focusable = true;
    // A view without a model has no selection model yet.
    state.selected = view()->selectionModel() && view()->selectionModel()->isSelected(at);
    state.focused = view()->hasFocus() && view()->currentIndex() == at;
    state.active = state.focused;
    // A row partly in view counts as visible: in a viewport 300 high, a row starting at 290 does
    // and one starting at 300 does not.
    state.invisible = !view()->isVisible() || !view()->viewport()->rect().intersects(view()->visualRect(at));
    state.offscreen = state.invisible;
    return state;
}

// Pressing a row does what a click on it does: it becomes the current, selected row.
QStringList ActionListAccessible::itemActions(int) const
{
    return {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()};
}

void ActionListAccessible::doItemAction(int position, const QString& action) const
{
    // Focusing a row also moves the keyboard to the view and then makes the row current; pressing
    // leaves the keyboard where it is.
    if (action == QAccessibleActionInterface::setFocusAction())
        view()->setFocus(Qt::OtherFocusReason);
    if (action == QAccessibleActionInterface::pressAction() || action == QAccessibleActionInterface::setFocusAction())
        view()->setCurrentIndex(index(position));
}

int ActionListAccessible::itemAt(const QPoint& global) const
{
    // The empty area below the last row gives an invalid index, and so -1.
    const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(global));
    return at.isValid() ? at.row() : -1;
}

int ActionListAccessible::focusedItem() const
{
    // The current row remains when the view loses focus, but it is then not the focused item.
    return view()->hasFocus() && view()->currentIndex().isValid() ? view()->currentIndex().row() : -1;
}

void installActionListAccessible()
{
    installItemListAccessible<ActionListView, ActionListAccessible>();
}

} // namespace orvanta::ui
