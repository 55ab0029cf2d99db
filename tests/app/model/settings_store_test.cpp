#include "app/model/settings_store.h"
#include "tests/app/support/app_test_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {

TEST(SettingsStore, AnnouncesEachChangeOnce)
{
    test::TemporarySettings settings;
    SettingsStore& store = settings.store();
    QSignalSpy spy(&store, &SettingsStore::valueChanged);
    store.setValue(QStringLiteral("showsMenuBarExtra"), false);
    store.setValue(QStringLiteral("showsMenuBarExtra"), false);
    store.setValue(QStringLiteral("showsMenuBarExtra"), true);
    store.remove(QStringLiteral("showsMenuBarExtra"));
    store.remove(QStringLiteral("showsMenuBarExtra"));
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("showsMenuBarExtra"));
}

TEST(SettingsStore, ValuesSurviveANewLaunch)
{
    test::TemporarySettings settings;
    settings.store().setValue(QStringLiteral("showsMenuBarExtra"), false);
    settings.store().setValue(QStringLiteral("settingsTab"), QStringLiteral("backup"));
    settings.reopen();
    EXPECT_FALSE(settings.store().boolValue(QStringLiteral("showsMenuBarExtra"), true));
    EXPECT_TRUE(settings.store().boolValue(QStringLiteral("missing"), true));
    EXPECT_EQ(settings.store().stringValue(QStringLiteral("settingsTab")), QStringLiteral("backup"));
    EXPECT_EQ(
        settings.store().stringValue(QStringLiteral("missing"), QStringLiteral("general")), QStringLiteral("general"));
}

TEST(SettingsStore, JsonValuesAreStoredAsText)
{
    test::TemporarySettings settings;
    const QJsonObject alertSettings {
        {QStringLiteral("enabled"), QJsonArray {QStringLiteral("lowBalance"), QStringLiteral("unusualSpending")}}};
    settings.store().setJsonValue(QStringLiteral("alertSettings"), alertSettings);
    settings.store().setJsonValue(QStringLiteral("count"), 3);
    settings.store().setJsonValue(QStringLiteral("name"), QStringLiteral("a, b \"c\""));
    settings.reopen();
    EXPECT_EQ(settings.store().value(QStringLiteral("alertSettings")).typeId(), QMetaType::QString);
    EXPECT_EQ(settings.store().jsonValue(QStringLiteral("alertSettings")), QJsonValue(alertSettings));
    EXPECT_EQ(settings.store().jsonValue(QStringLiteral("count")), QJsonValue(3));
    EXPECT_EQ(settings.store().jsonValue(QStringLiteral("name")), QJsonValue(QStringLiteral("a, b \"c\"")));
    EXPECT_EQ(settings.store().jsonValue(QStringLiteral("missing")), std::nullopt);
}

TEST(SettingsStore, DamagedValuesReadAsAbsent)
{
    test::TemporarySettings settings;
    settings.settings().sync();
    {
        QFile file(settings.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream out(&file);
        out << "[General]\nalertSettings={\"enabled\": [\nsalaryReminder=\nshowsMenuBarExtra=forse\nlist=1, 2\n";
    }
    settings.reopen();
    EXPECT_EQ(settings.store().jsonValue(QStringLiteral("alertSettings")), std::nullopt);
    EXPECT_EQ(settings.store().jsonValue(QStringLiteral("salaryReminder")), std::nullopt);
    EXPECT_TRUE(settings.store().boolValue(QStringLiteral("showsMenuBarExtra"), true));
    EXPECT_EQ(settings.store().stringValue(QStringLiteral("list"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(settings.store().jsonValue(QStringLiteral("list")), std::nullopt);
}

} // namespace
