#include "app/ui/shell/tray_notifications.h"

#include <QDBusConnection>
#include <gtest/gtest.h>
#include <memory>

using namespace orvanta;

namespace {

TEST(TrayNotifications, WithoutATrayNorAServerNotificationsAreDroppedQuietly)
{
    // The offscreen platform has no tray; a bus that cannot be reached has no server.
    auto icon = std::make_unique<QSystemTrayIcon>();
    icon->show();
    TrayNotifications tray(icon.get());
    QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/orvanta-test-bus"), QStringLiteral("orvanta-tray-test"));
    {
        DesktopNotifications desktop(nowhere);
        NotificationService service({&desktop, &tray});
        EXPECT_FALSE(service.isAvailable());
        service.show(Notification {QStringLiteral("x"), QStringLiteral("Titolo"), QStringLiteral("Testo")});
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("orvanta-tray-test"));

    // An icon that has gone leaves nothing to show on.
    icon.reset();
    EXPECT_FALSE(tray.isAvailable());
    tray.show(Notification {QStringLiteral("x"), QStringLiteral("Titolo"), QStringLiteral("Testo")});
}

} // namespace
