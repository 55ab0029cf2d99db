#pragma once
// The toolbar above the pages: whose finances (the profile switcher), the month navigation and the
// account menu on the month pages, a new movement, import and export, and the settings. It keeps no
// state: which items show and what they say follow the open book's page, month and accounts.

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QToolButton;

namespace orvanta {
class LedgerViewModel;
class ProfilesController;
} // namespace orvanta

namespace orvanta::ui {

class MenuButton;
class ProfileSwitcher;

class ShellToolbar : public QToolBar {
    Q_OBJECT
public:
    ShellToolbar(ProfilesController& profiles, QWidget* parent = nullptr);

    // Follows the controller's current model (the main window calls it on every switch).
    void setModel(LedgerViewModel* model);

    ProfileSwitcher* profileSwitcher() const { return switcher_; }
    bool showsMonthNavigation() const;
    bool showsToday() const;
    bool showsAccountMenu() const;
    bool offersTransfer() const;
    QLabel* monthTitle() const { return monthTitle_; }
    QMenu* accountMenu() const { return accountMenu_; }
    QMenu* newMovementMenu() const { return newMenu_; }
    QMenu* importExportMenu() const { return importExportMenu_; }

Q_SIGNALS:
    void settingsRequested();
    // The switcher's "Gestisci…".
    void manageProfilesRequested();

private:
    QToolButton* addButton(const QString& objectName, const QString& text, const QString& symbol, const QString& help,
        bool opensMenu = false);
    // A button that only opens its menu, the arrow beside its label.
    MenuButton* addMenuButton(const QString& objectName, const QString& text, const QString& symbol,
        const QString& help, QMenu* menu);
    void buildMonthNavigation();
    void buildAccountMenu();
    void buildNewMovement();
    void buildImportExport();
    void refresh();
    void rebuildAccountMenu();

    ProfilesController& profiles_;
    QPointer<LedgerViewModel> model_;
    std::vector<QMetaObject::Connection> connections_;
    // The book announces each step of a change (one per deleted movement): the toolbar follows once per turn.
    QTimer refreshAfterBookChange_;
    ProfileSwitcher* switcher_;
    std::vector<QAction*> monthActions_;
    QAction* todayAction_ = nullptr;
    QLabel* monthTitle_ = nullptr;
    QAction* accountAction_ = nullptr;
    MenuButton* accountButton_ = nullptr;
    QMenu* accountMenu_ = nullptr;
    // What the account menu was last built from: the book announces every step of a change (one per
    // deleted movement), and rebuilding an unchanged menu each time froze the window on large deletions.
    struct AccountMenuEntry {
        std::string id;
        std::string name;
        std::string symbol;
        bool operator==(const AccountMenuEntry&) const = default;
    };
    struct AccountMenuSource {
        const void* model = nullptr;
        QString allTitle;
        std::optional<std::string> selected;
        std::vector<AccountMenuEntry> accounts;
        bool operator==(const AccountMenuSource&) const = default;
    };
    std::optional<AccountMenuSource> accountMenuSource_;
    QMenu* newMenu_ = nullptr;
    QAction* transferAction_ = nullptr;
    QMenu* importExportMenu_ = nullptr;
};

} // namespace orvanta::ui
