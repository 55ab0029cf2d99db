#include "app/model/app_language.h"
#include "tests/app/support/app_test_support.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {

struct StoredCase {
    const char* name;
    std::optional<QString> json; // none: the key is absent
    AppLanguage expected;
};

class AppLanguageTest : public ::testing::TestWithParam<StoredCase> {
public:
    test::TemporarySettings settings;
};

TEST_P(AppLanguageTest, TheFirstEntryOfAListOfTextsDecides)
{
    const StoredCase& c = GetParam();
    if (c.json)
        settings.store().setValue(applanguage::settingsKey, *c.json);
    EXPECT_EQ(applanguage::current(settings.store()), c.expected);
}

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
    EXPECT_EQ(applanguage::fromRawValue(QStringLiteral("EN")), std::nullopt);
    EXPECT_EQ(applanguage::textLanguageCode(AppLanguage::system), "");
    EXPECT_EQ(applanguage::textLanguageCode(AppLanguage::english), "en");
}

} // namespace
