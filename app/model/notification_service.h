#pragma once
// Where the application's notifications go: a small interface of our own, the desktop's notification
// server over D-Bus (org.freedesktop.Notifications), and a chain that takes the first way that works
// at the moment of posting (the server, else a fallback such as the tray's balloon, else nothing).

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QDBusServiceWatcher;

namespace orvanta {

struct Notification {
    QString identifier; // ours ("orvanta.promemoria-stipendio", "orvanta.avvisi.<UUID>")
    QString title; // plain text
    QString body; // plain text

    bool operator==(const Notification&) const = default;
};

class NotificationSink {
public:
    virtual ~NotificationSink() = default;
    // Whether a notification posted now would be shown somewhere.
    virtual bool isAvailable() const = 0;
    // Hands the notification over and returns at once; failures are not reported.
    virtual void show(const Notification& notification) = 0;
};

// The freedesktop notification server on a bus (the session bus in the application). Nothing here waits
// on the bus but the first availability check, and that briefly: a bus that stops answering while the
// application runs never holds the window.
class DesktopNotifications : public QObject, public NotificationSink {
    Q_OBJECT
public:
    static constexpr const char* serviceName = "org.freedesktop.Notifications";
    // How long a question to the bus may go unanswered; a bus daemon answers in milliseconds.
    static constexpr int answerTimeout = 2000;

    // The session bus, reached at the first use.
    explicit DesktopNotifications(QObject* parent = nullptr);
    explicit DesktopNotifications(QDBusConnection connection, QObject* parent = nullptr);
    ~DesktopNotifications() override;

    // A server is running or can be started by the bus, as the bus last said. Whether one runs is followed
    // as it changes; whether one can be started is asked again at each call, for the calls after it. Only
    // the first call waits, answerTimeout at most, for the bus's first answers.
    bool isAvailable() const override;
    void show(const Notification& notification) override;

private:
    QDBusConnection& connection() const;
    bool isConnected() const;
    void send(const Notification& notification);
    void askCapabilities();

    // What the bus has said of the server, and the questions it has not answered yet.
    struct Answers {
        std::optional<bool> registered;
        std::optional<bool> activatable;
        std::optional<QDBusPendingCall> askingRegistered;
        std::optional<QDBusPendingCall> askingActivatable;
        bool waited = false;
    };
    void follow() const;
    void ask() const;
    void readAnswers() const;

    mutable std::optional<QDBusConnection> connection_;
    mutable Answers answers_;
    mutable QDBusServiceWatcher* watcher_ = nullptr;
    // Whether the server reads the body as markup; unknown until its capabilities arrive.
    std::optional<bool> bodyMarkup_;
    bool askingCapabilities_ = false;
    std::vector<Notification> waiting_;
};

// The first available sink of the chain shows the notification; with none available it is dropped quietly.
class NotificationService : public NotificationSink {
public:
    NotificationService() = default;
    explicit NotificationService(std::vector<NotificationSink*> chain)
        : chain_(std::move(chain))
    { }

    // Adds a sink after the others (the tray's balloon, once the shell has a tray icon). Not owned.
    void append(NotificationSink* sink) { chain_.push_back(sink); }
    void remove(NotificationSink* sink);

    bool isAvailable() const override;
    void show(const Notification& notification) override;

private:
    std::vector<NotificationSink*> chain_;
};

} // namespace orvanta
