#pragma once
// The toolbar's menu of books: whose finances are on screen (name and symbol), one checkable entry per
// book (the own book first, then every managed profile), adding a profile, and the settings tab where
// profiles are managed. It keeps nothing: it reads the controller whenever the menu opens or the
// controller changes. A long name is cut short on the button (never wider than `maximumNameWidth`, and
// narrower when the toolbar lacks the room) and read whole in its tooltip and by assistive tools.

#include "app/ui/widgets/menu_button.h"

class QMenu;

namespace orvanta {
class ProfilesController;
}

namespace orvanta::ui {

class ProfileSwitcher : public MenuButton {
    Q_OBJECT
public:
    // The widest the name is drawn, so a long name leaves the toolbar's other controls their room.
    static constexpr int maximumNameWidth = 160;

    ProfileSwitcher(ProfilesController& profiles, QWidget* parent = nullptr);

    static QString help();

    // Rebuilds the entries (done before every opening; tests call it to read them).
    void rebuildMenu();
    QMenu* profilesMenu() const { return menu_; }

Q_SIGNALS:
    // "Gestisci…": the settings window is to open on the profiles tab ("settingsTab" already written).
    void manageRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateLabel();

    ProfilesController& profiles_;
    QMenu* menu_;
};

// Keeps a menu button no wider than it takes to draw `textWidth` of its text: a longer text is cut short.
void limitWidth(MenuButton& button, int textWidth);

} // namespace orvanta::ui
