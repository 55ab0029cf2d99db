/*
 * Follows a notification from the code that decides to post it to the place that shows it: a
 * service picks a sink, a notifier times the salary reminder and words the alerts, and a D-Bus
 * client passes notifications to a desktop server. The notifier runs against a fake sink and a
 * clock that moves only when a test assigns it. The D-Bus client runs against a private bus, with
 * a fake server object on a second connection. Timers, authorisation answers and bus signals
 * arrive through the event loop, so those tests turn it until a condition holds.
 */
#include "app/model/notification_service.h"
#include "app/model/salary_notifier.h"
#include "app/model/thread_handoff.h"
#include "core/core_texts.h"
#include "core/uuid.h"
#include "tests/app/support/app_test_support.h"
#include "tests/app/support/bus_daemon.h"
#include "tests/app/support/fake_notifications.h"
#include "tests/support/language_scope.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace orvanta;
using namespace std::chrono_literals;

namespace {

using test::LanguageScope;

// Runs the event loop until the condition holds or a generous deadline passes.
template <typename Condition> bool processEventsUntil(Condition condition)
{
    // This deadline runs on real time, not on the clock a test fixture hands to its notifier, so
    // waiting ends even while the test's time stands still.
    QDeadlineTimer deadline(10s);
    // The condition is looked at before the first turn, so one that already holds returns true
    // without any event being processed.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Returns once no event is pending, or after about 20 ms of a busy queue, so the condition
        // and the deadline are looked at again often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(NotificationService, TheFirstAvailableSinkShowsItAndNoneDropsItQuietly)
{
    struct Case {
        bool first;
        bool second;
        int shownByFirst;
        int shownBySecond;
    };
    // In the second row only the second sink can show, so it gets the notification; in the first
    // row both can and only the first gets it.
    for (const Case& c : {Case {true, true, 1, 0}, Case {false, true, 0, 1}, Case {false, false, 0, 0}}) {
        test::FakeNotifications first;
        test::FakeNotifications second;
        first.available = c.first;
        second.available = c.second;
        // One sink comes with the constructor and the other is appended, so the rows also fix the
        // order of preference between the two ways in. The service holds plain pointers, and the
        // sinks are declared before it so that they outlive it.
        NotificationService service({&first});
        service.append(&second);
        EXPECT_EQ(service.isAvailable(), c.first || c.second);
        service.show(Notification {QStringLiteral("id"), QStringLiteral("T"), QStringLiteral("B")});
        EXPECT_EQ(static_cast<int>(first.shown.size()), c.shownByFirst) << c.first << c.second;
        EXPECT_EQ(static_cast<int>(second.shown.size()), c.shownBySecond) << c.first << c.second;
    }
}

class SalaryNotifierTest : public ::testing::Test {
protected:
    // A fixed zone makes 9:00 the same instant on every machine that runs the tests.
    Calendar rome = *Calendar::named("Europe/Rome");
    Instant now = rome.date(2026, 3, 20, 10, 0, 0);
    test::FakeNotifications sink;
    // Declared after the clock and the sink because it uses both: members are built in order and
    // destroyed in reverse. The lambda reads `now` at each call, so assigning the member moves the
    // notifier's time.
    SalaryNotifier notifier {sink, [this] { return now; }};

    std::vector<Notification> salaryNotifications() const
    {
        std::vector<Notification> found;
        for (const Notification& n : sink.shown)
            if (n.identifier == QLatin1String(SalaryNotifier::salaryReminderID))
                found.push_back(n);
        return found;
    }
};

TEST_F(SalaryNotifierTest, ReminderFiresOnceAtItsMinuteAndOnlyTheNewestDateCounts)
{
    notifier.scheduleSalaryNotification(rome.date(2026, 3, 27, 9, 0, 0));
    // A later scheduling replaces the pending one; seconds are dropped.
    notifier.scheduleSalaryNotification(rome.date(2026, 3, 28, 9, 0, 42));
    EXPECT_EQ(notifier.pendingSalaryReminder(), rome.date(2026, 3, 28, 9, 0, 0));

    // This is the date that was replaced. A notification here would mean the first scheduling was
    // still pending.
    now = rome.date(2026, 3, 27, 9, 0, 0);
    notifier.checkSalaryReminder();
    EXPECT_TRUE(sink.shown.empty());

    // One second before the minute: the comparison must not round the current time up to 9:00.
    now = rome.date(2026, 3, 28, 8, 59, 59);
    notifier.checkSalaryReminder();
    EXPECT_TRUE(sink.shown.empty());

    now = rome.date(2026, 3, 28, 9, 0, 0);
    notifier.checkSalaryReminder();
    // The second check at the same instant finds nothing pending, because the first one cleared
    // the reminder when it posted it.
    notifier.checkSalaryReminder();
    ASSERT_EQ(sink.shown.size(), 1U);
    // The identifier is spelled out instead of taken from the notifier's constant, so a change of
    // the constant shows up here.
    EXPECT_EQ(sink.shown[0].identifier, QStringLiteral("orvanta.promemoria-stipendio"));
    EXPECT_EQ(sink.shown[0].title, QStringLiteral("È il giorno dello stipendio"));
    EXPECT_EQ(
        sink.shown[0].body, QStringLiteral("Registra lo stipendio in Orvanta: l'importo dell'ultimo è già pronto."));
    EXPECT_FALSE(notifier.pendingSalaryReminder());

    // It never fires again until scheduled anew.
    now = rome.date(2026, 4, 28, 9, 0, 0);
    notifier.checkSalaryReminder();
    EXPECT_EQ(sink.shown.size(), 1U);
}

TEST_F(SalaryNotifierTest, SchedulingWithoutADateCancelsThePendingReminder)
{
    notifier.scheduleSalaryNotification(rome.date(2026, 3, 27, 9, 0, 0));
    notifier.scheduleSalaryNotification(std::nullopt);
    EXPECT_FALSE(notifier.pendingSalaryReminder());
    // The clock goes to the cancelled minute, where a reminder still pending would be due.
    now = rome.date(2026, 3, 27, 9, 0, 0);
    notifier.checkSalaryReminder();
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(SalaryNotifierTest, TheTimerPostsTheReminderWhenItsMinuteHasCome)
{
    // A reminder whose minute is now (or was missed while the machine slept) fires on the next turn
    // of the event loop.
    notifier.scheduleSalaryNotification(now);
    // `now` is 10:00:00 exactly, so dropping the seconds leaves it unchanged and the reminder is
    // due at once. No check is called by hand: the notifier's own timer has to do it.
    ASSERT_TRUE(processEventsUntil([&] { return !sink.shown.empty(); }));
    EXPECT_EQ(salaryNotifications().size(), 1U);
}

TEST_F(SalaryNotifierTest, AuthorisationIsGrantedOnALaterTurnAndNeverAfterTheNotifierIsGone)
{
    // The optional tells "not answered yet" from "answered with no"; the check right after the
    // request would fail if the callback ran inside the call.
    std::optional<bool> granted;
    notifier.requestAuthorization([&](bool g) { granted = g; });
    EXPECT_FALSE(granted);
    ASSERT_TRUE(processEventsUntil([&] { return granted.has_value(); }));
    EXPECT_TRUE(*granted);
    EXPECT_FALSE(notifier.notificationsDenied());

    bool answered = false;
    {
        // This notifier dies before the event loop turns, while its answer is still outstanding.
        // `answered` lives outside the block, so a late callback would be seen.
        SalaryNotifier shortLived(sink, [this] { return now; });
        shortLived.requestAuthorization([&](bool) { answered = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

TEST_F(SalaryNotifierTest, NotificationsAreRefusedWhileNothingCanShowThem)
{
    // No server and no tray: the answer is read when the request answers, not when it is made.
    struct Case {
        const char* name;
        bool availableWhenAsked;
        bool availableWhenAnswered;
        bool granted;
    };
    const Case cases[] = {
        {"a sink that can show", true, true, true},
        {"nothing that can show", false, false, false},
        {"the server gone meanwhile", true, false, false},
        {"the server started meanwhile", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.available = c.availableWhenAsked;
        // The denial is read from the sink's present state, without any request having been made
        // in this row.
        EXPECT_EQ(notifier.notificationsDenied(), !c.availableWhenAsked);
        std::optional<bool> granted;
        notifier.requestAuthorization([&](bool g) { granted = g; });
        // The sink changes between the request and its answer. In the row "the server gone
        // meanwhile" it goes from true to false, and the answer must be false.
        sink.available = c.availableWhenAnswered;
        ASSERT_TRUE(processEventsUntil([&] { return granted.has_value(); }));
        EXPECT_EQ(*granted, c.granted);
        EXPECT_EQ(notifier.notificationsDenied(), !c.granted);
    }
}

TEST_F(SalaryNotifierTest, AlertNotificationsTellOneAlertVerbatimAndCountSeveral)
{
    // With no alerts there is nothing to tell, so not even an empty notification is posted.
    notifier.postAlertNotification(std::vector<std::string> {}, std::vector<std::string> {});
    EXPECT_TRUE(sink.shown.empty());

    const std::vector<std::string> oneTitle {"Spesa insolita: <b>Casa</b>"};
    const std::vector<std::string> oneMessage {"Hai speso 300,00 € & più"};
    // A single alert keeps its own title and message, markup characters included. Escaping is left
    // to the sink, which knows whether the server reads markup.
    notifier.postAlertNotification(oneTitle, oneMessage);
    ASSERT_EQ(sink.shown.size(), 1U);
    EXPECT_EQ(sink.shown[0].title, QStringLiteral("Spesa insolita: <b>Casa</b>"));
    EXPECT_EQ(sink.shown[0].body, QStringLiteral("Hai speso 300,00 € & più"));
    const QString prefix = QStringLiteral("orvanta.avvisi.");
    ASSERT_TRUE(sink.shown[0].identifier.startsWith(prefix));
    // What follows the prefix must parse as a UUID, and writing the parsed value out again must
    // give the same text, which pins its spelling.
    const std::string uuid = sink.shown[0].identifier.mid(prefix.size()).toStdString();
    ASSERT_TRUE(Uuid::parse(uuid));
    EXPECT_EQ(Uuid::parse(uuid)->toString(), uuid); // upper case

    const std::vector<std::string> titles {"Uno", "Due", "Tre"};
    const std::vector<std::string> messages {"a", "b", "c"};
    {
        // The language holds only inside this block, so the same three alerts are worded in the
        // language in force when they are posted.
        LanguageScope italian("it");
        notifier.postAlertNotification(titles, messages);
    }
    {
        LanguageScope english("en");
        notifier.postAlertNotification(titles, messages);
    }
    // One notification from the single alert and one from each language. Several alerts are summed
    // up by their count and their titles joined with " · "; the messages are left out.
    ASSERT_EQ(sink.shown.size(), 3U);
    EXPECT_EQ(sink.shown[1].title, QStringLiteral("Orvanta: 3 nuovi avvisi"));
    EXPECT_EQ(sink.shown[1].body, QStringLiteral("Uno · Due · Tre"));
    EXPECT_EQ(sink.shown[2].title, QStringLiteral("Orvanta: 3 new alerts"));
    // Every post is a request of its own.
    EXPECT_NE(sink.shown[1].identifier, sink.shown[2].identifier);
}

// A notification server on a private bus: what the desktop's server would receive.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Set by the test before the object is served. Whether "body-markup" is in the list decides if
    // the client escapes the body.
    QStringList capabilities;
    struct Received {
        QString appName;
        QString summary;
        QString body;
    };
    std::vector<Received> received;

public Q_SLOTS:
    // Exported slots are called over the bus by name, so the spelling of this one and the next is
    // part of the interface.
    QStringList GetCapabilities() { return capabilities; }
    // The unnamed parameters are not recorded, but their types form the D-Bus signature the call
    // is matched against, so they have to stay. The returned id is the number of calls so far: 1,
    // then 2.
    uint Notify(const QString& appName, uint, const QString&, const QString& summary, const QString& body,
        const QStringList&, const QVariantMap&, int)
    {
        received.push_back({appName, summary, body});
        return static_cast<uint>(received.size());
    }
};

// A private bus with two connections to it, the client's and the server's. Calls into Qt's D-Bus module
// are Qt's work shared with its D-Bus thread under Qt's locks: out of the thread sanitizer's view, as the
// model's are.
class PrivateBus {
public:
    // When the daemon did not start, both connections stay empty. Tests therefore ask isValid()
    // and then isConnected() before they use the client or serve an object.
    explicit PrivateBus(const test::BusDaemon::Options& options = {})
        : daemon_(options)
    {
        if (!daemon_.isValid())
            return;
        const InsideQtOnly busWork;
        // Qt keeps connections by name, so two names give two separate connections and the calls
        // really cross the bus.
        client_.emplace(QDBusConnection::connectToBus(daemon_.address(), clientName));
        server_.emplace(QDBusConnection::connectToBus(daemon_.address(), serverName));
        connected_ = client_->isConnected() && server_->isConnected();
        // Qt's D-Bus thread, which the two connections share, runs only Qt's code.
        if (connected_)
            leaveThreadOutOfView(client_->interface());
    }
    ~PrivateBus()
    {
        const InsideQtOnly busWork;
        // The handles go before the names: Qt closes a connection only when its last reference is
        // dropped. The names are then free for the next bus, which tests that loop over cases
        // create in each pass.
        client_.reset();
        server_.reset();
        QDBusConnection::disconnectFromBus(clientName);
        QDBusConnection::disconnectFromBus(serverName);
    }
    bool isValid() const { return daemon_.isValid(); }
    bool isConnected() const { return connected_; }
    // Needs a connected bus, since it dereferences the optional without a check.
    const QDBusConnection& client() const { return *client_; }
    test::BusDaemon& daemon() { return daemon_; }
    // Serves the notification server's interface with the object's slots.
    bool serve(QObject* server)
    {
        const InsideQtOnly busWork;
        // The object is registered before the service name is taken, so a client that sees the
        // name appear finds the object already there.
        return server_->registerObject(
                   QStringLiteral("/org/freedesktop/Notifications"), server, QDBusConnection::ExportAllSlots)
            && server_->registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    bool stopServing()
    {
        const InsideQtOnly busWork;
        // Only the name is given up; the object stays registered on its path.
        return server_->unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }

private:
    // Both names are shared by all instances, so one bus has to be gone before the next is made.
    static inline const QString clientName = QStringLiteral("orvanta-test-client");
    static inline const QString serverName = QStringLiteral("orvanta-test-server");
    // Goes after both connections to it.
    test::BusDaemon daemon_;
    std::optional<QDBusConnection> client_;
    std::optional<QDBusConnection> server_;
    bool connected_ = false;
};

TEST(DesktopNotifications, ReachTheServerOnTheBusWithTheBodyEscapedWhenItReadsMarkup)
{
    struct Case {
        QStringList capabilities;
        QString expectedBody;
    };
    const QString body = QStringLiteral("Nota <i>Casa</i> & co");
    for (const Case& c : {Case {{QStringLiteral("body"), QStringLiteral("body-markup")},
                              QStringLiteral("Nota &lt;i&gt;Casa&lt;/i&gt; &amp; co")},
             Case {{QStringLiteral("body")}, body}}) {
        PrivateBus bus;
        // Without a daemon the whole test is skipped, while a daemon that runs but cannot be
        // reached fails it.
        if (!bus.isValid())
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
        ASSERT_TRUE(bus.isConnected());

        DesktopNotifications notifications(bus.client());
        // Nobody owns the service name yet, and this bus was given no service it could start.
        EXPECT_FALSE(notifications.isAvailable());

        FakeNotificationServer server;
        server.capabilities = c.capabilities;
        ASSERT_TRUE(bus.serve(&server));
        // The bus tells of the new server; nothing waits for it.
        ASSERT_TRUE(processEventsUntil([&] { return notifications.isAvailable(); }));

        notifications.show(Notification {QStringLiteral("x"), QStringLiteral("Titolo <b>"), body});
        notifications.show(Notification {QStringLiteral("y"), QStringLiteral("Secondo"), QStringLiteral("due")});
        ASSERT_TRUE(processEventsUntil([&] { return server.received.size() == 2; }));
        EXPECT_EQ(server.received[0].appName, QStringLiteral("Orvanta"));
        // The summary keeps its `<b>` in both rows: only the body is escaped, and only for a
        // server that reads markup.
        EXPECT_EQ(server.received[0].summary, QStringLiteral("Titolo <b>"));
        EXPECT_EQ(server.received[0].body, c.expectedBody);
        EXPECT_EQ(server.received[1].summary, QStringLiteral("Secondo"));
    }
}

TEST(DesktopNotifications, AvailableWhileAServerRunsOrTheBusCanStartOne)
{
    for (const bool startable : {false, true}) {
        SCOPED_TRACE(startable ? "a server the bus can start" : "no server the bus can start");
        test::BusDaemon::Options options;
        if (startable)
            options.activatable = {QString::fromLatin1(DesktopNotifications::serviceName)};
        PrivateBus bus(options);
        if (!bus.isValid())
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
        ASSERT_TRUE(bus.isConnected());

        DesktopNotifications notifications(bus.client());
        // The first answer is there at the first call: a notification posted as the book opens is shown.
        EXPECT_EQ(notifications.isAvailable(), startable);

        FakeNotificationServer server;
        ASSERT_TRUE(bus.serve(&server));
        ASSERT_TRUE(processEventsUntil([&] { return notifications.isAvailable(); }));
        ASSERT_TRUE(bus.stopServing());
        // When the bus can start a server, losing the running one changes nothing, so the answer
        // is checked at once. Otherwise the news of the lost name has to come through the event
        // loop first.
        if (!startable)
            EXPECT_TRUE(processEventsUntil([&] { return !notifications.isAvailable(); }));
        else
            EXPECT_TRUE(notifications.isAvailable());
    }
}

TEST(DesktopNotifications, ABusThatStopsAnsweringNeverHoldsTheCaller)
{
    struct Case {
        const char* name;
        bool serverSeenFirst;
        bool available;
    };
    // Without an earlier answer the client must say no; once it has seen a server it keeps saying
    // yes from what it knows.
    for (const Case& c : {Case {"stopped before the first question", false, false},
             Case {"stopped once a running server was seen", true, true}}) {
        SCOPED_TRACE(c.name);
        PrivateBus bus;
        if (!bus.isValid())
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
        ASSERT_TRUE(bus.isConnected());
        DesktopNotifications notifications(bus.client());
        FakeNotificationServer server;
        if (c.serverSeenFirst) {
            ASSERT_TRUE(bus.serve(&server));
            ASSERT_TRUE(processEventsUntil([&] { return notifications.isAvailable(); }));
        }

        bus.daemon().stop();
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(notifications.isAvailable(), c.available);
        // Asked twice so that a wait repeated at each call would add to the measured time.
        EXPECT_EQ(notifications.isAvailable(), c.available);
        notifications.show(Notification {QStringLiteral("x"), QStringLiteral("T"), QStringLiteral("B")});
        // Far below the 25 s Qt waits for an answer by default, far above the bounded first wait.
        EXPECT_LT(clock.elapsed(), 10'000);
        // The daemon runs again before the bus object is destroyed, which disconnects both
        // connections.
        bus.daemon().resume();
    }
}

TEST(DesktopNotifications, WithoutABusNothingIsAvailableAndShowingDoesNothing)
{
    // Held in an optional so that this handle can be dropped before the connection is closed by
    // name; the inner block below ends the client's use of it first.
    std::optional<QDBusConnection> nowhere;
    {
        const InsideQtOnly busWork;
        nowhere.emplace(QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/orvanta-test-bus"), QStringLiteral("orvanta-test-nowhere")));
    }
    {
        DesktopNotifications notifications(*nowhere);
        EXPECT_FALSE(notifications.isAvailable());
        notifications.show(Notification {QStringLiteral("x"), QStringLiteral("T"), QStringLiteral("B")});
    }
    const InsideQtOnly busWork;
    nowhere.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("orvanta-test-nowhere"));
}

} // namespace

#include "notifications_test.moc"
