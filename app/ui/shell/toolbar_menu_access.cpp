/*
 * Gives marked tool buttons an accessible interface whose one child is their menu. Exposing a
 * button registers the factory and sets a property on the button; when Qt later asks for an
 * interface, the factory looks for that property and answers null for other objects, so that Qt
 * goes on to its other factories. The menu, the enabled state and the popup mode are read from the
 * button at each call, so later changes to them show at once.
 */
#include "app/ui/shell/toolbar_menu_access.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QToolButton>

namespace orvanta::ui {

namespace {

constexpr const char* exposedProperty = "orvantaMenuExposed";

class ToolbarMenuAccessible : public QAccessibleWidget {
public:
    explicit ToolbarMenuAccessible(QToolButton* button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu)
    { }

    int childCount() const override { return menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && menu() ? QAccessible::queryAccessibleInterface(menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compares the underlying objects rather than the interface pointers; -1 means not a
        // child.
        return child && menu() && child->object() == menu() ? 0 : -1;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = menu() && menu()->isVisible();
        return state;
    }
    QStringList actionNames() const override
    {
        if (!button()->isEnabled())
            return {};
        return {pressAction(), showMenuAction()};
    }
    void doAction(const QString& name) override
    {
        if (!button()->isEnabled())
            return;
        // With a MenuButtonPopup button, press clicks the body and only showMenu opens the menu;
        // in the other popup modes both names open it. The queued call is dropped if the button is
        // destroyed first.
        if (name == pressAction() && hasBody())
            button()->click();
        else if (name == pressAction() || name == showMenuAction())
            // On the next turn: a menu runs a loop of its own, which would hold the caller.
            QMetaObject::invokeMethod(button(), &QToolButton::showMenu, Qt::QueuedConnection);
    }

private:
    QToolButton* button() const { return static_cast<QToolButton*>(widget()); }
    QMenu* menu() const { return button()->menu(); }
    bool hasBody() const { return button()->popupMode() == QToolButton::MenuButtonPopup; }
};

QAccessibleInterface* toolbarMenuFactory(const QString&, QObject* object)
{
    if (!object || !object->property(exposedProperty).toBool())
        return nullptr;
    auto* button = qobject_cast<QToolButton*>(object);
    return button ? new ToolbarMenuAccessible(button) : nullptr;
}

} // namespace

void exposeMenuToAssistiveTools(QToolButton* button)
{
    // The initialiser runs on the first call only; later buttons just get the property.
    static const bool installed = [] {
        QAccessible::installFactory(toolbarMenuFactory);
        return true;
    }();
    (void)installed;
    button->setProperty(exposedProperty, true);
}

} // namespace orvanta::ui
