/*
 * Checks the text that the fmt functions build for amounts, percentages, file sizes, lists and
 * dates, in Italian and in English. The functions take no language argument: they read a locale
 * and a text language shared by the whole process, so a Language object has to be alive while they
 * are called. Table tests take each row through an Italian scope and then an English one,
 * comparing exact strings. Expected texts go through it() where a no-break space matters, because
 * it looks like a plain space in source.
 */
#include "app/ui/format/screen_format.h"
#include "core/core_texts.h"
#include "core/formatting.h"

#include <gtest/gtest.h>
#include <limits>

using namespace orvanta;
using namespace orvanta::ui;
using fmt::SignDisplay;

namespace {

const QString nbsp = QString(QChar(0x00A0));

// Every underscore is replaced, so "12_kB" becomes 12, a no-break space and kB. An expected text
// that needs a real underscore cannot be written this way.
QString it(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('_'), nbsp);
}

// The parse result is dereferenced unchecked, so the text must be a valid decimal. It is written
// with a point whatever locale is active.
Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}

// Runs the body with the formatting locale and the text language of one of the two application languages.
class Language {
public:
    // The initializers run before the body, so the saved values are the ones in force before this
    // object changed them.
    explicit Language(const char* locale, const char* language)
        : savedLocale_(format::currentLocale())
        , savedLanguage_(textLanguage())
    {
        format::setLocale(locale);
        setTextLanguage(language);
    }
    // Restoring in the destructor also covers a test that leaves early. Nested objects unwind in
    // reverse order, each putting back what it found.
    ~Language()
    {
        format::setLocale(savedLocale_);
        setTextLanguage(savedLanguage_);
    }

private:
    std::string savedLocale_;
    std::string savedLanguage_;
};

TEST(ScreenFormat, EuroWithEachSignMode)
{
    struct Case {
        const char* amount;
        SignDisplay sign;
        const char* italian; // "_" stands for the no-break space
        const char* english;
    };
    // The sign is chosen after rounding to cents: -0.004 becomes zero and loses its minus. Halves
    // go to the even cent, so 0.005 gives 0.00 while 0.015 gives 0.02. With SignDisplay::always
    // zero takes a plus, with exceptZero it takes none.
    const Case cases[] = {
        {"1234.5", SignDisplay::automatic, "1.234,50_€", "€1,234.50"},
        {"-1234.5", SignDisplay::automatic, "-1.234,50_€", "-€1,234.50"},
        {"0", SignDisplay::automatic, "0,00_€", "€0.00"},
        {"12.5", SignDisplay::always, "+12,50_€", "+€12.50"},
        {"-12.5", SignDisplay::always, "-12,50_€", "-€12.50"},
        {"0", SignDisplay::always, "+0,00_€", "+€0.00"},
        {"12.5", SignDisplay::exceptZero, "+12,50_€", "+€12.50"},
        {"0", SignDisplay::exceptZero, "0,00_€", "€0.00"},
        {"-0.004", SignDisplay::exceptZero, "0,00_€", "€0.00"},
        {"0.005", SignDisplay::always, "+0,00_€", "+€0.00"},
        {"0.015", SignDisplay::automatic, "0,02_€", "€0.02"},
        {"1234567.891", SignDisplay::automatic, "1.234.567,89_€", "€1,234,567.89"},
    };
    for (const Case& c : cases) {
        // All rows share the same two assertions, so the trace tells which amount failed.
        SCOPED_TRACE(c.amount);
        {
            Language language("it_IT", "it");
            EXPECT_EQ(fmt::euro(dec(c.amount), c.sign), it(c.italian));
        }
        {
            Language language("en_US", "en");
            EXPECT_EQ(fmt::euro(dec(c.amount), c.sign), QString::fromUtf8(c.english));
        }
    }
}

TEST(ScreenFormat, WholeEurosForAxes)
{
    struct Case {
        double amount;
        const char* italian; // "_" stands for the no-break space
        const char* english;
    };
    // Halves go to the even euro here too: 1234.5 gives 1234 and 2.5 gives 2. A value that rounds
    // to zero, such as -0.3, shows no minus.
    const Case cases[] = {
        {0, "0_€", "€0"},
        {-0.3, "0_€", "€0"},
        {1234.5, "1.234_€", "€1,234"},
        {2.5, "2_€", "€2"},
        {-12.6, "-13_€", "-€13"},
        {1e6, "1.000.000_€", "€1,000,000"},
    };
    for (const Case& c : cases) {
        {
            const Language language("it_IT", "it");
            EXPECT_EQ(fmt::wholeEuro(c.amount), it(c.italian)) << c.amount;
        }
        const Language language("en_US", "en");
        EXPECT_EQ(fmt::wholeEuro(c.amount), QString::fromUtf8(c.english)) << c.amount;
    }
    // Not a number gives an empty text. This runs outside both Language scopes, so it must hold in
    // whatever locale is current.
    EXPECT_EQ(fmt::wholeEuro(std::numeric_limits<double>::quiet_NaN()), QString());
}

TEST(ScreenFormat, PercentagesAndFieldTexts)
{
    Language language("it_IT", "it");
    EXPECT_EQ(fmt::percent(0.256), it("26%"));
    EXPECT_EQ(fmt::percent(0.1, SignDisplay::always), it("+10%"));
    EXPECT_EQ(fmt::percent(0, SignDisplay::always), it("+0%"));
    // -0.1% rounds to zero before the sign is picked, hence the plus.
    EXPECT_EQ(fmt::percent(-0.001, SignDisplay::always), it("+0%"));
    EXPECT_EQ(fmt::percent(-0.25, SignDisplay::always), it("-25%"));
    // The last argument is the number of fraction digits: 12.34% with one digit is 12,3%.
    EXPECT_EQ(fmt::percent(0.1234, SignDisplay::automatic, 1), it("12,3%"));

    // Field texts carry no thousands separator and no currency sign, and amounts keep two fraction
    // digits even when these are zeros.
    EXPECT_EQ(fmt::amountFieldText(dec("1234.5")), QStringLiteral("1234,50"));
    EXPECT_EQ(fmt::amountFieldText(dec("30")), QStringLiteral("30,00"));
    // Rates keep four fraction digits, so 1.08764 is cut to 1,0876 by rounding.
    EXPECT_EQ(fmt::rateFieldText(dec("1.08764")), QStringLiteral("1,0876"));
    // The Italian object is still alive; this one overrides it until the end of the test and is
    // destroyed first.
    Language english("en_US", "en");
    EXPECT_EQ(fmt::amountFieldText(dec("1234.5")), QStringLiteral("1234.50"));
}

TEST(ScreenFormat, PlainAmountTextKeepsOnlyTheFractionDigitsItNeeds)
{
    struct Case {
        const char* amount;
        const char* italian;
        const char* english;
    };
    // Rounding differs from fmt::euro: 0.005 becomes 0.01 here but 0.00 there. Trailing zeros are
    // dropped after rounding, so 19.999 turns into 20 and not 20,00.
    const Case cases[] = {
        {"250", "250", "250"},
        {"250.5", "250,5", "250.5"},
        {"250.50", "250,5", "250.5"},
        {"1234.56", "1234,56", "1234.56"},
        {"1234567.8", "1234567,8", "1234567.8"},
        {"-300", "-300", "-300"},
        {"0", "0", "0"},
        {"0.005", "0,01", "0.01"}, // cents, halves away from zero
        {"2.345", "2,35", "2.35"},
        {"-2.345", "-2,35", "-2.35"},
        {"19.999", "20", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        {
            Language italian("it_IT", "it");
            EXPECT_EQ(fmt::plainAmountText(dec(c.amount)), QString::fromUtf8(c.italian));
        }
        Language english("en_US", "en");
        EXPECT_EQ(fmt::plainAmountText(dec(c.amount)), QString::fromUtf8(c.english));
    }
}

TEST(ScreenFormat, FileSizes)
{
    struct Case {
        qint64 bytes;
        const char* italian;
        const char* english;
    };
    // Units step by 1000, not 1024. The unit is settled after rounding: 999499 stays at 999 kB,
    // while 999500 would round to 1000 kB and so becomes 1 MB. Kilobytes have no fraction digits,
    // megabytes up to one and gigabytes up to two, with trailing zeros dropped.
    const Case cases[] = {
        {0, "Zero byte", "Zero bytes"},
        {1, "1 byte", "1 byte"},
        {532, "532 byte", "532 bytes"},
        {999, "999 byte", "999 bytes"},
        {1000, "1_kB", "1_kB"},
        {12345, "12_kB", "12_kB"},
        {999499, "999_kB", "999_kB"},
        {999500, "1_MB", "1_MB"},
        {1234567, "1,2_MB", "1.2_MB"},
        {25000000, "25_MB", "25_MB"},
        {3456789012, "3,46_GB", "3.46_GB"},
        {-1500, "-2_kB", "-2_kB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        {
            Language language("it_IT", "it");
            EXPECT_EQ(fmt::fileSize(c.bytes), it(c.italian));
        }
        {
            Language language("en_US", "en");
            // The English texts need it() as well, since their units also follow a no-break space.
            EXPECT_EQ(fmt::fileSize(c.bytes), it(c.english));
        }
    }
}

TEST(ScreenFormat, ListJoins)
{
    const QStringList three {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    {
        Language language("it_IT", "it");
        EXPECT_EQ(fmt::listJoin(three), QStringLiteral("a, b e c"));
        // An item with its own comma passes through unchanged, and two items get only the
        // conjunction.
        EXPECT_EQ(fmt::listJoin({QStringLiteral("Svago (+3,00 €)"), QStringLiteral("Casa")}),
            QStringLiteral("Svago (+3,00 €) e Casa"));
        EXPECT_EQ(fmt::listJoin({QStringLiteral("solo")}), QStringLiteral("solo"));
        EXPECT_EQ(fmt::listJoin({}), QString());
    }
    Language language("en_US", "en");
    // English puts a comma before the conjunction from three items on; Italian does not.
    EXPECT_EQ(fmt::listJoin(three), QStringLiteral("a, b, and c"));
}

TEST(ScreenFormat, CompactAxisAmounts)
{
    struct Case {
        double value;
        const char* italian;
        const char* english;
    };
    // Italian writes thousands in full and shortens from a million; English shortens from a
    // thousand. In Italian a four-digit number has no separator (1500) but a five-digit one does
    // (12.000). The euro sign follows the number in both languages, unlike in fmt::euro.
    const Case cases[] = {
        {0, "0 €", "0 €"},
        {950, "950 €", "950 €"},
        {1500, "1500 €", "1.5K €"},
        {12000, "12.000 €", "12K €"},
        {-2500, "-2500 €", "-2.5K €"},
        {1500000, "1,5_Mln €", "1.5M €"},
        {2500000000.0, "2,5_Mrd €", "2.5B €"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        {
            Language language("it_IT", "it");
            EXPECT_EQ(fmt::compactEuroAxisLabel(c.value), it(c.italian));
        }
        {
            Language language("en_US", "en");
            EXPECT_EQ(fmt::compactEuroAxisLabel(c.value), QString::fromUtf8(c.english));
        }
    }
    // Values that are not finite have no label, so an axis gets an empty text.
    EXPECT_TRUE(fmt::compactEuroAxisLabel(std::numeric_limits<double>::quiet_NaN()).isEmpty());
    EXPECT_TRUE(fmt::compactEuroAxisLabel(std::numeric_limits<double>::infinity()).isEmpty());
}

TEST(ScreenFormat, Dates)
{
    const Calendar rome = *Calendar::named("Europe/Rome");
    // 14 March 2026 at 00:30 in Rome is still 13 March in UTC: the calendar's zone decides the day.
    const Instant t = rome.date(2026, 3, 14, 0, 30);
    {
        Language language("it_IT", "it");
        EXPECT_EQ(fmt::dayMonth(t, rome), QStringLiteral("14 mar"));
        EXPECT_EQ(fmt::abbreviatedDate(t, rome), QStringLiteral("14 mar 2026"));
        EXPECT_EQ(fmt::longDate(t, rome), QStringLiteral("14 marzo 2026"));
        EXPECT_EQ(fmt::abbreviatedMonth(t, rome), QStringLiteral("mar"));
        EXPECT_EQ(fmt::abbreviatedMonthYear(t, rome), QStringLiteral("mar 2026"));
        EXPECT_EQ(fmt::monthYear(t, rome), QStringLiteral("marzo 2026"));
        EXPECT_EQ(fmt::dayMonth(t, Calendar::utc()), QStringLiteral("13 mar"));
    }
    // The Italian scope has closed by now. English puts the month before the day and capitalises
    // it.
    Language language("en_US", "en");
    EXPECT_EQ(fmt::dayMonth(t, rome), QStringLiteral("Mar 14"));
    EXPECT_EQ(fmt::monthYear(t, rome), QStringLiteral("March 2026"));
}

TEST(ScreenFormat, WeekdayAndDayWithFullMonth)
{
    const Calendar rome = *Calendar::named("Europe/Rome");
    // 16 March 2026 is a Monday; at 00:30 in Rome it is still Sunday 15 March in UTC.
    const Instant t = rome.date(2026, 3, 16, 0, 30);
    {
        Language language("it_IT", "it");
        EXPECT_EQ(fmt::weekdayName(t, rome), QString::fromUtf8("lunedì"));
        EXPECT_EQ(fmt::dayFullMonth(t, rome), QStringLiteral("16 marzo"));
        // The same instant read through the UTC calendar falls on Sunday, so the weekday follows
        // the calendar passed in and not the machine's zone.
        EXPECT_EQ(fmt::weekdayName(t, Calendar::utc()), QStringLiteral("domenica"));
    }
    Language language("en_US", "en");
    EXPECT_EQ(fmt::weekdayName(t, rome), QStringLiteral("Monday"));
    EXPECT_EQ(fmt::dayFullMonth(t, rome), QStringLiteral("March 16"));
}

} // namespace
