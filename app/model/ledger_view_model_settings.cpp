// The model's state that lives in the settings rather than in the book: the salary-day reminder and the
// day its banner was put off, the smart-alert settings and their notification switch, and the alerts
// already notified. The reminder and the alert notifications serve the user's own book only.

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/model/model_settings.h"
#include "app/model/salary_notifier.h"
#include "core/account.h"
#include "core/salary_reminder.h"
#include "core/smart_alerts.h"
#include "core/unemployment_period.h"

#include <algorithm>
#include <unordered_set>

namespace orvanta {

void LedgerViewModel::setSalaryReminder(SalaryReminder reminder)
{
    assignField(salaryReminder_, reminder, &LedgerViewModel::salaryReminderChanged);
    persistSalaryReminder();
}

void LedgerViewModel::setSalaryPostponedDay(std::optional<Instant> day)
{
    assignField(salaryPostponedDay_, day, &LedgerViewModel::salaryPostponedDayChanged);
}

void LedgerViewModel::setAlertNotifications(bool enabled)
{
    assignField(alertNotifications_, enabled, &LedgerViewModel::alertNotificationsChanged);
    modelsettings::setAlertNotifications(defaults_, enabled);
}

void LedgerViewModel::restoreSalaryReminder()
{
    // A missing or unreadable value keeps the starting reminder and writes nothing.
    if (const std::optional<SalaryReminder> stored = modelsettings::salaryReminder(defaults_))
        setSalaryReminder(*stored);
    setSalaryPostponedDay(modelsettings::salaryReminderDismissedDay(defaults_));
}

void LedgerViewModel::persistSalaryReminder()
{
    modelsettings::setSalaryReminder(defaults_, salaryReminder_);
    scheduleSalaryReminder();
}

void LedgerViewModel::scheduleSalaryReminder()
{
    // A managed profile's book neither schedules nor removes the own book's reminder.
    if (!store_ || profile_)
        return;
    std::optional<Instant> date;
    if (!isDemo_)
        date = nextSalaryReminderDate(ledger_, salaryReminder_, now_(), calendar_);
    SalaryNotifier::shared().scheduleSalaryNotification(date);
}

bool LedgerViewModel::isSalaryDue() const
{
    if (isDemo_ || profile_)
        return false;
    const Instant now = now_();
    if (salaryPostponedDay_ && *salaryPostponedDay_ >= calendar_.startOfDay(now))
        return false;
    if (!salaryReminder_.isEnabled || salaryReminder_.day > calendar_.components(now).day)
        return false;
    return !hasSalary(ledger_, now, calendar_) && !isUnemployed(ledger_, now, calendar_);
}

void LedgerViewModel::postponeSalaryReminder()
{
    const Instant today = calendar_.startOfDay(now_());
    setSalaryPostponedDay(today);
    modelsettings::setSalaryReminderDismissedDay(defaults_, today);
}

void LedgerViewModel::recordSalary()
{
    if (keepsOpenDraft())
        return;
    TransactionDraft draft(
        TransactionKind::income, now_(), std::string(salaryCategoryID), std::string(Account::mainID));
    if (const std::optional<Transaction> last = lastSalary(ledger_)) {
        const TransactionDraft previous(*last);
        draft.amountText = previous.amountText;
        draft.note = last->note;
        draft.accountID = last->accountID;
    } else {
        draft.note = appText("Stipendio").toStdString();
    }
    setDraft(std::move(draft));
}

std::optional<QString> LedgerViewModel::saveUnemploymentPeriod(const UnemploymentPeriod& period)
{
    const std::optional<QString> refused
        = attemptChange([&](Ledger& copy) { orvanta::saveUnemploymentPeriod(copy, period, calendar_); });
    if (refused)
        return refused;
    // Recurring salaries are held back while out of work; the period may have ended.
    applyDueRecurring();
    return std::nullopt;
}

void LedgerViewModel::deleteUnemploymentPeriod(const Uuid& id)
{
    applyChange([&](Ledger& copy) { orvanta::deleteUnemploymentPeriod(copy, id); });
}

void LedgerViewModel::restoreAlertSettings()
{
    if (const std::optional<AlertSettings> stored = modelsettings::alertSettings(defaults_))
        setAlertSettings(*stored);
    setAlertNotifications(modelsettings::alertNotifications(defaults_));
}

void LedgerViewModel::persistAlertSettings()
{
    modelsettings::setAlertSettings(defaults_, alertSettings_);
}

void LedgerViewModel::notifyNewAlerts()
{
    if (!alertNotifications_ || !store_ || profile_)
        return;
    std::vector<std::string> known = modelsettings::notifiedAlerts(defaults_);
    std::unordered_set<std::string> knownSet(known.begin(), known.end());
    std::vector<std::string> titles;
    std::vector<std::string> messages;
    for (const SmartAlert& alert : alerts()) {
        // A pair posted under its id of the book's order (as ids were once formed) is known too.
        const std::vector<std::string> ids = sameAlertIDs(alert.id);
        if (std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return knownSet.contains(id); }))
            continue;
        titles.push_back(alert.title);
        messages.push_back(alert.message);
        knownSet.insert(alert.id);
        known.push_back(alert.id);
    }
    if (titles.empty())
        return;
    SalaryNotifier::shared().postAlertNotification(titles, messages);
    // The newest ids are kept when there are too many; an alert whose id was dropped and that is still
    // current is posted again.
    if (known.size() > modelsettings::notifiedAlertsLimit)
        known.erase(known.begin(), known.end() - static_cast<std::ptrdiff_t>(modelsettings::notifiedAlertsLimit));
    modelsettings::setNotifiedAlerts(defaults_, known);
}

} // namespace orvanta
