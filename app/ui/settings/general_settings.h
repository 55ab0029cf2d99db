#pragma once
// The "Generali" tab: the tray's quick-add on or off (the tray follows the stored key at once) and the
// interface language, stored at each pick and applied at the next launch; while the pick differs from
// the language of this launch a row offers to restart now.

#include "app/model/app_language.h"

#include <QWidget>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;

namespace orvanta {
class SettingsStore;
}

namespace orvanta::ui {

class GeneralSettings : public QWidget {
    Q_OBJECT
public:
    static constexpr int tabHeight = 320;
    // Starts a new instance and ends this one; false when the new instance could not start.
    using Relaunch = std::function<bool()>;

    explicit GeneralSettings(SettingsStore& settings, QWidget* parent = nullptr);

    // Production: the application session's relaunch.
    void setRelaunch(Relaunch relaunch) { relaunch_ = std::move(relaunch); }

    // The language this launch runs in (production: the stored choice at its first reading).
    void setLaunchLanguage(AppLanguage language);

    AppLanguage language() const { return language_; }
    QCheckBox* trayToggle() const { return tray_; }
    QAbstractButton* languageButton(AppLanguage language) const;
    QWidget* restartRow() const { return restartRow_; }

private:
    QWidget* makeLanguagePicker();
    QWidget* makeRestartRow();
    void choose(AppLanguage language);
    void updateRestartRow();

    SettingsStore& settings_;
    AppLanguage language_;
    AppLanguage launchLanguage_;
    QCheckBox* tray_;
    QButtonGroup* languages_;
    QWidget* restartRow_ = nullptr;
    Relaunch relaunch_;
};

} // namespace orvanta::ui
