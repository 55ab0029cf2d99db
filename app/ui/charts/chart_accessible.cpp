/*
 * Builds the accessibility tree for widgets that also derive from ChartReading. The factory given
 * to Qt answers for such a widget with a list interface, and the list makes its item interfaces as
 * they are asked for. Neither holds figures of its own, so new figures need only a notice to
 * readers, not a rebuild of the tree. Both notices do nothing while accessibility is inactive; the
 * one for the highlight fetches its item through the same list.
 */
#include "app/ui/charts/chart_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace orvanta::ui {

namespace {

class ChartAccessible;

// One mark of the chart. It reads everything from the chart at the moment it is asked.
class ChartItemAccessible : public QAccessibleInterface {
public:
    ChartItemAccessible(QWidget* chart, int index)
        : chart_(chart)
        , index_(index)
    { }

    bool isValid() const override
    {
        // An item can outlive its mark: when a chart shrinks to 4 marks, the item for index 5
        // stays stored but is invalid until the count passes 5 again.
        const ChartReading* r = reading();
        return r && index_ < r->readingCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return chart_ ? chart_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(chart_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name && isValid() ? reading()->readingText(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = reading()->readingRect(index_);
        // Only the corner is mapped, to the screen coordinates Qt expects from rect(); the size
        // carries over unchanged.
        return QRect(chart_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // isValid() has to come first, as it also covers a destroyed chart, where chart_ is null.
        if (!isValid() || !chart_->isVisible()) {
            state.invisible = true;
            return state;
        }
        state.selectable = true;
        const bool current = reading()->readingCurrent() == index_;
        state.selected = current;
        if (chart_->focusPolicy() & Qt::TabFocus) {
            state.focusable = true;
            state.focused = current && chart_->hasFocus();
        }
        return state;
    }

private:
    // QPointer turns null when the widget is destroyed; the dynamic cast crosses from QWidget to
    // its sibling base ChartReading.
    const ChartReading* reading() const { return chart_ ? dynamic_cast<const ChartReading*>(chart_.data()) : nullptr; }

    QPointer<QWidget> chart_;
    int index_;
};

// The chart: a list of its marks. The items are made once per index and kept (readers hold them by
// id), registered with Qt so they have one, and let go with the chart's interface.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(QWidget* chart)
        : QAccessibleWidget(chart, QAccessible::List)
    { }

    ~ChartAccessible() override
    {
        // Registration put the items in Qt's cache, so they are released through it by id; a plain
        // delete would leave the cache with a dangling pointer.
        for (QAccessibleInterface* item : items_)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
    }

    int childCount() const override { return reading()->readingCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Fills every place up to the requested one, so items_[i] is the item for index i: a first
        // call for 3 makes 0, 1, 2 and 3.
        while (static_cast<int>(items_.size()) <= index) {
            auto* item = new ChartItemAccessible(widget(), static_cast<int>(items_.size()));
            QAccessible::registerAccessibleInterface(item);
            items_.push_back(item);
        }
        return items_[static_cast<std::size_t>(index)];
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Looks only among items made so far; one that lies beyond the present count gives -1
        // although it is still stored.
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == child)
                return static_cast<int>(i) < childCount() ? static_cast<int>(i) : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }

private:
    const ChartReading* reading() const { return dynamic_cast<const ChartReading*>(widget()); }

    mutable std::vector<QAccessibleInterface*> items_;
};

QAccessibleInterface* chartFactory(const QString&, QObject* object)
{
    if (object && object->isWidgetType() && dynamic_cast<ChartReading*>(object))
        return new ChartAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void ChartReading::install()
{
    // The static's initialiser runs once, so one factory is added however many charts call this.
    static const bool installed = [] {
        QAccessible::installFactory(chartFactory);
        return true;
    }();
    (void)installed;
}

void ChartReading::itemsChanged(QWidget* chart)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(chart, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void ChartReading::currentChanged(QWidget* chart)
{
    if (!QAccessible::isActive())
        return;
    const auto* reading = dynamic_cast<const ChartReading*>(chart);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(chart);
    if (!reading || !list)
        return;
    // With -1 there is no item, and a focused chart gets the focus event itself, so readers return
    // from the last item to the list.
    const int current = reading->readingCurrent();
    QAccessibleInterface* item = current >= 0 ? list->child(current) : nullptr;
    if (item) {
        QAccessibleEvent selection(item, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
        if (chart->hasFocus()) {
            QAccessibleEvent focus(item, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    } else if (chart->hasFocus()) {
        QAccessibleEvent focus(chart, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace orvanta::ui
