/*
 * Checks the exact text produced for money, percentages, dates and numbers, down to the kind of
 * space used. Most calls name their locale, so their results do not depend on the environment. The
 * default locale has a test of its own, which changes the text language, the environment and the
 * explicit setting in turn. These are shared by the whole process, so the fixture resets them
 * after each test.
 */
#include "core/core_texts.h"
#include "core/formatting.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace orvanta;

namespace {

// The text must be a valid number, since the parse result is dereferenced unchecked.
Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}

// Clears the explicit locale and the text language after each test, and sets the environment to
// fixed values rather than to what it held before. A test that changes any of these needs no
// clean-up of its own.
class Formatting : public testing::Test {
protected:
    void TearDown() override
    {
        format::setLocale("");
        setTextLanguage("");
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("LANGUAGE", "it", 1);
    }
};

TEST_F(Formatting, EuroInItalianAndEnglish)
{
    struct Case {
        const char* amount;
        const char* italian;
        const char* english;
    };
    // Italian puts a no-break space (U+00A0) before the sign, so an ordinary space in an expected
    // text would not match.
    const std::vector<Case> cases = {
        {"1234.5", "1.234,50\u00A0€", "€1,234.50"},
        {"-1234.5", "-1.234,50\u00A0€", "-€1,234.50"},
        {"0", "0,00\u00A0€", "€0.00"},
        {"7", "7,00\u00A0€", "€7.00"},
        {"1234567.891", "1.234.567,89\u00A0€", "€1,234,567.89"},
        // Half to even on the exact decimal: a double would see 0.015 as 0.01499…
        {"0.015", "0,02\u00A0€", "€0.02"},
        {"0.025", "0,02\u00A0€", "€0.02"},
        {"2.675", "2,68\u00A0€", "€2.68"},
        // 38 digits stay exact: no trip through a double.
        {"12345678901234567890123456789012345.67", "12.345.678.901.234.567.890.123.456.789.012.345,67\u00A0€",
            "€12,345,678,901,234,567,890,123,456,789,012,345.67"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(format::euro(dec(c.amount), "it_IT"), c.italian);
        EXPECT_EQ(format::euro(dec(c.amount), "en_US"), c.english);
    }
    // Coefficient and exponent reach ICU exactly, whatever the exponent's sign.
    EXPECT_EQ(format::euro(Decimal::fromParts(12, 2), "it_IT"), "1.200,00\u00A0€");
    // The amount rounds to zero but keeps its minus sign.
    EXPECT_EQ(format::euro(Decimal::fromParts(-5, -30), "en_US"), "-€0.00");
    // 123456 with exponent -7 is 0.0123456, and the limit of seven decimals just holds it.
    EXPECT_EQ(format::number(Decimal::fromParts(123456, -7), 0, 7, "en_US"), "0.0123456");
}

TEST_F(Formatting, OtherCurrenciesTakeTheirCodeAndDigits)
{
    struct Case {
        const char* amount;
        const char* code;
        const char* italian;
        const char* english;
    };
    // The number of decimals follows the currency: the yen has none, so 1234 gets no ",00". A code
    // that is not accepted falls back to two decimals and an ordinary space, which stays at the
    // end when the code is empty.
    const std::vector<Case> cases = {
        {"50", "USD", "50,00\u00A0USD", "$50.00"},
        {"-3.5", "GBP", "-3,50\u00A0£", "-£3.50"},
        {"1234", "JPY", "1.234\u00A0JPY", "¥1,234"},
        // Not a code ICU takes: the number and the text as given.
        {"5", "U$D", "5,00 U$D", "5.00 U$D"},
        {"5", "", "5,00 ", "5.00 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(format::currency(dec(c.amount), c.code, "it_IT"), c.italian);
        EXPECT_EQ(format::currency(dec(c.amount), c.code, "en_US"), c.english);
    }
}

TEST_F(Formatting, Percent)
{
    // The value is a fraction and the next argument the number of decimals: 0.256 is 25.6%, shown
    // as 26% with none.
    EXPECT_EQ(format::percent(0.256, 0, "it_IT"), "26%");
    EXPECT_EQ(format::percent(0.6, 0, "en_US"), "60%");
    EXPECT_EQ(format::percent(1.5, 0, "it_IT"), "150%");
    EXPECT_EQ(format::percent(-0.6, 0, "it_IT"), "-60%");
    EXPECT_EQ(format::percent(0.125, 0, "en_US"), "12%"); // half to even
    EXPECT_EQ(format::percent(0.12345, 1, "it_IT"), "12,3%");
    EXPECT_EQ(format::percent(0.12345, 1, "en_US"), "12.3%");
    EXPECT_EQ(format::percent(0.5, 0, "fr_FR"), "50\u00A0%");
}

TEST_F(Formatting, DatesInTheCalendarsZone)
{
    const auto rome = *Calendar::named("Europe/Rome");
    const auto tokyo = *Calendar::named("Asia/Tokyo");
    // 14 March 2026, 23:30 UTC: still the 14th in UTC, the 15th in Rome and Tokyo.
    const Instant lateEvening = Instant {std::chrono::sys_days {std::chrono::year {2026} / 3 / 14}}
        + std::chrono::hours(23) + std::chrono::minutes(30);
    // 23:30 UTC is 00:30 in Rome, an hour ahead in mid-March, and 08:30 in Tokyo, nine hours
    // ahead.
    EXPECT_EQ(format::dateAbbreviated(lateEvening, Calendar::utc(), "it_IT"), "14 mar 2026");
    EXPECT_EQ(format::dateAbbreviated(lateEvening, rome, "it_IT"), "15 mar 2026");
    EXPECT_EQ(format::dateAbbreviated(lateEvening, rome, "en_US"), "Mar 15, 2026");
    EXPECT_EQ(format::dateLong(lateEvening, rome, "it_IT"), "15 marzo 2026");
    EXPECT_EQ(format::dateLong(lateEvening, tokyo, "en_US"), "March 15, 2026");
    EXPECT_EQ(format::dateLong(lateEvening, Calendar::utc(), "en_US"), "March 14, 2026");
    // A skeleton names the fields wanted, and the locale decides their order and form.
    EXPECT_EQ(format::dateWithSkeleton(lateEvening, rome, "MMMMy", "it_IT"), "marzo 2026");
    EXPECT_EQ(format::dateWithSkeleton(lateEvening, rome, "MMMMy", "en_US"), "March 2026");
    EXPECT_EQ(format::dateWithSkeleton(lateEvening, rome, "dMMM", "it_IT"), "15 mar");
}

TEST_F(Formatting, NumbersAndSeparators)
{
    // The two numbers are the fewest and the most decimals: 2 and 2 pad 1234.5 to "50", while 0
    // and 3 add no zeros.
    EXPECT_EQ(format::number(dec("1234.5"), 2, 2, "it_IT"), "1.234,50");
    EXPECT_EQ(format::number(dec("1234.5"), 0, 3, "en_US"), "1,234.5");
    // The plain form drops the thousands separator but keeps the locale's decimal one.
    EXPECT_EQ(format::plainNumber(dec("1234.5"), 2, 2, "it_IT"), "1234,50");
    EXPECT_EQ(format::plainNumber(dec("1234.5"), 2, 2, "en_US"), "1234.50");
    EXPECT_EQ(format::plainNumber(dec("0.125"), 2, 2, "en_US"), "0.12"); // half to even
    EXPECT_EQ(format::plainNumber(dec("-3"), 0, 2, "it_IT"), "-3");
    EXPECT_EQ(format::decimalSeparator("it_IT"), ",");
    EXPECT_EQ(format::decimalSeparator("en_US"), ".");
    EXPECT_EQ(format::decimalSeparator("de_DE"), ",");
}

TEST_F(Formatting, DefaultLocaleFollowsTheTextLanguageThenTheEnvironment)
{
    // A bare language is completed with a region: "it" gives it_IT and "en" gives en_US.
    setTextLanguage("it");
    EXPECT_EQ(format::currentLocale(), "it_IT");
    EXPECT_EQ(format::euro(dec("1.5")), "1,50\u00A0€");
    setTextLanguage("en");
    EXPECT_EQ(format::currentLocale(), "en_US");
    EXPECT_EQ(format::euro(dec("1.5")), "€1.50");

    // The text language goes before the environment, so it has to be cleared for LC_ALL to count.
    // The encoding after the dot is not part of the locale's name.
    setTextLanguage("");
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(format::currentLocale(), "en_GB");
    setenv("LC_ALL", "C.UTF-8", 1); // no locale named: the language the texts came in (Italian here)
    EXPECT_EQ(format::currentLocale(), "it_IT");

    // An explicit locale replaces the Italian one that the environment led to just above.
    format::setLocale("de_DE");
    EXPECT_EQ(format::currentLocale(), "de_DE");
    EXPECT_EQ(format::euro(dec("1234.5")), "1.234,50\u00A0€");
}

TEST_F(Formatting, FormattersServeSeveralThreads)
{
    const auto rome = *Calendar::named("Europe/Rome");
    const Instant t {std::chrono::sys_days {std::chrono::year {2026} / 3 / 14}};
    std::vector<std::thread> threads;
    // Each thread counts in its own slot, so the counters need no lock.
    std::vector<int> failures(4, 0);
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&, i] {
            for (int n = 0; n < 200; ++n) {
                if (format::euro(dec("1234.5"), "it_IT") != "1.234,50\u00A0€")
                    ++failures[static_cast<std::size_t>(i)];
                if (format::dateAbbreviated(t, rome, "en_US") != "Mar 14, 2026")
                    ++failures[static_cast<std::size_t>(i)];
            }
        });
    }
    // The counts may be read only after every thread has been joined.
    for (auto& thread : threads)
        thread.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}

} // namespace
