/*
 * Shows a notification as a tray balloon, or drops it silently when the icon is gone or hidden or
 * messages were found unsupported at construction.
 */
#include "app/ui/shell/tray_notifications.h"

namespace orvanta {

bool TrayNotifications::isAvailable() const
{
    return showsMessages_ && icon_ && icon_->isVisible();
}

void TrayNotifications::show(const Notification& notification)
{
    if (!isAvailable())
        return;
    // Balloon texts are plain text.
    icon_->showMessage(notification.title, notification.body, QSystemTrayIcon::Information);
}

} // namespace orvanta
