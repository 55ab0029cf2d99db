#include "app/ui/people/row_actions_list_view.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <vector>

namespace orvanta::ui {

namespace {

// One row of the list: a list item with "Toggle" and the view's actions for it.
class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(RowActionsListView* view, const QModelIndex& index)
        : view_(view)
        , index_(index)
    { }

    bool isValid() const override { return view_ && view_->model() && index_.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return view_ && view_->window() ? view_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text type) const override
    {
        if (!isValid())
            return {};
        switch (type) {
        case QAccessible::Name: {
            const QString name = index_.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? index_.data(Qt::DisplayRole).toString() : name;
        }
        case QAccessible::Description:
            return index_.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        QRect area = view_->visualRect(index_);
        if (area.isNull())
            return {};
        return area.translated(view_->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect shown(view_->mapToGlobal(QPoint(0, 0)), view_->size());
        if (!view_->isVisible() || !shown.intersects(rect()))
            state.invisible = true;
        const QItemSelectionModel* selection = view_->selectionModel();
        if (index_.flags() & Qt::ItemIsSelectable) {
            state.selectable = true;
            state.focusable = true;
        }
        if (selection && selection->isSelected(index_))
            state.selected = true;
        if (selection && selection->currentIndex() == index_ && view_->hasFocus())
            state.focused = true;
        if (!(index_.flags() & Qt::ItemIsEnabled))
            state.disabled = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        QStringList names;
        if (view_->selectionMode() != QAbstractItemView::NoSelection && (index_.flags() & Qt::ItemIsSelectable))
            names << toggleAction();
        return names + view_->rowActions(index_);
    }

    void doAction(const QString& action) override
    {
        if (!isValid())
            return;
        if (action == toggleAction()) {
            // As a click: the row becomes the current and only selected one.
            view_->selectionModel()->setCurrentIndex(index_, QItemSelectionModel::ClearAndSelect);
            view_->scrollTo(index_);
            return;
        }
        if (view_->rowActions(index_).contains(action))
            view_->runRowAction(index_, action);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int row() const { return index_.isValid() ? index_.row() : -1; }

private:
    QPointer<RowActionsListView> view_;
    QPersistentModelIndex index_;
};

// The list: its children are its rows, each kept (so a screen reader's path to it stays) while the row is.
class RowActionsListAccessible : public QAccessibleWidget {
public:
    explicit RowActionsListAccessible(RowActionsListView* view)
        : QAccessibleWidget(view, QAccessible::List)
    { }

    ~RowActionsListAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(rows_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        const QAbstractItemModel* model = view()->model();
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }

    QAccessibleInterface* child(int index) const override
    {
        QAbstractItemModel* model = view()->model();
        if (!model || index < 0 || index >= childCount())
            return nullptr;
        const QModelIndex row = model->index(index, view()->modelColumn(), view()->rootIndex());
        dropGoneRows();
        const QPersistentModelIndex key(row);
        if (const auto found = rows_.constFind(key); found != rows_.constEnd())
            return QAccessible::accessibleInterface(found.value());
        auto* made = new RowAccessible(view(), row);
        rows_.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || child->role() != QAccessible::ListItem || child->parent() != this)
            return -1;
        return static_cast<const RowAccessible*>(child)->row();
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint inside = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view()->indexAt(inside);
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    RowActionsListView* view() const { return static_cast<RowActionsListView*>(widget()); }

    // Rows removed from the model leave their interfaces, which then answer as invalid: dropped here.
    void dropGoneRows() const
    {
        for (auto it = rows_.begin(); it != rows_.end();) {
            if (it.key().isValid()) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it.value());
            it = rows_.erase(it);
        }
    }

    mutable QHash<QPersistentModelIndex, QAccessible::Id> rows_;
};

QAccessibleInterface* rowActionsListFactory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<RowActionsListView*>(object))
        return new RowActionsListAccessible(view);
    return nullptr;
}

} // namespace

RowActionsListView::RowActionsListView(QWidget* parent)
    : QListView(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(rowActionsListFactory);
        return true;
    }();
    (void)installed;
}

void RowActionsListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Rows span the viewport, and a list flowing top to bottom lays them out again only when its height
    // changes: a narrowed list would keep the old width and draw its rows' amounts and buttons out of view.
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
}

void RowActionsListView::setRowActions(ActionNames names, ActionRunner run)
{
    names_ = std::move(names);
    run_ = std::move(run);
}

QStringList RowActionsListView::rowActions(const QModelIndex& index) const
{
    return names_ && index.isValid() ? names_(index) : QStringList();
}

void RowActionsListView::runRowAction(const QModelIndex& index, const QString& action)
{
    if (run_ && index.isValid())
        run_(index, action);
}

} // namespace orvanta::ui
