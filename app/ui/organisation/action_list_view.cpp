/*
 * Turns keys, clicks and double-clicks on a list with painted buttons into one signal. Input is
 * first resolved to a row and an action kind, then passed to trigger(), which checks the
 * delegate's present actions before emitting actionTriggered(). A click is held between press and
 * release in pressedIndex_ and pressedAction_; input that meets no button or shortcut goes on to
 * QListView, except for double-clicks, which are handled here entirely.
 */
#include "app/ui/organisation/action_list_view.h"

#include "app/ui/organisation/action_list_accessible.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace orvanta::ui {

ActionListView::ActionListView(QWidget* parent)
    : QListView(parent)
{
    // Before anything asks for the view's interface: Qt keeps the first one made.
    static const bool accessible = [] {
        // Runs once per process, with the first view built, as the initialiser of a function-local
        // static.
        installActionListAccessible();
        return true;
    }();
    (void)accessible;
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt then measures one row and applies its size to the rest, so the delegate must give rows of
    // equal size.
    setUniformItemSizes(true);
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
}

void ActionListView::setActionsDelegate(RowActionsDelegate* delegate)
{
    // Kept under its own type as well, because itemDelegate() returns the base type, which has no
    // actions().
    delegate_ = delegate;
    setItemDelegate(delegate);
}

bool ActionListView::trigger(int row, RowAction::Kind kind)
{
    if (!delegate_ || !model() || row < 0 || row >= model()->rowCount())
        return false;
    const QModelIndex index = model()->index(row, 0);
    for (const RowAction& action : delegate_->actions(index))
        if (action.kind == kind) {
            if (!action.enabled)
                return false;
            // True means that the signal was sent, not that a slot acted on it. Slots connected
            // directly may change the rows, so nothing here uses the index afterwards.
            Q_EMIT actionTriggered(row, kind);
            return true;
        }
    return false;
}

void ActionListView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    std::optional<RowAction::Kind> kind;
    // Enter on the keypad carries the keypad modifier and would otherwise fail the test for no
    // modifiers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        kind = RowAction::edit;
    else if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Delete)
        kind = RowAction::remove;
    else if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_Up)
        kind = RowAction::moveUp;
    else if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_Down)
        kind = RowAction::moveDown;
    // The key is used up even when trigger() refuses, so Delete on a row without that action does
    // not reach QListView. With no current row it does.
    if (kind && current.isValid()) {
        trigger(current.row(), *kind);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

std::optional<RowAction> ActionListView::actionUnder(const QPoint& point, QModelIndex* index) const
{
    *index = indexAt(point);
    if (!delegate_ || !index->isValid())
        return std::nullopt;
    return delegate_->actionAt(visualRect(*index), *index, point);
}

void ActionListView::mousePressEvent(QMouseEvent* event)
{
    QModelIndex index;
    const std::optional<RowAction> action
        = event->button() == Qt::LeftButton ? actionUnder(event->position().toPoint(), &index) : std::nullopt;
    // A press left over without its release must not fire on a later one.
    pressedAction_.reset();
    if (action) {
        // A button press makes its row current, without starting a drag or a rubber band.
        setCurrentIndex(index);
        // A disabled button still makes its row current and swallows the press, but nothing is
        // armed for the release.
        if (action->enabled) {
            pressedIndex_ = index;
            pressedAction_ = action->kind;
        }
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void ActionListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressedAction_) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    // Copied and cleared before trigger(), so the press is over whatever the slots do.
    const RowAction::Kind kind = *pressedAction_;
    pressedAction_.reset();
    QModelIndex index;
    // The persistent index follows its row: pressed on row 2, with a row inserted above meanwhile,
    // it matches a release on row 3.
    const std::optional<RowAction> action = actionUnder(event->position().toPoint(), &index);
    // Released on the button it was pressed on.
    if (action && action->kind == kind && pressedIndex_ == index)
        trigger(index.row(), kind);
    event->accept();
}

void ActionListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QModelIndex index;
    // On a button the first click has already triggered the action, so the second must not also
    // open the row for editing.
    if (actionUnder(event->position().toPoint(), &index) || !index.isValid() || event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    trigger(index.row(), RowAction::edit);
    event->accept();
}

} // namespace orvanta::ui
