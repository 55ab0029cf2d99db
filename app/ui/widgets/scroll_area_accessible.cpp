/*
 * Replaces the accessible interface Qt would give a plain scroll area, through a factory
 * registered with QAccessible. Every answer about children comes from one list, rebuilt from the
 * area's present state on each request, so counting, indexing and hit testing agree on the order.
 * Nothing is cached between calls: an index a reader got earlier is checked against the list as it
 * is now.
 */
#include "app/ui/widgets/scroll_area_accessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace orvanta::ui {

namespace {

QAccessibleInterface* scrollAreaFactory(const QString& className, QObject* object)
{
    // The class names Qt's own scroll area interfaces answer for; views and text edits, which derive
    // from QAbstractScrollArea too, meet their own interfaces earlier in their class chain.
    if (className != QLatin1String("QScrollArea") && className != QLatin1String("QAbstractScrollArea"))
        return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    return area ? new ScrollAreaAccessible(area) : nullptr;
}

} // namespace

ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea* area)
    : QAccessibleWidget(area, QAccessible::Client)
{ }

QAbstractScrollArea* ScrollAreaAccessible::area() const
{
    return static_cast<QAbstractScrollArea*>(object());
}

bool ScrollAreaAccessible::isValid() const
{
    // The base check comes first: once the widget is gone area() is null, and asking it for a
    // viewport would crash.
    return QAccessibleWidget::isValid() && area()->viewport();
}

QWidgetList ScrollAreaAccessible::children() const
{
    QWidgetList children;
    if (QWidget* viewport = area()->viewport())
        children.append(viewport);
    // Positions shift with visibility: the vertical bar's container is child 1 while it is the
    // sole bar shown, and child 2 once the horizontal one appears.
    for (QScrollBar* bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()})
        if (bar && bar->isVisible() && bar->parentWidget())
            children.append(bar->parentWidget());
    if (QWidget* corner = area()->cornerWidget(); corner && corner->isVisible())
        children.append(corner);
    return children;
}

int ScrollAreaAccessible::childCount() const
{
    return isValid() ? static_cast<int>(children().size()) : 0;
}

QAccessibleInterface* ScrollAreaAccessible::child(int index) const
{
    if (!isValid())
        return nullptr;
    const QWidgetList kids = children();
    // The bound is tested on the same list that is then indexed, not on an earlier childCount().
    return index >= 0 && index < kids.size() ? QAccessible::queryAccessibleInterface(kids.at(index)) : nullptr;
}

int ScrollAreaAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!isValid() || !child || !child->object() || !child->object()->isWidgetType())
        return -1;
    return static_cast<int>(children().indexOf(static_cast<QWidget*>(child->object())));
}

QAccessibleInterface* ScrollAreaAccessible::childAt(int x, int y) const
{
    if (!isValid() || !area()->isVisible())
        return nullptr;
    for (QWidget* kid : children())
        if (QRect(kid->mapToGlobal(QPoint(0, 0)), kid->size()).contains(x, y))
            return QAccessible::queryAccessibleInterface(kid);
    // A point on the frame, or outside the area, belongs to no child.
    return nullptr;
}

void installScrollAreaAccessible()
{
    QAccessible::installFactory(scrollAreaFactory);
}

} // namespace orvanta::ui
