/*
 * Checks that a settings store signals real changes only, gets its values onto disk, and gives the
 * caller's fallback or nothing for values that are absent or unreadable. The tests write through
 * the store, then look at the result either in the raw text of the file or through the store again
 * after a reopen. The damage test goes the other way: it writes the file by hand and lets the
 * store read it.
 */
#include "app/model/settings_store.h"
#include "tests/app/support/app_test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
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
    // Five calls, three signals: the second false equals the stored value, and the second remove
    // finds no key left to take away.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("showsMenuBarExtra"));
}

// The file as another process would read it: an in-process QSettings on the same file would see the
// pending changes whether or not they were written.
QString fileText(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty text, in which any check for absence would pass; pair such
    // a check with one for a value that must be present.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

TEST(SettingsStore, ABurstOfChangesEndsOnDiskAsItsLastValues)
{
    test::TemporarySettings settings;
    SettingsStore& store = settings.store();
    store.setValue(QStringLiteral("gone"), QStringLiteral("soon"));
    // Writes 0 to 300, and none of the earlier values can match "count=300", so finding that text
    // proves the last one won.
    for (int i = 0; i <= 300; ++i)
        store.setValue(QStringLiteral("count"), i);
    store.remove(QStringLiteral("gone"));
    // Must come before the file is read, since fileText sees only what has reached the disk.
    store.sync();
    const QString text = fileText(settings.filePath());
    EXPECT_TRUE(text.contains(QStringLiteral("count=300"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("gone"))) << text.toStdString();
}

TEST(SettingsStore, AChangeIsWrittenWhenTheStoreCloses)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("settings.ini"));
    // Declared outside the block so that it outlives the store. Its own destructor, which also
    // writes pending changes, has not run when the file is read, so the text has to come from the
    // store's closing.
    QSettings file(path, QSettings::IniFormat);
    {
        SettingsStore store(file);
        store.setValue(QStringLiteral("settingsTab"), QStringLiteral("backup"));
    }
    EXPECT_TRUE(fileText(path).contains(QStringLiteral("settingsTab=backup")));
}

TEST(SettingsStore, ValuesSurviveANewLaunch)
{
    test::TemporarySettings settings;
    settings.store().setValue(QStringLiteral("showsMenuBarExtra"), false);
    settings.store().setValue(QStringLiteral("settingsTab"), QStringLiteral("backup"));
    settings.reopen();
    // The fallback is the opposite of the stored value, so a lost setting would show as true.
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
    // The comma and quotes have a meaning in an INI file, and the quotes in JSON too, so this
    // value has to survive both escapings.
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
        // Leaving the block destroys the stream first, which flushes it, and then the file, so the
        // whole text is on disk before the reopen.
        QTextStream out(&file);
        out << "[General]\nalertSettings={\"enabled\": [\nsalaryReminder=\nshowsMenuBarExtra=forse\nlist=1, 2\n";
    }
    settings.reopen();
    EXPECT_EQ(settings.store().jsonValue(QStringLiteral("alertSettings")), std::nullopt);
    EXPECT_EQ(settings.store().jsonValue(QStringLiteral("salaryReminder")), std::nullopt);
    EXPECT_TRUE(settings.store().boolValue(QStringLiteral("showsMenuBarExtra"), true));
    // QSettings reads an unquoted comma as a list separator, so "1, 2" comes back as two entries
    // and not as a string.
    EXPECT_EQ(settings.store().stringValue(QStringLiteral("list"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(settings.store().jsonValue(QStringLiteral("list")), std::nullopt);
}

} // namespace
