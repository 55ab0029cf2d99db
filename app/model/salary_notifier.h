#pragma once
// The application's notifications: the salary-day reminder, timed by the running application (one
// pending date at a time), and the notice of new smart alerts, posted at once. Both go to a
// NotificationSink; where none can show them they are dropped quietly.

#include "app/model/notification_service.h"
#include "core/calendar.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace orvanta {

class SalaryNotifier : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<Instant()>;

    static constexpr const char* salaryReminderID = "orvanta.promemoria-stipendio";
    static constexpr const char* alertIDPrefix = "orvanta.avvisi.";

    // `sink` must outlive the notifier. `now` is the wall clock (tests pass their own).
    explicit SalaryNotifier(NotificationSink& sink, Clock now = {}, QObject* parent = nullptr);

    // The process's notifier: the desktop's notification server, then whatever the shell appends to
    // sharedService() (the tray's balloon). Made on first use on the main thread, never released.
    static SalaryNotifier& shared();
    static NotificationService& sharedService();

    // Makes shared() answer another notifier while it lives (tests: one over a recording sink).
    class SharedOverride {
    public:
        explicit SharedOverride(SalaryNotifier& notifier);
        ~SharedOverride();
        SharedOverride(const SharedOverride&) = delete;
        SharedOverride& operator=(const SharedOverride&) = delete;

    private:
        SalaryNotifier* previous_;
    };

    // Drops the pending reminder; with a date, the reminder fires once at that date's minute.
    void scheduleSalaryNotification(std::optional<Instant> date);
    // The minute at which the pending reminder fires, if one is pending.
    std::optional<Instant> pendingSalaryReminder() const { return pending_; }

    // One notification for all the alerts, given by their titles and messages in order (none for an
    // empty list).
    void postAlertNotification(std::span<const std::string> titles, std::span<const std::string> messages);

    // Desktop notification servers ask no permission and keep no per-application refusal we could read:
    // notifications are refused only when nothing (no server, no tray) could show one now.
    bool notificationsDenied() const { return !sink_.isAvailable(); }
    // Granted exactly when notificationsDenied() is false at the moment of the answer, which comes on a
    // later turn of the event loop, as a request's answer would, and not at all once the notifier is gone.
    void requestAuthorization(std::function<void(bool granted)> answer);

    // Posts the reminder when its minute has come, else waits again. The timer calls it; the shell
    // calls it too when the application becomes active, since timers stop while the machine sleeps.
    void checkSalaryReminder();

    NotificationSink& sink() { return sink_; }

private:
    void arm();

    NotificationSink& sink_;
    Clock now_;
    std::optional<Instant> pending_;
    QTimer timer_;
};

} // namespace orvanta
