#include "app/ui/search/actions_menu_button.h"

#include <QAccessibleWidget>
#include <QMenu>

namespace orvanta::ui {

namespace {

// A button with a menu whose one child is that menu.
class ActionsMenuButtonAccessible : public QAccessibleWidget {
public:
    explicit ActionsMenuButtonAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::ButtonMenu)
    { }

    int childCount() const override { return menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && menu() ? QAccessible::queryAccessibleInterface(menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && menu() && child->object() == menu() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == showMenuAction() || name == pressAction())
            // Shown on the next turn: a menu runs a loop of its own, which would hold the caller.
            QMetaObject::invokeMethod(button(), &QToolButton::showMenu, Qt::QueuedConnection);
    }

private:
    QToolButton* button() const { return static_cast<QToolButton*>(widget()); }
    QMenu* menu() const { return button()->menu(); }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (className == QLatin1String(ActionsMenuButton::staticMetaObject.className()) && object && object->isWidgetType())
        return new ActionsMenuButtonAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

ActionsMenuButton::ActionsMenuButton(QWidget* parent)
    : QToolButton(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
    setPopupMode(QToolButton::InstantPopup);
}

} // namespace orvanta::ui
