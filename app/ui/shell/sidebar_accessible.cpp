#include "app/ui/shell/sidebar_accessible.h"

#include "app/ui/shell/sidebar_model.h"
#include "app/ui/shell/sidebar_view.h"

#include <QItemSelectionModel>
#include <QPointer>

namespace orvanta::ui {

namespace {

// One row: a page (an item that opens its page when pressed) or a group's title (a heading).
class SidebarRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SidebarRowAccessible(SidebarView* view, int row)
        : view_(view)
        , row_(row)
    { }

    SidebarView* view() const { return view_; }
    int row() const { return row_; }

    bool isValid() const override { return view_ && row_ < view_->rows()->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name:
            return index().data(Qt::AccessibleTextRole).toString();
        case QAccessible::Description:
            return index().data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        QRect area = view_->visualRect(index());
        area.moveTopLeft(view_->viewport()->mapToGlobal(area.topLeft()));
        return area;
    }

    QAccessible::Role role() const override { return isPage() ? QAccessible::ListItem : QAccessible::Heading; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect shown = view_->viewport()->rect();
        if (!view_->isVisible() || !shown.intersects(view_->visualRect(index())))
            state.invisible = state.offscreen = true;
        if (!isPage()) {
            state.readOnly = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = view_->selectionModel()->isSelected(index());
        state.focused = view_->hasFocus() && view_->currentIndex() == index();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return isPage() ? QStringList {pressAction()} : QStringList(); }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isPage())
            view_->setCurrentIndex(index());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QModelIndex index() const { return view_->rows()->index(row_); }
    bool isPage() const { return isValid() && view_->rows()->kind(row_) != SidebarModel::RowKind::header; }

    QPointer<SidebarView> view_;
    int row_;
};

QAccessibleInterface* sidebarFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(SidebarView::staticMetaObject.className()) && object && object->isWidgetType())
        return new SidebarAccessible(static_cast<SidebarView*>(object));
    return nullptr;
}

} // namespace

SidebarAccessible::SidebarAccessible(SidebarView* view)
    : QAccessibleWidget(view, QAccessible::List)
{ }

SidebarAccessible::~SidebarAccessible()
{
    for (const auto& [row, id] : rows_)
        QAccessible::deleteAccessibleInterface(id);
}

void SidebarAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(sidebarFactory);
        return true;
    }();
    (void)installed;
}

SidebarView* SidebarAccessible::view() const
{
    return static_cast<SidebarView*>(widget());
}

int SidebarAccessible::childCount() const
{
    return view()->rows()->rowCount();
}

QAccessibleInterface* SidebarAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto found = rows_.find(index); found != rows_.end())
        if (QAccessibleInterface* row = QAccessible::accessibleInterface(found->second))
            return row;
    auto* row = new SidebarRowAccessible(view(), index);
    rows_[index] = QAccessible::registerAccessibleInterface(row);
    return row;
}

int SidebarAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (const auto& [row, id] : rows_)
        if (QAccessible::accessibleInterface(id) == child)
            return row < childCount() ? row : -1;
    return -1;
}

QAccessibleInterface* SidebarAccessible::childAt(int x, int y) const
{
    const QModelIndex under = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return under.isValid() ? child(under.row()) : nullptr;
}

QAccessibleInterface* SidebarAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}

} // namespace orvanta::ui
