/*
 * Sets the button's name, label, icon and icon-beside-text style once, at construction; no menu is
 * attached here, so its owner supplies one.
 */
#include "app/ui/search/actions_menu_button.h"

#include "app/model/app_texts.h"
#include "app/ui/icons/symbol_icons.h"

namespace orvanta::ui {

ActionsMenuButton::ActionsMenuButton(QWidget* parent)
    : MenuButton(parent)
{
    setObjectName(QStringLiteral("actionsMenuButton"));
    setPlainText(appText("Azioni"));
    setIcon(icons::symbolIcon(QStringLiteral("ellipsis.circle")));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

} // namespace orvanta::ui
