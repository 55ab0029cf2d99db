#include "app/model/notification_service.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <algorithm>

namespace orvanta {

namespace {

const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : QObject(parent)
{ }

DesktopNotifications::DesktopNotifications(QDBusConnection connection, QObject* parent)
    : QObject(parent)
    , connection_(std::move(connection))
{ }

QDBusConnection& DesktopNotifications::connection() const
{
    if (!connection_)
        connection_ = QDBusConnection::sessionBus();
    return *connection_;
}

bool DesktopNotifications::isAvailable() const
{
    if (!connection().isConnected())
        return false;
    QDBusConnectionInterface* bus = connection().interface();
    if (bus == nullptr)
        return false;
    const QString name = QString::fromLatin1(serviceName);
    if (bus->isServiceRegistered(name).value())
        return true;
    return bus->activatableServiceNames().value().contains(name);
}

void DesktopNotifications::show(const Notification& notification)
{
    if (!connection().isConnected())
        return;
    // Book texts (notes, category names) must never become markup: the body is escaped for servers
    // that read markup, which we learn from their capabilities once.
    if (!bodyMarkup_) {
        waiting_.push_back(notification);
        askCapabilities();
        return;
    }
    send(notification);
}

void DesktopNotifications::askCapabilities()
{
    if (askingCapabilities_)
        return;
    askingCapabilities_ = true;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(serviceName), objectPath, interfaceName, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(connection().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        askingCapabilities_ = false;
        const QDBusPendingReply<QStringList> reply = *finished;
        // Without an answer the body is escaped: an entity shown as text beats markup from a book.
        bodyMarkup_ = reply.isError() || reply.value().contains(QStringLiteral("body-markup"));
        std::vector<Notification> waiting;
        waiting.swap(waiting_);
        for (const Notification& notification : waiting)
            send(notification);
    });
}

void DesktopNotifications::send(const Notification& notification)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(serviceName), objectPath, interfaceName, QStringLiteral("Notify"));
    const QString body = *bodyMarkup_ ? notification.body.toHtmlEscaped() : notification.body;
    call << QStringLiteral("Orvanta") << uint(0) << QString() << notification.title << body << QStringList()
         << QVariantMap() << int(-1);
    // Nobody waits for the answer.
    connection().call(call, QDBus::NoBlock);
}

void NotificationService::remove(NotificationSink* sink)
{
    chain_.erase(std::remove(chain_.begin(), chain_.end(), sink), chain_.end());
}

bool NotificationService::isAvailable() const
{
    return std::any_of(chain_.begin(), chain_.end(), [](const NotificationSink* sink) { return sink->isAvailable(); });
}

void NotificationService::show(const Notification& notification)
{
    for (NotificationSink* sink : chain_) {
        if (sink->isAvailable()) {
            sink->show(notification);
            return;
        }
    }
}

} // namespace orvanta
