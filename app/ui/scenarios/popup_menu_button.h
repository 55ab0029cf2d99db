#pragma once
// A button with a menu arrow beside its face. A click on the face pops the menu up below the button
// without waiting inside the click; the arrow opens it as any menu button does. Screen readers find the
// menu's items as the button's children and can choose one directly; choosing an item closes the menu,
// also when it was triggered through the accessibility interface.

#include <QToolButton>

class QMenu;

namespace orvanta::ui {

class PopupMenuButton : public QToolButton {
    Q_OBJECT
public:
    // The button owns the menu.
    PopupMenuButton(const QString& text, QMenu* menu, QWidget* parent = nullptr);

    QMenu* popupMenu() const { return menu_; }

private:
    void openMenu();

    QMenu* menu_;
};

} // namespace orvanta::ui
