/*
 * Presents a self-drawn list to assistive technology by handing out one registered accessible
 * object per position and passing its questions back to the list. childCount() first brings the
 * model connections up to date, and child() goes through it, so an item is cached only once row
 * changes are being followed. Those changes then rewrite the shared position map: shift()
 * renumbers items, while retire() takes them out and queues their ids for deletion from the event
 * loop. An item checks isValid() before asking the list for anything by position.
 */
#include "app/ui/widgets/item_list_accessible.h"

#include <QAbstractItemModel>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace orvanta::ui {

void* PaintedPartAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast has to name the action base: with two base classes its address differs from the
    // object's own, and the caller receives only a void pointer.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

ListItemAccessible::ListItemAccessible(const ItemListAccessible* list, int position)
    : list_(list)
    , position_(position)
{ }

bool ListItemAccessible::isValid() const
{
    // itemCount() may be asked only while the widget lives, so object() is tested before it.
    return !retired_ && list_->object() && position_ >= 0 && position_ < list_->itemCount();
}

QWindow* ListItemAccessible::window() const
{
    const auto* widget = static_cast<const QWidget*>(list_->object());
    return widget ? widget->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ListItemAccessible::parent() const
{
    return list_->object() ? QAccessible::queryAccessibleInterface(list_->object()) : nullptr;
}

QString ListItemAccessible::text(QAccessible::Text type) const
{
    return isValid() ? list_->itemText(position_, type) : QString();
}

QRect ListItemAccessible::rect() const
{
    return isValid() ? list_->itemRect(position_) : QRect();
}

QAccessible::Role ListItemAccessible::role() const
{
    return isValid() ? list_->itemRole(position_) : QAccessible::ListItem;
}

QAccessible::State ListItemAccessible::state() const
{
    if (isValid())
        return list_->itemState(position_);
    QAccessible::State state;
    state.invalid = true;
    return state;
}

QStringList ListItemAccessible::actionNames() const
{
    return isValid() ? list_->itemActions(position_) : QStringList();
}

void ListItemAccessible::doAction(const QString& name)
{
    if (isValid())
        list_->doItemAction(position_, name);
}

// Follows the model's rows for the list and deletes retired items on the next turn.
class ItemListAccessible::ModelFollower : public QObject {
public:
    ~ModelFollower() override { dropRetired(); }

    QPointer<QAbstractItemModel> model;
    std::vector<QAccessible::Id> retired;

    void dropLater()
    {
        // One timer serves everything retired in a turn. It is bound to this object, so it cannot
        // fire once the follower is gone; the destructor deletes what is left.
        if (!retired.empty() && !dropScheduled_) {
            dropScheduled_ = true;
            QTimer::singleShot(0, this, &ModelFollower::dropRetired);
        }
    }

private:
    void dropRetired()
    {
        dropScheduled_ = false;
        // The exchange empties the queue before the first deletion, so an id retired meanwhile
        // starts a fresh queue instead of changing the one being walked.
        for (const QAccessible::Id id : std::exchange(retired, {}))
            QAccessible::deleteAccessibleInterface(id);
    }

    bool dropScheduled_ = false;
};

ItemListAccessible::ItemListAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{ }

ItemListAccessible::~ItemListAccessible()
{
    // Only items still in the map go here; retired ones are deleted when follower_ is destroyed
    // after this body.
    for (const auto& [position, id] : items_)
        QAccessible::deleteAccessibleInterface(id);
}

ListItemAccessible* ItemListAccessible::makeItem(int position) const
{
    return new ListItemAccessible(this, position);
}

QRect ItemListAccessible::onScreen(const QWidget* widget, const QRect& local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

int ItemListAccessible::childCount() const
{
    if (!object())
        return 0;
    follow();
    return itemCount();
}

QAccessibleInterface* ItemListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // An id can outlast its interface; the lookup then gives null and a new item takes over the
    // entry.
    if (const auto found = items_.find(index); found != items_.end())
        if (QAccessibleInterface* item = QAccessible::accessibleInterface(found->second))
            return item;
    ListItemAccessible* item = makeItem(index);
    items_[index] = QAccessible::registerAccessibleInterface(item);
    return item;
}

int ItemListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (const auto& [position, id] : items_)
        if (QAccessible::accessibleInterface(id) == child)
            return child->isValid() ? position : -1;
    return -1;
}

QAccessibleInterface* ItemListAccessible::childAt(int x, int y) const
{
    return object() ? child(itemAt(QPoint(x, y))) : nullptr;
}

QAccessibleInterface* ItemListAccessible::focusChild() const
{
    return object() ? child(focusedItem()) : nullptr;
}

void ItemListAccessible::follow() const
{
    QAbstractItemModel* model = followedModel();
    if (!follower_ && !model)
        return;
    if (!follower_)
        follower_ = std::make_unique<ModelFollower>();
    if (follower_->model == model)
        return;
    retire(0, -1);
    // Without this the former model's signals would go on shifting positions that now belong to
    // the new one.
    if (follower_->model)
        QObject::disconnect(follower_->model, nullptr, follower_.get(), nullptr);
    follower_->model = model;
    if (!model)
        return;
    // Only top-level rows are items; rows under another row are not this list's.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, follower_.get(),
        [this](const QModelIndex& parent, int first, int last) {
            if (!parent.isValid())
                shift(first, last - first + 1);
        });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, follower_.get(),
        [this](const QModelIndex& parent, int first, int last) {
            if (parent.isValid())
                return;
            // Removing rows 2 to 4 retires those items, then shift(5, -3) moves the item at 6 to
            // 3. In the other order it would land among the positions being retired.
            retire(first, last);
            shift(last + 1, -(last - first + 1));
        });
    const auto retireAll = [this] { retire(0, -1); };
    QObject::connect(model, &QAbstractItemModel::rowsMoved, follower_.get(), retireAll);
    QObject::connect(model, &QAbstractItemModel::modelReset, follower_.get(), retireAll);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, follower_.get(), retireAll);
}

void ItemListAccessible::retire(int from, int to) const
{
    for (auto it = items_.lower_bound(from); it != items_.end() && (to < 0 || it->first <= to);) {
        if (auto* item = dynamic_cast<ListItemAccessible*>(QAccessible::accessibleInterface(it->second)))
            item->retired_ = true;
        follower_->retired.push_back(it->second);
        it = items_.erase(it);
    }
    follower_->dropLater();
}

void ItemListAccessible::shift(int from, int by) const
{
    // Renumbered entries wait in a second map, because with a higher key written straight back
    // this loop would meet them again. The merge finds their new positions free: an insertion has
    // moved everything from there up, a removal has retired what was there.
    std::map<int, QAccessible::Id> moved;
    for (auto it = items_.lower_bound(from); it != items_.end();) {
        if (auto* item = dynamic_cast<ListItemAccessible*>(QAccessible::accessibleInterface(it->second)))
            item->position_ += by;
        moved.emplace(it->first + by, it->second);
        it = items_.erase(it);
    }
    items_.merge(moved);
}

} // namespace orvanta::ui
