/*
 * Keeps at most one pending reminder and checks it against the wall clock with a single-shot
 * timer: scheduleSalaryNotification() stores the minute, arm() starts a bounded wait, and
 * checkSalaryReminder() either posts or arms again. Alert notices use neither the timer nor the
 * pending date and go straight to the sink.
 */
#include "app/model/salary_notifier.h"

#include "app/model/app_texts.h"
#include "core/uuid.h"

#include <algorithm>
#include <chrono>

namespace orvanta {

namespace {

// Long waits are cut into steps that look at the wall clock again: the timer's clock stops while the
// machine sleeps, and the user may change the time.
constexpr std::chrono::milliseconds longestWait = std::chrono::minutes(10);

Instant systemNow()
{
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

} // namespace

SalaryNotifier::SalaryNotifier(NotificationSink& sink, Clock now, QObject* parent)
    : QObject(parent)
    , sink_(sink)
    , now_(now ? std::move(now) : Clock(systemNow))
{
    timer_.setSingleShot(true);
    // A coarse timer may be off by 5 percent, which is 30 seconds on a ten-minute wait.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SalaryNotifier::checkSalaryReminder);
}

NotificationService& SalaryNotifier::sharedService()
{
    static DesktopNotifications* desktop = new DesktopNotifications();
    static NotificationService* service = new NotificationService({desktop});
    return *service;
}

namespace {
SalaryNotifier* sharedOverride = nullptr;
}

SalaryNotifier& SalaryNotifier::shared()
{
    if (sharedOverride != nullptr)
        return *sharedOverride;
    static SalaryNotifier* notifier = new SalaryNotifier(sharedService());
    return *notifier;
}

// Overrides nest: each one remembers the one before it, so they must be destroyed in the reverse
// order of their creation.
SalaryNotifier::SharedOverride::SharedOverride(SalaryNotifier& notifier)
    : previous_(sharedOverride)
{
    sharedOverride = &notifier;
}

SalaryNotifier::SharedOverride::~SharedOverride()
{
    sharedOverride = previous_;
}

void SalaryNotifier::scheduleSalaryNotification(std::optional<Instant> date)
{
    timer_.stop();
    pending_.reset();
    if (!date)
        return;
    // Rounded down: 09:00:45 becomes 09:00:00, so the reminder may come up to 59 seconds before
    // the given date.
    pending_ = std::chrono::floor<std::chrono::minutes>(*date);
    arm();
}

void SalaryNotifier::arm()
{
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(*pending_ - now_());
    // A reminder 25 minutes away waits 10, 10 and then 5 minutes. A date already past gives 0, so
    // it is posted from the event loop and not inside the scheduling call.
    const auto wait = std::clamp(remaining, std::chrono::milliseconds(0), longestWait);
    timer_.start(wait);
}

void SalaryNotifier::requestAuthorization(std::function<void(bool granted)> answer)
{
    QTimer::singleShot(0, this, [this, answer = std::move(answer)] { answer(!notificationsDenied()); });
}

void SalaryNotifier::checkSalaryReminder()
{
    if (!pending_)
        return;
    if (now_() < *pending_) {
        arm();
        return;
    }
    // A call from outside the timer leaves a wait running, so it is stopped here. The date is
    // cleared before show(), so a nested call finds nothing to post twice.
    timer_.stop();
    pending_.reset();
    sink_.show(Notification {QString::fromLatin1(salaryReminderID), appText("È il giorno dello stipendio"),
        appText("Registra lo stipendio in Orvanta: l'importo dell'ultimo è già pronto.")});
}

void SalaryNotifier::postAlertNotification(std::span<const std::string> titles, std::span<const std::string> messages)
{
    if (titles.empty())
        return;
    Notification notification;
    notification.identifier = QString::fromLatin1(alertIDPrefix) + QString::fromStdString(Uuid::random().toString());
    if (titles.size() == 1) {
        notification.title = QString::fromStdString(titles.front());
        notification.body = messages.empty() ? QString() : QString::fromStdString(messages.front());
    } else {
        // With several alerts the messages are left out: titles A, B and C give a count of 3 and
        // the body "A · B · C".
        notification.title = appTextN("Orvanta: %lld nuovo avviso", "Orvanta: %lld nuovi avvisi", static_cast<long long>(titles.size()));
        QStringList joined;
        for (const std::string& title : titles)
            joined << QString::fromStdString(title);
        notification.body = joined.join(QStringLiteral(" · "));
    }
    sink_.show(notification);
}

} // namespace orvanta
