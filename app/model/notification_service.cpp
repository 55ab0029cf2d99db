#include "app/model/notification_service.h"

#include "app/model/thread_handoff.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QVariantMap>
#include <algorithm>

namespace orvanta {

namespace {

// Every call into Qt's D-Bus module is wholly Qt's work, shared with Qt's D-Bus thread under Qt's own
// locks: out of the thread sanitizer's view (BusWork), as that thread is, while our code around the
// calls stays in view.
using BusWork = InsideQtOnly;

const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");

// A question to the bus daemon itself, answered later.
QDBusPendingCall askBus(QDBusConnection& bus, const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    return bus.asyncCall(call, DesktopNotifications::answerTimeout);
}

// Qt's D-Bus thread, which every connection shares, runs only Qt's code; a connection's bus interface
// lives there, connected or not.
void leaveBusThreadOutOfView(const QDBusConnection& connection)
{
    QObject* resident = nullptr;
    {
        const BusWork work;
        resident = connection.interface();
    }
    if (resident != nullptr)
        leaveThreadOutOfView(resident);
}

} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : QObject(parent)
{ }

DesktopNotifications::DesktopNotifications(QDBusConnection connection, QObject* parent)
    : QObject(parent)
    , connection_(std::move(connection))
{
    leaveBusThreadOutOfView(*connection_);
}

QDBusConnection& DesktopNotifications::connection() const
{
    if (!connection_) {
        {
            const BusWork bus;
            connection_ = QDBusConnection::sessionBus();
        }
        leaveBusThreadOutOfView(*connection_);
    }
    return *connection_;
}

DesktopNotifications::~DesktopNotifications()
{
    const BusWork bus;
    delete watcher_;
    answers_ = {};
    connection_.reset();
}

bool DesktopNotifications::isConnected() const
{
    QDBusConnection& bus = connection();
    const BusWork work;
    return bus.isConnected();
}

// Follows the server's registration from the first use on; the bus says each change, so the answer
// never needs asking again.
void DesktopNotifications::follow() const
{
    if (watcher_ != nullptr)
        return;
    QDBusConnection& bus = connection();
    auto* self = const_cast<DesktopNotifications*>(this);
    {
        const BusWork work;
        watcher_ = new QDBusServiceWatcher(
            QString::fromLatin1(serviceName), bus, QDBusServiceWatcher::WatchForOwnerChange, self);
    }
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, self,
        [this](const QString&, const QString&, const QString& newOwner) {
            // The bus said this after it began to be followed, so after whatever an answer not read yet says.
            bool owned = false;
            {
                const BusWork work;
                answers_.askingRegistered.reset();
                owned = !newOwner.isEmpty();
            }
            answers_.registered = owned;
        });
}

void DesktopNotifications::ask() const
{
    QDBusConnection& bus = connection();
    const QString name = QString::fromLatin1(serviceName);
    const BusWork work;
    if (!answers_.registered && !answers_.askingRegistered)
        answers_.askingRegistered = askBus(bus, QStringLiteral("NameHasOwner"), {name});
    if (!answers_.registered.value_or(false) && !answers_.askingActivatable)
        answers_.askingActivatable = askBus(bus, QStringLiteral("ListActivatableNames"), {});
}

// Takes in the answers that have come; a question left unanswered leaves what was known.
void DesktopNotifications::readAnswers() const
{
    const BusWork work;
    if (answers_.askingRegistered && answers_.askingRegistered->isFinished()) {
        const QDBusPendingReply<bool> reply = *answers_.askingRegistered;
        if (!reply.isError())
            answers_.registered = reply.value();
        answers_.askingRegistered.reset();
    }
    if (answers_.askingActivatable && answers_.askingActivatable->isFinished()) {
        const QDBusPendingReply<QStringList> reply = *answers_.askingActivatable;
        if (!reply.isError())
            answers_.activatable = reply.value().contains(QString::fromLatin1(serviceName));
        answers_.askingActivatable.reset();
    }
}

bool DesktopNotifications::isAvailable() const
{
    if (!isConnected())
        return false;
    follow();
    if (!answers_.waited) {
        // Once only: a notification posted as the book opens would otherwise find no answer yet. The
        // questions themselves give up after answerTimeout.
        answers_.waited = true;
        ask();
        const BusWork work;
        for (std::optional<QDBusPendingCall>* asking : {&answers_.askingRegistered, &answers_.askingActivatable})
            if (*asking)
                (*asking)->waitForFinished();
    }
    readAnswers();
    const bool available = answers_.registered.value_or(false) || answers_.activatable.value_or(false);
    // For the next call: a server installed meanwhile can be started.
    ask();
    return available;
}

void DesktopNotifications::show(const Notification& notification)
{
    if (!isConnected())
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
    QDBusConnection& bus = connection();
    QDBusPendingCallWatcher* watcher = nullptr;
    {
        const BusWork work;
        const QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(serviceName), objectPath, interfaceName, QStringLiteral("GetCapabilities"));
        watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    }
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        askingCapabilities_ = false;
        std::optional<QStringList> capabilities;
        {
            const BusWork work;
            const QDBusPendingReply<QStringList> reply = *finished;
            if (!reply.isError())
                capabilities = reply.value();
        }
        // Without an answer the body is escaped: an entity shown as text beats markup from a book.
        bodyMarkup_ = !capabilities || capabilities->contains(QStringLiteral("body-markup"));
        std::vector<Notification> waiting;
        waiting.swap(waiting_);
        for (const Notification& notification : waiting)
            send(notification);
    });
}

void DesktopNotifications::send(const Notification& notification)
{
    const QString body = *bodyMarkup_ ? notification.body.toHtmlEscaped() : notification.body;
    QDBusConnection& bus = connection();
    const BusWork work;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(serviceName), objectPath, interfaceName, QStringLiteral("Notify"));
    call << QStringLiteral("Orvanta") << uint(0) << QString() << notification.title << body << QStringList()
         << QVariantMap() << int(-1);
    // Nobody waits for the answer.
    bus.call(call, QDBus::NoBlock);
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
