#pragma once
// The toolbar's menu of books: whose finances are on screen (name and symbol), one checkable entry per
// book (the own book first, then every managed profile), adding a profile, and the settings tab where
// profiles are managed. It keeps nothing: it reads the controller whenever the menu opens or the
// controller changes. A long name is cut short on the button and read whole in its tooltip and by
// assistive tools.

#include <QToolButton>

class QMenu;

namespace orvanta {
class ProfilesController;
}

namespace orvanta::ui {

class ProfileSwitcher : public QToolButton {
    Q_OBJECT
public:
    // The widest the name is drawn, so the toolbar keeps its room at the window's smallest size.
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

} // namespace orvanta::ui
