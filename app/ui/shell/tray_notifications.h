#pragma once
// The fallback way to show a notification where the desktop has no notification server: a balloon
// message of the application's tray icon.

#include "app/model/notification_service.h"

#include <QPointer>
#include <QSystemTrayIcon>

namespace orvanta {

class TrayNotifications : public NotificationSink {
public:
    // The icon is the shell's (the quick-add extra's); it may go away, and then nothing is shown.
    explicit TrayNotifications(QSystemTrayIcon* icon)
        : icon_(icon)
    { }

    bool isAvailable() const override;
    void show(const Notification& notification) override;

private:
    QPointer<QSystemTrayIcon> icon_;
};

} // namespace orvanta
