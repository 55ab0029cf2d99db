#pragma once
// The "Azioni" button of the search page: the shared menu button, its icon and label with the arrow
// beside them. Screen readers hear "Azioni" and reach the menu's entries as the button's children, so an
// entry can be chosen from the accessibility tree without the menu on screen.

#include "app/ui/widgets/menu_button.h"

namespace orvanta::ui {

class ActionsMenuButton : public MenuButton {
    Q_OBJECT
public:
    explicit ActionsMenuButton(QWidget* parent = nullptr);
};

} // namespace orvanta::ui
