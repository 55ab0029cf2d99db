/*
 * Checks the unemployment periods kept in a Ledger: which days they cover, how saving tidies,
 * sorts or refuses them, and how salaries are looked up. The tests run once for each zone in
 * testZones, with a calendar built for that zone. Saving either changes the ledger or throws an
 * EmploymentError, and a helper in the fixture checks that a refused save leaves the ledger as it
 * was.
 */
#include "core/unemployment_period.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;

// GoogleTest makes a new fixture for each test and zone, so the ledger starts empty every time and
// no test sees another's periods.
class Unemployment : public ::testing::TestWithParam<const char*> {
protected:
    Calendar calendar = zone(GetParam());
    Ledger ledger;
    // Noon is the default because saving moves starts and ends to noon of their day: a period
    // built with the defaults is stored with the same instants.
    Instant on(int y, int m, int d, int h = 12, int mi = 0) const { return at(calendar, y, m, d, h, mi); }
    // Each call draws a new id, so saving two results adds two periods. To replace a stored one, a
    // test keeps the object and saves it again.
    UnemploymentPeriod period(Instant start, std::optional<Instant> end, std::string note = "") const
    {
        return UnemploymentPeriod {Uuid::random(), start, end, std::move(note)};
    }
    // Gives the code of a refused save, after comparing the ledger with a copy taken before. If
    // the save goes through, the failure is recorded and the returned code means nothing.
    EmploymentError::Code saveFails(const UnemploymentPeriod& p)
    {
        const Ledger before = ledger;
        try {
            saveUnemploymentPeriod(ledger, p, calendar);
        } catch (const EmploymentError& e) {
            EXPECT_EQ(ledger, before);
            return e.code();
        }
        ADD_FAILURE() << "saved";
        return EmploymentError::Code::overlapping;
    }
};

INSTANTIATE_TEST_SUITE_P(Zones, Unemployment, ::testing::ValuesIn(testZones));

TEST_P(Unemployment, ContainsByCalendarDay)
{
    // The end lies twelve hours before the start, yet the period covers all of 3 March: only the
    // calendar days count.
    const auto oneDay = period(on(2025, 3, 3, 18), on(2025, 3, 3, 6));
    struct Case {
        Instant date;
        bool inside;
    };
    for (const Case& c : std::vector<Case> {
             {on(2025, 3, 3, 0, 0), true},
             {on(2025, 3, 3, 23, 59), true},
             {on(2025, 3, 2, 23, 59), false},
             {on(2025, 3, 4, 0, 0), false},
         }) {
        EXPECT_EQ(oneDay.contains(c.date, calendar), c.inside);
    }
    const auto open = period(on(2025, 3, 10), std::nullopt);
    EXPECT_TRUE(open.contains(on(2025, 3, 10, 0, 0), calendar));
    EXPECT_TRUE(open.contains(on(2090, 1, 1), calendar));
    EXPECT_FALSE(open.contains(on(2025, 3, 9, 23, 59), calendar));
    // Across the spring clock change in Rome: still day by day.
    const auto spring = period(on(2025, 3, 30), on(2025, 3, 30));
    EXPECT_TRUE(spring.contains(on(2025, 3, 30, 23, 30), calendar));
    // In Rome 30 March 2025 has 23 hours. Adding 24 hours to its midnight would reach 01:00 on the
    // 31st and wrongly take in this instant.
    EXPECT_FALSE(spring.contains(on(2025, 3, 31, 0, 30), calendar));
}

TEST_P(Unemployment, OverlapsMonthIntervals)
{
    // The last day counts in full, so the period reaches the very instant at which April's
    // interval begins. Sharing that boundary is not an overlap.
    const auto march = period(on(2025, 3, 1), on(2025, 3, 31));
    EXPECT_FALSE(march.overlaps(calendar.monthInterval(on(2025, 4, 10)), calendar)); // touches only
    EXPECT_TRUE(march.overlaps(calendar.monthInterval(on(2025, 3, 10)), calendar));
    EXPECT_FALSE(march.overlaps(calendar.monthInterval(on(2025, 2, 10)), calendar));
    const auto open = period(on(2025, 3, 31), std::nullopt);
    // A period without an end reaches every later month, but none before its start.
    EXPECT_TRUE(open.overlaps(calendar.monthInterval(on(2040, 1, 10)), calendar));
    EXPECT_FALSE(open.overlaps(calendar.monthInterval(on(2025, 2, 10)), calendar));
}

TEST_P(Unemployment, SaveNormalisesAndSorts)
{
    // Start and end move to noon of their own days, from 23:30 and 00:10, and the note loses its
    // outer spaces and line break.
    auto march = period(on(2025, 3, 5, 23, 30), on(2025, 3, 20, 0, 10), "  licenziamento \n");
    saveUnemploymentPeriod(ledger, march, calendar);
    saveUnemploymentPeriod(ledger, period(on(2025, 1, 5), on(2025, 1, 20)), calendar);
    saveUnemploymentPeriod(ledger, period(on(2025, 2, 5), on(2025, 2, 20)), calendar);
    // Saved as March, January, February, but kept with the latest start first, so the months read
    // 3, 2, 1.
    ASSERT_EQ(ledger.unemploymentPeriods.size(), 3u);
    EXPECT_EQ(calendar.components(ledger.unemploymentPeriods[0].start).month, 3);
    EXPECT_EQ(calendar.components(ledger.unemploymentPeriods[1].start).month, 2);
    EXPECT_EQ(calendar.components(ledger.unemploymentPeriods[2].start).month, 1);
    const auto& stored = ledger.unemploymentPeriods[0];
    EXPECT_EQ(stored.start, on(2025, 3, 5));
    EXPECT_EQ(stored.end, on(2025, 3, 20));
    EXPECT_EQ(stored.note, "licenziamento");

    // Same id: replaced in place, even with days that the old version covered.
    march.end = on(2025, 3, 25);
    saveUnemploymentPeriod(ledger, march, calendar);
    EXPECT_EQ(ledger.unemploymentPeriods.size(), 3u);
    EXPECT_EQ(ledger.unemploymentPeriods[0].end, on(2025, 3, 25));

    deleteUnemploymentPeriod(ledger, march.id);
    EXPECT_EQ(ledger.unemploymentPeriods.size(), 2u);
    const Ledger before = ledger;
    // Deleting an id that is not in the ledger changes nothing and does not throw.
    deleteUnemploymentPeriod(ledger, Uuid::random());
    EXPECT_EQ(ledger, before);
}

TEST_P(Unemployment, SaveRulesInOrder)
{
    saveUnemploymentPeriod(ledger, period(on(2025, 1, 1), on(2025, 1, 31)), calendar);
    // Back to back is fine; sharing a day is not.
    saveUnemploymentPeriod(ledger, period(on(2025, 2, 1), on(2025, 2, 10)), calendar);
    // The end day belongs to the first period, so a one-day period on 31 January clashes with it,
    // while the one from 1 February did not.
    EXPECT_EQ(saveFails(period(on(2025, 1, 31), on(2025, 1, 31))), EmploymentError::Code::overlapping);
    EXPECT_EQ(saveFails(period(on(2025, 3, 2), on(2025, 3, 1))), EmploymentError::Code::endBeforeStart);
    // Same day, end earlier in the day: both go to noon, a one-day period.
    saveUnemploymentPeriod(ledger, period(on(2025, 3, 5, 18), on(2025, 3, 5, 8)), calendar);

    const auto open = period(on(2025, 6, 1), std::nullopt);
    saveUnemploymentPeriod(ledger, open, calendar);
    // The open period has the latest start, which puts it at index 0.
    EXPECT_EQ(openUnemploymentPeriod(ledger), ledger.unemploymentPeriods[0]);
    // A second open period: the open test comes before the overlap test.
    EXPECT_EQ(saveFails(period(on(2025, 7, 1), std::nullopt)), EmploymentError::Code::alreadyUnemployed);
    // An open period that starts before a closed one overlaps it.
    ledger.unemploymentPeriods.erase(ledger.unemploymentPeriods.begin());
    // The open June period had to be erased first, or this save would be refused as
    // alreadyUnemployed before any overlap was looked at.
    EXPECT_EQ(saveFails(period(on(2025, 1, 20), std::nullopt)), EmploymentError::Code::overlapping);
    // Closing the open period with the same id is accepted.
    saveUnemploymentPeriod(ledger, open, calendar);
    // The copy keeps the id, so saving it replaces the open period instead of clashing with it.
    auto closed = open;
    closed.end = on(2025, 6, 30);
    saveUnemploymentPeriod(ledger, closed, calendar);
    EXPECT_EQ(openUnemploymentPeriod(ledger), std::nullopt);

    // The stored end is noon on 30 June, yet the day counts until midnight.
    EXPECT_TRUE(isUnemployed(ledger, on(2025, 6, 30, 23, 59), calendar));
    EXPECT_FALSE(isUnemployed(ledger, on(2025, 7, 1, 0, 0), calendar));
}

TEST_P(Unemployment, ErrorTexts)
{
    // The strings are compared by content; EXPECT_EQ on two const char pointers would compare
    // addresses.
    EXPECT_STREQ(EmploymentError(EmploymentError::Code::alreadyUnemployed).what(),
        "C'è già un periodo di disoccupazione in corso.");
    EXPECT_STREQ(EmploymentError(EmploymentError::Code::endBeforeStart).what(),
        "La fine del periodo deve venire dopo l'inizio.");
    EXPECT_STREQ(EmploymentError(EmploymentError::Code::overlapping).what(),
        "Il periodo si sovrappone a un altro periodo di disoccupazione.");
}

TEST_P(Unemployment, SalaryLookups)
{
    const DateInterval march = calendar.monthInterval(on(2025, 3, 10));
    // Category alone is not enough: this is an expense, so neither lookup may find it.
    ledger.transactions.push_back(expense("100", on(2025, 3, 10), "stipendio")); // not a salary
    EXPECT_FALSE(hasSalary(ledger, on(2025, 3, 1), calendar));
    EXPECT_EQ(lastSalary(ledger), std::nullopt);

    // A month's end is exclusive: one second before it is still March, the end itself is already
    // April.
    const Transaction late = income("1500", march.end - std::chrono::seconds(1), "stipendio");
    const Transaction next = income("1600", march.end, "stipendio");
    ledger.transactions.push_back(late);
    // The date only picks the month, so asking on 1 March finds a salary paid in the last second
    // of the 31st.
    EXPECT_TRUE(hasSalary(ledger, on(2025, 3, 1), calendar));
    EXPECT_FALSE(hasSalary(ledger, on(2025, 4, 1), calendar));
    ledger.transactions.push_back(next);
    EXPECT_TRUE(hasSalary(ledger, on(2025, 4, 30), calendar));

    const Transaction first = income("10", on(2025, 5, 27), "stipendio");
    const Transaction second = income("20", on(2025, 5, 27), "stipendio");
    ledger.transactions.push_back(first);
    ledger.transactions.push_back(second);
    ledger.transactions.push_back(income("30", on(2025, 6, 1), "altre-entrate"));
    // Both salaries of 27 May share the latest instant, and the tie goes to the one that comes
    // first in the ledger. The income of 1 June is later but has another category.
    EXPECT_EQ(lastSalary(ledger)->id, first.id);
}

} // namespace
} // namespace orvanta
