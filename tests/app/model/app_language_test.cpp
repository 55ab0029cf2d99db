/*
 * Checks how the stored language choice is read, written and handed to Qt. The parameterized cases
 * put raw text in a temporary settings store and read it through current(), while the next two
 * tests go through apply() and the raw values. The last test gives the process a C locale, applies
 * each language to the running application and looks at a date, a number and a button text. That
 * state belongs to the whole process, so a scope object saves it first and puts it back at the end
 * of each case.
 */
#include "app/model/app_language.h"
#include "core/core_texts.h"
#include "core/formatting.h"
#include "tests/app/support/app_test_support.h"
#include "tests/support/language_scope.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonArray>
#include <QSet>
#include <QTranslator>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// The text goes into the store as it stands, so a row can also hold what is not JSON or not a
// list.
struct StoredCase {
    const char* name;
    std::optional<QString> json; // none: the key is absent
    AppLanguage expected;
};

class AppLanguageTest : public ::testing::TestWithParam<StoredCase> {
public:
    // Googletest builds a new fixture for each row, so each row has a TemporarySettings of its
    // own.
    test::TemporarySettings settings;
};

TEST_P(AppLanguageTest, TheFirstEntryOfAListOfTextsDecides)
{
    const StoredCase& c = GetParam();
    if (c.json)
        settings.store().setValue(applanguage::settingsKey, *c.json);
    EXPECT_EQ(applanguage::current(settings.store()), c.expected);
}

// The region is ignored and later entries do not count: "it-CH" gives Italian, while ["fr", "it"]
// gives system although Italian follows. One entry that is not a text spoils the whole list, so
// ["en", 3] gives system too.
INSTANTIATE_TEST_SUITE_P(Stored, AppLanguageTest,
    ::testing::Values(StoredCase {"Absent", std::nullopt, AppLanguage::system},
        StoredCase {"English", R"(["en"])", AppLanguage::english},
        StoredCase {"BritishEnglish", R"(["en-GB", "it"])", AppLanguage::english},
        StoredCase {"SwissItalian", R"(["it-CH"])", AppLanguage::italian},
        StoredCase {"FrenchBeforeItalian", R"(["fr", "it"])", AppLanguage::system},
        StoredCase {"EmptyList", R"([])", AppLanguage::system}, StoredCase {"AText", R"("en")", AppLanguage::system},
        StoredCase {"NotJson", "en", AppLanguage::system},
        StoredCase {"NotAllTexts", R"(["en", 3])", AppLanguage::system}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppLanguage, ApplyingWritesTheOneElementListAndAutomaticoRemovesTheKey)
{
    test::TemporarySettings settings;
    applanguage::apply(settings.store(), AppLanguage::english);
    EXPECT_EQ(settings.store().jsonValue(applanguage::settingsKey), QJsonValue(QJsonArray {"en"}));
    applanguage::apply(settings.store(), AppLanguage::italian);
    // Reopened between the write and the read, so the choice has to outlast the store object that
    // took it.
    settings.reopen();
    EXPECT_EQ(applanguage::current(settings.store()), AppLanguage::italian);
    applanguage::apply(settings.store(), AppLanguage::system);
    EXPECT_FALSE(settings.store().contains(applanguage::settingsKey));
    EXPECT_EQ(applanguage::current(settings.store()), AppLanguage::system);
}

TEST(AppLanguage, RawValuesRoundTripAndOnlyThoseThree)
{
    for (const AppLanguage language : applanguage::allCases())
        EXPECT_EQ(applanguage::fromRawValue(applanguage::rawValue(language)), language);
    // The match is exact: capitals give no language.
    EXPECT_EQ(applanguage::fromRawValue(QStringLiteral("EN")), std::nullopt);
    EXPECT_EQ(applanguage::textLanguageCode(AppLanguage::system), "");
    EXPECT_EQ(applanguage::textLanguageCode(AppLanguage::english), "en");
}

// A system whose locale is C (LANGUAGE unset, LC_ALL=C) for one scope; the formatting locale, Qt's
// default locale and Qt's translators go back as they were.
class CSystemLocale {
public:
    CSystemLocale()
        : savedAll_(std::getenv("LC_ALL"))
        , savedLanguage_(std::getenv("LANGUAGE"))
        , savedQtLocale_(QLocale())
        , savedFormatLocale_(format::currentLocale())
    {
        ::setenv("LC_ALL", "C", 1);
        ::unsetenv("LANGUAGE");
        format::setLocale("");
        QLocale::setDefault(QLocale::c());
        // Remembers the translators the application already owns, so the destructor can tell them
        // from those added during the scope.
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>())
            installed_.insert(translator);
    }
    ~CSystemLocale()
    {
        // findChildren returns a list of its own, so deleting a translator, which also takes it
        // off its parent, does not disturb the loop.
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            if (!installed_.contains(translator)) {
                QCoreApplication::removeTranslator(translator);
                delete translator;
            }
        }
        QLocale::setDefault(savedQtLocale_);
        format::setLocale(savedFormatLocale_);
        restore("LC_ALL", savedAll_);
        restore("LANGUAGE", savedLanguage_);
    }
    // A copy would put the process state back a second time, so there is none.
    CSystemLocale(const CSystemLocale&) = delete;
    CSystemLocale& operator=(const CSystemLocale&) = delete;

private:
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> savedAll_;
    std::optional<std::string> savedLanguage_;
    QLocale savedQtLocale_;
    std::string savedFormatLocale_;
    QSet<QTranslator*> installed_;
};

// On a C system the language chosen, and Automatico (whose texts fall back to Italian there), set Qt's
// locale and Qt's own texts at start: date pickers, spin boxes and standard buttons speak the
// interface's language, not the system's.
TEST(AppLanguage, OnACSystemQtSpeaksTheLanguageOfTheInterface)
{
    const struct {
        AppLanguage chosen;
        QLocale::Language language;
        const char* longDate;
        const char* cancel;
    } cases[] = {
        {AppLanguage::italian, QLocale::Italian, "5 marzo 2026", "Annulla"},
        {AppLanguage::english, QLocale::English, "March 5, 2026", "Cancel"},
        {AppLanguage::system, QLocale::Italian, "5 marzo 2026", "Annulla"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(applanguage::rawValue(c.chosen).toStdString());
        // Declared before the language scope, so it is destroyed after it. Both live inside the
        // loop, so each language starts again from the C locale.
        CSystemLocale system;
        test::LanguageScope texts(applanguage::textLanguageCode(c.chosen).c_str());
        applanguage::applyToQt(*QCoreApplication::instance());
        // A QLocale built without arguments takes the default of that moment, so it has to come
        // after applyToQt.
        const QLocale locale;
        EXPECT_EQ(locale.language(), c.language);
        // The long format can carry the weekday too, so the date is looked for inside the text and
        // not compared whole.
        EXPECT_TRUE(locale.toString(QDate(2026, 3, 5), QLocale::LongFormat).contains(QString::fromUtf8(c.longDate)))
            << locale.toString(QDate(2026, 3, 5), QLocale::LongFormat).toStdString();
        EXPECT_EQ(locale.toString(1234.5, 'f', 2), c.language == QLocale::Italian ? "1.234,50" : "1,234.50");
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
    }
}

} // namespace
