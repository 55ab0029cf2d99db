#include "app/ui/organisation/symbol_grid_accessible.h"

#include "app/ui/organisation/symbol_grid.h"

#include <QPointer>
#include <QWindow>

namespace orvanta::ui {

namespace {

class SymbolCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SymbolCellAccessible(SymbolGrid* grid, int position)
        : grid_(grid)
        , position_(position)
    { }

    bool isValid() const override { return grid_ && position_ < grid_->symbols().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        return isValid() && type == QAccessible::Name ? symbol() : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect cell = grid_->cellRect(position_);
        return QRect(grid_->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = grid_->selection() == symbol();
        state.focused = grid_->hasFocus() && grid_->focusedCell() == position_;
        state.disabled = !grid_->isEnabled();
        state.invisible = !grid_->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // Pressing a cell chooses its symbol, as a click does.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid() && grid_->isEnabled())
            grid_->setSelection(symbol());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QString symbol() const { return grid_->symbols()[position_]; }

    QPointer<SymbolGrid> grid_;
    int position_;
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (className != QLatin1String(SymbolGrid::staticMetaObject.className()))
        return nullptr;
    auto* grid = qobject_cast<SymbolGrid*>(object);
    return grid ? new SymbolGridAccessible(grid) : nullptr;
}

} // namespace

SymbolGridAccessible::SymbolGridAccessible(SymbolGrid* grid)
    : QAccessibleWidget(grid, QAccessible::List)
    , cells_(static_cast<std::size_t>(grid->symbols().size()), 0)
{ }

SymbolGridAccessible::~SymbolGridAccessible()
{
    for (const QAccessible::Id id : cells_)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

SymbolGrid* SymbolGridAccessible::grid() const
{
    return static_cast<SymbolGrid*>(object());
}

int SymbolGridAccessible::childCount() const
{
    return grid() ? static_cast<int>(grid()->symbols().size()) : 0;
}

QAccessibleInterface* SymbolGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount() || static_cast<std::size_t>(index) >= cells_.size())
        return nullptr;
    QAccessible::Id& id = cells_[static_cast<std::size_t>(index)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new SymbolCellAccessible(grid(), index));
    return QAccessible::accessibleInterface(id);
}

int SymbolGridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i] && QAccessible::accessibleInterface(cells_[i]) == child)
            return static_cast<int>(i);
    return -1;
}

QAccessibleInterface* SymbolGridAccessible::childAt(int x, int y) const
{
    if (!grid())
        return nullptr;
    const int cell = grid()->cellAt(grid()->mapFromGlobal(QPoint(x, y)));
    return cell >= 0 ? child(cell) : nullptr;
}

QAccessibleInterface* SymbolGridAccessible::focusChild() const
{
    return grid() && grid()->hasFocus() ? child(grid()->focusedCell()) : nullptr;
}

void installSymbolGridAccessible()
{
    QAccessible::installFactory(factory);
}

} // namespace orvanta::ui
