/*
 * Turns the model's settings into typed values and back, with the settings store passed into each
 * call and no state kept here. Structured values pass through two helpers that carry JSON between
 * Qt's types and the core's, whose own encode and decode define the layout. Dates and ids are kept
 * as text, and switches and paths as plain values. Reading is lenient: a missing or malformed
 * structured value comes back as none or an empty list, so the caller keeps its defaults.
 */
#include "app/model/model_settings.h"

#include "core/json_support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvanta::modelsettings {

namespace {

// The stored JSON text as a core JSON value; nothing when absent or unreadable.
std::optional<Json> storedJson(const SettingsStore& settings, const QString& key)
{
    const std::optional<QJsonValue> value = settings.jsonValue(key);
    if (!value)
        return std::nullopt;
    // A QJsonDocument holds only an array or an object at its top, so the value travels inside a
    // one-element array: a stored 5 becomes the text [5], and element 0 of the parsed result is
    // the 5 again.
    QJsonArray wrapper;
    wrapper.append(*value);
    const QByteArray text = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    // The last argument turns parse exceptions off; bad text gives a discarded value, tested
    // below.
    Json parsed = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array() || parsed.size() != 1)
        return std::nullopt;
    return parsed.at(0);
}

// Only an object or an array is written; with any other JSON value the stored entry stays as it
// was.
void storeJson(SettingsStore& settings, const QString& key, const Json& value)
{
    const std::string text = value.dump();
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    if (document.isObject())
        settings.setJsonValue(key, document.object());
    else if (document.isArray())
        settings.setJsonValue(key, document.array());
}

} // namespace

std::optional<SalaryReminder> salaryReminder(const SettingsStore& settings)
{
    const std::optional<Json> json = storedJson(settings, salaryReminderKey);
    if (!json)
        return std::nullopt;
    // JSON that parses may still not fit the type; decode's exception then counts as no stored
    // value.
    try {
        return SalaryReminder::decode(*json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void setSalaryReminder(SettingsStore& settings, const SalaryReminder& reminder)
{
    storeJson(settings, salaryReminderKey, reminder.encode());
}

std::optional<AlertSettings> alertSettings(const SettingsStore& settings)
{
    const std::optional<Json> json = storedJson(settings, alertSettingsKey);
    if (!json)
        return std::nullopt;
    try {
        return AlertSettings::decode(*json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void setAlertSettings(SettingsStore& settings, const AlertSettings& alertSettings)
{
    storeJson(settings, alertSettingsKey, alertSettings.encode());
}

std::optional<Instant> salaryReminderDismissedDay(const SettingsStore& settings)
{
    if (!settings.contains(salaryReminderDismissedDayKey))
        return std::nullopt;
    return parseDateText(settings.stringValue(salaryReminderDismissedDayKey).toStdString());
}

void setSalaryReminderDismissedDay(SettingsStore& settings, Instant day)
{
    settings.setValue(salaryReminderDismissedDayKey, QString::fromStdString(encodeDateText(day)));
}

bool alertNotifications(const SettingsStore& settings)
{
    return settings.boolValue(alertNotificationsKey, false);
}

void setAlertNotifications(SettingsStore& settings, bool enabled)
{
    settings.setValue(alertNotificationsKey, enabled);
}

std::vector<std::string> notifiedAlerts(const SettingsStore& settings)
{
    const std::optional<QJsonValue> value = settings.jsonValue(notifiedAlertsKey);
    if (!value || !value->isArray())
        return {};
    std::vector<std::string> ids;
    for (const QJsonValue& id : value->toArray()) {
        // One entry that is not text voids the whole list: ["a", 3] reads as empty, not as "a",
        // and notifyNewAlerts then takes every current alert for new.
        if (!id.isString())
            return {};
        ids.push_back(id.toString().toStdString());
    }
    return ids;
}

// The order is kept, oldest first: notifyNewAlerts appends new ids and trims from the front.
void setNotifiedAlerts(SettingsStore& settings, const std::vector<std::string>& ids)
{
    QJsonArray array;
    for (const std::string& id : ids)
        array.append(QString::fromStdString(id));
    settings.setJsonValue(notifiedAlertsKey, array);
}

std::optional<QString> backupFolder(const SettingsStore& settings)
{
    const QString path = settings.stringValue(backupFolderKey);
    // A relative path would depend on the working directory, so it counts as unset.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    return QDir::cleanPath(path);
}

void setBackupFolder(SettingsStore& settings, const QString& absolutePath)
{
    // Absoluteness is the caller's duty: a relative path would be stored, yet read back as none.
    settings.setValue(backupFolderKey, QDir::cleanPath(absolutePath));
}

void removeBackupFolder(SettingsStore& settings)
{
    settings.remove(backupFolderKey);
}

std::optional<Uuid> currentProfile(const SettingsStore& settings)
{
    if (!settings.contains(currentProfileKey))
        return std::nullopt;
    return Uuid::parse(settings.stringValue(currentProfileKey).toStdString());
}

void setCurrentProfile(SettingsStore& settings, const std::optional<Uuid>& profileID)
{
    // No profile is stored as a missing key, which currentProfile reads back as none.
    if (profileID)
        settings.setValue(currentProfileKey, QString::fromStdString(profileID->toString()));
    else
        settings.remove(currentProfileKey);
}

} // namespace orvanta::modelsettings
