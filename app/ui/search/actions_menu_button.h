#pragma once
// The "Azioni" button of the search page: a tool button that opens its menu at once. Screen readers
// and other assistive tools also reach the menu's entries as the button's children, so an entry can be
// chosen from the accessibility tree without the menu on screen (a popup menu is outside that tree).

#include <QToolButton>

namespace orvanta::ui {

class ActionsMenuButton : public QToolButton {
    Q_OBJECT
public:
    explicit ActionsMenuButton(QWidget* parent = nullptr);
};

} // namespace orvanta::ui
