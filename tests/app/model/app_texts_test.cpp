#include "app/model/app_texts.h"
#include "tests/support/language_scope.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {

using test::LanguageScope;

TEST(AppTexts, ItalianKeysWithEnglishValuesAndSubstitution)
{
    {
        LanguageScope italian("it");
        EXPECT_EQ(appText("Automatico"), QStringLiteral("Automatico"));
        EXPECT_EQ(appText("%lld byte", {532LL}), QStringLiteral("532 byte"));
        EXPECT_EQ(appText("Testo senza traduzione «%@»", {textArg(QStringLiteral("è"))}),
            QStringLiteral("Testo senza traduzione «è»"));
    }
    LanguageScope english("en");
    EXPECT_EQ(appText("Automatico"), QStringLiteral("Automatic"));
    EXPECT_EQ(appText("%lld byte", {532LL}), QStringLiteral("532 bytes"));
    // A key without an English value falls back to the Italian text.
    EXPECT_EQ(appText("Testo senza traduzione"), QStringLiteral("Testo senza traduzione"));
}

TEST(AppTexts, QtDialogTextsComeInTheApplicationsLanguage)
{
    LanguageScope italian("it");
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
}

} // namespace
