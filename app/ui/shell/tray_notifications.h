#pragma once
// The fallback way to show a notification where the desktop has no notification server: a balloon
// message of the application's tray icon.

#include "app/model/notification_service.h"

#include <QPointer>
#include <QSystemTrayIcon>

namespace orvanta {

class TrayNotifications : public NotificationSink {
public:
    // The icon is the shell's (the quick-add extra's), just shown; it may go away, and then nothing is
    // shown. Whether the desktop's tray shows messages is read here, once: where the tray lives on the
    // session bus, Qt asks over a new connection to it at each reading, and a bus that has stopped
    // answering would hold the window for good at a notification.
    explicit TrayNotifications(QSystemTrayIcon* icon)
        : icon_(icon)
        , showsMessages_(QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages())
    { }

    bool isAvailable() const override;
    void show(const Notification& notification) override;

private:
    QPointer<QSystemTrayIcon> icon_;
    bool showsMessages_;
};

} // namespace orvanta
