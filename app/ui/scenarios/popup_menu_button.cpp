#include "app/ui/scenarios/popup_menu_button.h"

#include <QMenu>

namespace orvanta::ui {

PopupMenuButton::PopupMenuButton(const QString& text, QMenu* menu, QWidget* parent)
    : QToolButton(parent)
    , menu_(menu)
{
    setText(text);
    setAccessibleName(text);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::StrongFocus);
    setMenu(menu_);
    menu_->setParent(this, menu_->windowFlags());
    // The split form: only it shows the menu's items to screen readers, and its face only clicks.
    setPopupMode(QToolButton::MenuButtonPopup);
    connect(this, &QToolButton::clicked, this, &PopupMenuButton::openMenu);
    connect(menu_, &QMenu::triggered, menu_, &QMenu::hide);
    connect(menu_, &QMenu::aboutToHide, this, [this] { setDown(false); });
}

void PopupMenuButton::openMenu()
{
    setDown(true);
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

} // namespace orvanta::ui
