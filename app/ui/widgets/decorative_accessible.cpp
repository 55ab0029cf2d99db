#include "app/ui/widgets/decorative_accessible.h"

#include <QVariant>
#include <QWidget>

namespace orvanta::ui {

namespace {

constexpr const char* decorativeProperty = "orvantaDecorative";

QAccessibleInterface* decorativeFactory(const QString&, QObject* object)
{
    if (!isMarkedDecorative(object))
        return nullptr;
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
    static const bool installed = [] {
        QAccessible::installFactory(decorativeFactory);
        return true;
    }();
    (void)installed;
    widget->setProperty(decorativeProperty, true);
}

bool isMarkedDecorative(const QObject* object)
{
    return object && object->isWidgetType() && object->property(decorativeProperty).toBool();
}

} // namespace orvanta::ui
