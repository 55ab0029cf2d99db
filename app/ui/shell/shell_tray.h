#pragma once
// The application's icon in the desktop's tray, while the setting "showsMenuBarExtra" (default on)
// asks for it and the desktop has a tray. A click opens or closes the quick-add panel, a popup by the
// icon. While the icon is there it also shows the notifications the desktop's server cannot.

#include "app/ui/shell/tray_notifications.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace orvanta {
class ProfilesController;
class SettingsStore;
} // namespace orvanta

namespace orvanta::ui {

class ShellCommands;

class ShellTray : public QObject {
    Q_OBJECT
public:
    static inline const QString settingKey = QStringLiteral("showsMenuBarExtra");
    static constexpr int panelWidth = 300;

    // `trayAvailable` answers whether the desktop has a tray (tests pass their own).
    ShellTray(ProfilesController& profiles, ShellCommands& commands,
        std::function<bool()> trayAvailable = defaultAvailability(), QObject* parent = nullptr);
    ~ShellTray() override;

    static std::function<bool()> defaultAvailability();

    // Whether the icon is in the tray now.
    bool isShown() const;
    QSystemTrayIcon* icon() const { return icon_.get(); }
    // The panel while it is open.
    QFrame* panel() const;
    void togglePanel();

Q_SIGNALS:
    void shownChanged();

private:
    void update();
    void closePanel();

    ProfilesController& profiles_;
    ShellCommands& commands_;
    std::function<bool()> trayAvailable_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<TrayNotifications> notifications_;
    QPointer<QFrame> panel_;
    // A click on the icon first closes an open popup; that click must not open it again.
    QElapsedTimer sinceClosed_;
};

} // namespace orvanta::ui
