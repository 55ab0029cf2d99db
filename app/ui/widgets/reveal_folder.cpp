/*
 * Sends a folder to the desktop's file manager over the session bus, and opens it through
 * QDesktopServices when there is no bus or the call comes back as an error.
 */
#include "app/ui/widgets/reveal_folder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>
#include <system_error>

namespace orvanta::ui {

bool revealFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    // With the error_code overload, a folder that cannot be examined counts as no folder instead
    // of throwing.
    if (!folder.is_absolute() || !std::filesystem::is_directory(folder, error))
        return false;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(folder.lexically_normal().string()));
    // Holds its own copy of the URL, since the reply handler may run it after this function has
    // returned.
    const auto open = [url] { QDesktopServices::openUrl(url); };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        open();
        return true;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    call << QStringList {url.toString()} << QString();
    // Asynchronous: a file manager that is slow to start never holds the window.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [open](QDBusPendingCallWatcher* done) {
        if (done->isError())
            open();
        // The watcher has no parent, so nothing else frees it.
        done->deleteLater();
    });
    return true;
}

} // namespace orvanta::ui
