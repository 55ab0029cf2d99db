#pragma once
// The toolbar's menu of books: whose finances are on screen (name and symbol), one checkable entry per
// book (the own book first, then every managed profile), adding a profile, and the settings tab where
// profiles are managed. It keeps nothing: it reads the controller whenever the menu opens or the
// controller changes. The name is shown whole while the toolbar has the room; cut short when it has not,
// it is read whole in the tooltip and by assistive tools.

#include "app/ui/widgets/menu_button.h"

class QMenu;

namespace orvanta {
class ProfilesController;
}

namespace orvanta::ui {

class ProfileSwitcher : public MenuButton {
    Q_OBJECT
public:
    ProfileSwitcher(ProfilesController& profiles, QWidget* parent = nullptr);

    static QString help();

    // Rebuilds the entries (done before every opening; tests call it to read them).
    void rebuildMenu();
    QMenu* profilesMenu() const { return menu_; }

Q_SIGNALS:
    // "Gestisci…": the settings window is to open on the profiles tab ("settingsTab" already written).
    void manageRequested();

private:
    void updateLabel();

    ProfilesController& profiles_;
    QMenu* menu_;
};

} // namespace orvanta::ui
