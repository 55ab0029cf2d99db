/*
 * Keeps one shared set of marked widgets and answers Qt's accessibility requests for them.
 * markDecorative fills the set, and the installed factory consults it each time Qt asks for an
 * object's interface.
 */
#include "app/ui/widgets/decorative_accessible.h"

#include "app/ui/widgets/marked_widgets.h"

#include <QWidget>

namespace orvanta::ui {

namespace {

MarkedWidgets& decorativeWidgets()
{
    static MarkedWidgets marked;
    return marked;
}

QAccessibleInterface* decorativeFactory(const QString&, QObject* object)
{
    // Null lets Qt try its other factories, so unmarked widgets keep their usual interface.
    if (!isMarkedDecorative(object))
        return nullptr;
    // The cast holds because markDecorative accepts only widgets.
    return new DecorativeAccessible(static_cast<QWidget*>(object));
}

} // namespace

DecorativeAccessible::DecorativeAccessible(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::NoRole)
{ }

QAccessible::State DecorativeAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = true;
    state.focusable = false;
    return state;
}

QString DecorativeAccessible::text(QAccessible::Text) const
{
    return {};
}

void markDecorative(QWidget* widget)
{
    // The static initialiser runs once, so later calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(decorativeFactory);
        return true;
    }();
    (void)installed;
    decorativeWidgets().mark(widget);
}

bool isMarkedDecorative(const QObject* object)
{
    return decorativeWidgets().contains(object);
}

} // namespace orvanta::ui
