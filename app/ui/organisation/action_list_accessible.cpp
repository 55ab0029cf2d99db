#include "app/ui/organisation/action_list_accessible.h"

#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/row_button.h"

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <map>
#include <utility>
#include <vector>

namespace orvanta::ui {

namespace {

// A row, or one button of a row, of a live view. Made on demand; answers nothing once retired.
class RowPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowPartAccessible(ActionListView* view, const QModelIndex& index)
        : view_(view)
        , index_(index)
    { }

    void retire() { retired_ = true; }

    bool isValid() const override { return !retired_ && view_ && index_.isValid() && view_->model(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    void setText(QAccessible::Text, const QString&) override { }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    QRect rowRect() const
    {
        if (!isValid())
            return {};
        const QRect local = view_->visualRect(index_);
        return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    bool rowShown() const
    {
        return isValid() && view_->isVisible() && view_->viewport()->rect().intersects(view_->visualRect(index_));
    }

    QPointer<ActionListView> view_;
    QPersistentModelIndex index_;
    bool retired_ = false;
};

class ActionButtonAccessible : public RowPartAccessible {
public:
    ActionButtonAccessible(ActionListView* view, const QModelIndex& index, int position)
        : RowPartAccessible(view, index)
        , position_(position)
    { }

    QAccessibleInterface* parent() const override
    {
        QAccessibleInterface* list = isValid() ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
        return list ? list->child(index_.row()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        const std::optional<RowAction> shown = action();
        if (!shown)
            return {};
        if (type == QAccessible::Name)
            return rowActionName(shown->label, view_->actionsDelegate()->itemName(index_));
        if (type == QAccessible::Description && shown->tooltip != shown->label)
            return shown->tooltip;
        return {};
    }
    QRect rect() const override
    {
        const std::vector<RowAction> shown = actions();
        const QRect row = rowRect();
        if (position_ >= static_cast<int>(shown.size()) || row.isEmpty())
            return {};
        return RowActionsDelegate::buttonRect(row, static_cast<int>(shown.size()), position_);
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const std::optional<RowAction> shown = action();
        state.disabled = !shown || !shown->enabled;
        state.invisible = !rowShown();
        state.offscreen = state.invisible;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        const std::optional<RowAction> shown = action();
        if (name == pressAction() && shown && shown->enabled)
            view_->trigger(index_.row(), shown->kind);
    }

private:
    std::vector<RowAction> actions() const
    {
        if (!isValid() || !view_->actionsDelegate())
            return {};
        return view_->actionsDelegate()->actions(index_);
    }
    std::optional<RowAction> action() const
    {
        const std::vector<RowAction> shown = actions();
        if (position_ < 0 || position_ >= static_cast<int>(shown.size()))
            return std::nullopt;
        return shown[static_cast<std::size_t>(position_)];
    }

    int position_;
};

} // namespace

// The row and button interfaces made for one view, by position, until its rows change.
class AccessibleRowCache : public QObject {
public:
    explicit AccessibleRowCache(ActionListView* view)
        : view_(view)
    { }

    ~AccessibleRowCache() override
    {
        retire();
        dropRetired();
    }

    QAccessibleInterface* row(int index);
    QAccessibleInterface* button(int row, int position);

    void retire()
    {
        for (auto& [key, id] : made_) {
            if (auto* part = dynamic_cast<RowPartAccessible*>(QAccessible::accessibleInterface(id)))
                part->retire();
            retired_.push_back(id);
        }
        made_.clear();
        if (!retired_.empty() && !dropScheduled_) {
            dropScheduled_ = true;
            QTimer::singleShot(0, this, &AccessibleRowCache::dropRetired);
        }
    }

private:
    void followModel()
    {
        QAbstractItemModel* model = view_ ? view_->model() : nullptr;
        if (model == model_)
            return;
        retire();
        if (model_)
            disconnect(model_, nullptr, this, nullptr);
        model_ = model;
        if (!model_)
            return;
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model_, signal, this, &AccessibleRowCache::retire);
        connect(model_, &QAbstractItemModel::rowsMoved, this, &AccessibleRowCache::retire);
        connect(model_, &QAbstractItemModel::modelReset, this, &AccessibleRowCache::retire);
        connect(model_, &QAbstractItemModel::layoutChanged, this, &AccessibleRowCache::retire);
    }

    void dropRetired()
    {
        dropScheduled_ = false;
        for (const QAccessible::Id id : std::exchange(retired_, {}))
            QAccessible::deleteAccessibleInterface(id);
    }

    template <typename Make> QAccessibleInterface* made(std::pair<int, int> key, Make make)
    {
        followModel();
        if (!model_ || key.first < 0 || key.first >= model_->rowCount())
            return nullptr;
        if (const auto found = made_.find(key); found != made_.end())
            return QAccessible::accessibleInterface(found->second);
        QAccessibleInterface* iface = make(model_->index(key.first, 0));
        made_.emplace(key, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }

    QPointer<ActionListView> view_;
    QPointer<QAbstractItemModel> model_;
    // (row, -1) for a row, (row, n) for its n-th button.
    std::map<std::pair<int, int>, QAccessible::Id> made_;
    std::vector<QAccessible::Id> retired_;
    bool dropScheduled_ = false;
};

namespace {

class ActionRowAccessible : public RowPartAccessible {
public:
    ActionRowAccessible(ActionListView* view, const QModelIndex& index, AccessibleRowCache* cache)
        : RowPartAccessible(view, index)
        , cache_(cache)
    { }

    QAccessibleInterface* parent() const override
    {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    int childCount() const override
    {
        return isValid() && view_->actionsDelegate() ? static_cast<int>(view_->actionsDelegate()->actions(index_).size())
                                                     : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < childCount() ? cache_->button(index_.row(), index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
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
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        if (!isValid() || type != QAccessible::Name)
            return {};
        return index_.data(Qt::AccessibleTextRole).toString();
    }
    QRect rect() const override { return rowRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = view_->selectionModel() && view_->selectionModel()->isSelected(index_);
        state.focused = view_->hasFocus() && view_->currentIndex() == index_;
        state.active = state.focused;
        state.invisible = !rowShown();
        state.offscreen = state.invisible;
        return state;
    }

    // Pressing a row does what a click on it does: it becomes the current, selected row.
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        if (name == setFocusAction())
            view_->setFocus(Qt::OtherFocusReason);
        if (name == pressAction() || name == setFocusAction())
            view_->setCurrentIndex(index_);
    }

    ActionListView* view() const { return view_; }
    int row() const { return index_.row(); }

private:
    AccessibleRowCache* cache_;
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (className != QLatin1String(ActionListView::staticMetaObject.className()))
        return nullptr;
    auto* view = qobject_cast<ActionListView*>(object);
    return view ? new ActionListAccessible(view) : nullptr;
}

} // namespace

QAccessibleInterface* AccessibleRowCache::row(int index)
{
    return made({index, -1}, [this](const QModelIndex& at) { return new ActionRowAccessible(view_, at, this); });
}

QAccessibleInterface* AccessibleRowCache::button(int row, int position)
{
    return made(
        {row, position}, [this, position](const QModelIndex& at) { return new ActionButtonAccessible(view_, at, position); });
}

ActionListAccessible::ActionListAccessible(ActionListView* view)
    : QAccessibleWidget(view, QAccessible::List)
    , cache_(new AccessibleRowCache(view))
{ }

ActionListAccessible::~ActionListAccessible()
{
    delete cache_;
}

ActionListView* ActionListAccessible::view() const
{
    return static_cast<ActionListView*>(object());
}

int ActionListAccessible::childCount() const
{
    return view() && view()->model() ? view()->model()->rowCount() : 0;
}

QAccessibleInterface* ActionListAccessible::child(int index) const
{
    return index >= 0 && index < childCount() ? cache_->row(index) : nullptr;
}

int ActionListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* row = dynamic_cast<const ActionRowAccessible*>(child);
    return row && row->isValid() && row->view() == view() ? row->row() : -1;
}

QAccessibleInterface* ActionListAccessible::childAt(int x, int y) const
{
    if (!view())
        return nullptr;
    const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return at.isValid() ? child(at.row()) : nullptr;
}

QAccessibleInterface* ActionListAccessible::focusChild() const
{
    if (!view() || !view()->hasFocus() || !view()->currentIndex().isValid())
        return nullptr;
    return child(view()->currentIndex().row());
}

void installActionListAccessible()
{
    QAccessible::installFactory(factory);
}

} // namespace orvanta::ui
