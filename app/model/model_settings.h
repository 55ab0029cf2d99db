#pragma once
// The settings that the model keeps outside the book, with their stored forms: JSON text for the
// salary reminder and the alert settings, ISO 8601 text for a day, a JSON array of texts for the
// alerts already notified, a boolean, an absolute folder path, and a UUID text. Every reader answers
// nothing (or the default) for an absent key or a value that does not read; nothing is written then.

#include "app/model/settings_store.h"
#include "core/calendar.h"
#include "core/salary_reminder.h"
#include "core/smart_alerts.h"
#include "core/uuid.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace orvanta::modelsettings {

inline const QString salaryReminderKey = QStringLiteral("salaryReminder");
inline const QString salaryReminderDismissedDayKey = QStringLiteral("salaryReminderDismissedDay");
inline const QString alertSettingsKey = QStringLiteral("alertSettings");
inline const QString alertNotificationsKey = QStringLiteral("alertNotifications");
inline const QString notifiedAlertsKey = QStringLiteral("notifiedAlerts");
inline const QString backupFolderKey = QStringLiteral("backupFolderBookmark");
inline const QString currentProfileKey = QStringLiteral("currentProfile");

// How many notified alert ids are remembered.
inline constexpr std::size_t notifiedAlertsLimit = 500;

// {"isEnabled": Bool, "day": Int, "hour": Int}.
std::optional<SalaryReminder> salaryReminder(const SettingsStore& settings);
void setSalaryReminder(SettingsStore& settings, const SalaryReminder& reminder);

// "2026-03-05T23:00:00Z".
std::optional<Instant> salaryReminderDismissedDay(const SettingsStore& settings);
void setSalaryReminderDismissedDay(SettingsStore& settings, Instant day);

// {"enabled": ["lowBalance", …]}; nothing when any kind is unknown.
std::optional<AlertSettings> alertSettings(const SettingsStore& settings);
void setAlertSettings(SettingsStore& settings, const AlertSettings& alertSettings);

// False when absent or not a boolean.
bool alertNotifications(const SettingsStore& settings);
void setAlertNotifications(SettingsStore& settings, bool enabled);

// ["<alert id>", …]; empty when absent or not an array of texts.
std::vector<std::string> notifiedAlerts(const SettingsStore& settings);
void setNotifiedAlerts(SettingsStore& settings, const std::vector<std::string>& ids);

// The chosen backup folder: an absolute path; nothing for a relative or empty one.
std::optional<QString> backupFolder(const SettingsStore& settings);
void setBackupFolder(SettingsStore& settings, const QString& absolutePath);
void removeBackupFolder(SettingsStore& settings);

// The open managed profile's id in upper case; nothing when absent or not a UUID.
std::optional<Uuid> currentProfile(const SettingsStore& settings);
void setCurrentProfile(SettingsStore& settings, const std::optional<Uuid>& profileID);

} // namespace orvanta::modelsettings
