#include "app/model/model_settings.h"
#include "tests/app/support/app_test_support.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace orvanta;
namespace keys = orvanta::modelsettings;

namespace {

TEST(ModelSettings, EveryValueSurvivesANewLaunchInItsStoredForm)
{
    test::TemporarySettings settings;
    SettingsStore& store = settings.store();
    const Calendar rome = *Calendar::named("Europe/Rome");
    const Instant day = rome.date(2026, 3, 6);
    const Uuid profile = *Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");

    keys::setSalaryReminder(store, SalaryReminder(true, 15, 8));
    keys::setSalaryReminderDismissedDay(store, day);
    keys::setAlertNotifications(store, true);
    keys::setNotifiedAlerts(store, {"lowBalance-principale-2026-03", "possibleDuplicate-a,b"});
    keys::setBackupFolder(store, QStringLiteral("/media/chiavetta/Backup Orvanta/"));
    keys::setCurrentProfile(store, profile);
    settings.reopen();
    SettingsStore& again = settings.store();

    EXPECT_EQ(keys::salaryReminder(again), SalaryReminder(true, 15, 8));
    EXPECT_EQ(again.stringValue(keys::salaryReminderDismissedDayKey), QStringLiteral("2026-03-05T23:00:00Z"));
    EXPECT_EQ(keys::salaryReminderDismissedDay(again), day);
    EXPECT_TRUE(keys::alertNotifications(again));
    EXPECT_EQ(keys::notifiedAlerts(again),
        (std::vector<std::string> {"lowBalance-principale-2026-03", "possibleDuplicate-a,b"}));
    EXPECT_EQ(keys::backupFolder(again), QStringLiteral("/media/chiavetta/Backup Orvanta"));
    EXPECT_EQ(again.stringValue(keys::currentProfileKey), QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    EXPECT_EQ(keys::currentProfile(again), profile);

    // The reminder is a JSON object with exactly the three keys.
    const std::optional<QJsonValue> json = again.jsonValue(keys::salaryReminderKey);
    ASSERT_TRUE(json && json->isObject());
    EXPECT_EQ(json->toObject().keys(), (QStringList {"day", "hour", "isEnabled"}));

    keys::setCurrentProfile(again, std::nullopt);
    keys::removeBackupFolder(again);
    EXPECT_FALSE(again.contains(keys::currentProfileKey));
    EXPECT_FALSE(again.contains(keys::backupFolderKey));
}

TEST(ModelSettings, ABadStoredValueReadsAsTheDefault)
{
    struct Case {
        QString key;
        QString stored;
    };
    const std::vector<Case> cases {
        {keys::salaryReminderKey, QStringLiteral("not json")},
        {keys::salaryReminderKey, QStringLiteral("{\"isEnabled\":true,\"day\":27}")},
        {keys::salaryReminderKey, QStringLiteral("{\"isEnabled\":\"yes\",\"day\":27,\"hour\":9}")},
        {keys::salaryReminderKey, QStringLiteral("[1,2,3]")},
        {keys::salaryReminderDismissedDayKey, QStringLiteral("ieri")},
        {keys::alertNotificationsKey, QStringLiteral("forse")},
        {keys::notifiedAlertsKey, QStringLiteral("[\"a\",2]")},
        {keys::notifiedAlertsKey, QStringLiteral("{\"a\":1}")},
        {keys::notifiedAlertsKey, QStringLiteral("a")},
        {keys::backupFolderKey, QStringLiteral("Backup/relativo")},
        {keys::currentProfileKey, QStringLiteral("non-un-uuid")},
    };
    for (const Case& c : cases) {
        test::TemporarySettings settings;
        SettingsStore& store = settings.store();
        store.setValue(c.key, c.stored);
        settings.reopen();
        SettingsStore& again = settings.store();
        EXPECT_FALSE(keys::salaryReminder(again)) << c.stored.toStdString();
        EXPECT_FALSE(keys::salaryReminderDismissedDay(again)) << c.stored.toStdString();
        EXPECT_FALSE(keys::alertNotifications(again)) << c.stored.toStdString();
        EXPECT_TRUE(keys::notifiedAlerts(again).empty()) << c.stored.toStdString();
        EXPECT_FALSE(keys::backupFolder(again)) << c.stored.toStdString();
        EXPECT_FALSE(keys::currentProfile(again)) << c.stored.toStdString();
        // Reading never rewrites the stored text.
        EXPECT_EQ(again.value(c.key).toString(), c.stored);
    }
}

} // namespace
