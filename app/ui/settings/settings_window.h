#pragma once
// The settings window: one window of its own with the tabs "Generali", "Backup", "Aspetto" and
// "Gestioni", 520 wide and as high as the selected tab, all of it on the screen's free area. The selected tab and the stored "settingsTab"
// follow each other both ways, so "Gestisci…" turns an open window to "Gestioni" and a closed one
// opens there. When another book opens, the Backup tab is made again on the new model.

#include "app/ui/settings/backup_settings.h"
#include "app/ui/settings/general_settings.h"
#include "app/ui/settings/settings_tab.h"

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace orvanta {
class ProfilesController;
class SettingsStore;
} // namespace orvanta

namespace orvanta::ui {

class AppearanceSettings;
class ProfilesSettings;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int windowWidth = 520;

    explicit SettingsWindow(ProfilesController& profiles, QWidget* parent = nullptr);

    // Where a window's frame goes to lie all on `available`: moved up or left as little as it takes,
    // and no larger than the area.
    static QRect keptOnScreen(const QRect& frame, const QRect& available);

    // Test seams, kept for every Backup tab this window makes.
    void setBackupSeams(BackupSettings::Seams seams);
    void setRelaunch(GeneralSettings::Relaunch relaunch);

    QTabWidget* tabs() const { return tabs_; }
    SettingsTab currentTab() const;
    GeneralSettings* general() const { return general_; }
    BackupSettings* backup() const { return backup_; }
    AppearanceSettings* appearance() const { return appearance_; }
    ProfilesSettings* profilesTab() const { return profilesTab_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStoredTab();
    void rebindBackup();
    void fitToTab();
    QWidget* page(SettingsTab tab, QWidget* content, int height);

    ProfilesController& profiles_;
    SettingsStore& settings_;
    QTabWidget* tabs_;
    GeneralSettings* general_;
    BackupSettings* backup_ = nullptr;
    AppearanceSettings* appearance_;
    ProfilesSettings* profilesTab_;
    QPushButton* closeButton_ = nullptr;
    BackupSettings::Seams backupSeams_;
};

} // namespace orvanta::ui
