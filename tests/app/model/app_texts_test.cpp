/*
 * Checks the lookup of the application's texts in Italian and English: plain and counted keys,
 * substitution, contexts and a text of Qt's own. The Italian text is itself the key, so a text
 * without a translation still reads as Italian. A LanguageScope sets the language for the block it
 * lives in, so it has to be built before the lookups it is meant for.
 */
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
        EXPECT_EQ(appTextN("%lld byte", "%lld byte", 532), QStringLiteral("532 byte"));
        EXPECT_EQ(appText("Testo senza traduzione «%@»", {textArg(QStringLiteral("è"))}),
            QStringLiteral("Testo senza traduzione «è»"));
    }
    LanguageScope english("en");
    EXPECT_EQ(appText("Automatico"), QStringLiteral("Automatic"));
    // Both forms are the same in Italian, but English tells them apart, so 532 gives "bytes".
    EXPECT_EQ(appTextN("%lld byte", "%lld byte", 532), QStringLiteral("532 bytes"));
    // A key without an English value falls back to the Italian text.
    EXPECT_EQ(appText("Testo senza traduzione"), QStringLiteral("Testo senza traduzione"));
}

// One Italian text standing for two things reads as each of them in English.
TEST(AppTexts, ContextsTellApartOneItalianTextForTwoThings)
{
    struct Case {
        const char* context;
        const char* key;
        const char* inContext;
        const char* plain;
    };
    const Case cases[] = {
        {"nome di persona", "Nome", "First name", "Name"},
        {"budget di una categoria", "Budget", "Budget", "Budgets"},
        {"data di una valutazione", "Al", "As of", "To"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        {
            // The inner block ends the English scope before the Italian one begins.
            LanguageScope english("en");
            EXPECT_EQ(appTextInContext(c.context, c.key), QString::fromUtf8(c.inContext));
            EXPECT_EQ(appText(c.key), QString::fromUtf8(c.plain));
        }
        LanguageScope italian("it");
        EXPECT_EQ(appTextInContext(c.context, c.key), QString::fromUtf8(c.key));
    }
}

TEST(AppTexts, QtDialogTextsComeInTheApplicationsLanguage)
{
    LanguageScope italian("it");
    // Asserted because translate returns the source text, "Cancel", when no translator knows it.
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
}

} // namespace
