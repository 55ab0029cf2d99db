/*
 * Builds month reports from a ledger and checks them in two ways, as printed text and as exact
 * figures. A hand-made ledger goes through monthReports and writeMonthReports under two zones and
 * the whole strings are compared; an empty ledger must give an empty string. The last test skips
 * the text and takes a generated book, comparing each reported month with periodTotals and
 * categoryTotals over the same interval, so month limits and amounts must both agree.
 */
#include "bench/support/book_generator.h"
#include "bench/support/month_report.h"
#include "core/period_reports.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

std::string reportText(const Ledger& ledger, const Calendar& calendar)
{
    std::ostringstream out;
    writeMonthReports(out, monthReports(ledger, calendar), calendar);
    return out.str();
}

} // namespace

// Months follow the zone (00:30 on the 1st in Rome is still the previous month in UTC) and start at
// midnight included; empty months in between are printed, transfers are left out, categories come
// by id, amounts at cents.
TEST(MonthReport, LayoutAndMonthsInTheZone)
{
    const Calendar rome = zone("Europe/Rome");
    Ledger ledger;
    // Together with the 1.5 of 28 April this makes 3.505, expected in print as 3.51: the half cent
    // goes up, not to the even cent 3.50.
    ledger.transactions.push_back(expense("2.005", at(rome, 2026, 4, 3), "spesa"));
    ledger.transactions.push_back(expense("10", at(rome, 2026, 1, 31, 23, 30), "spesa"));
    ledger.transactions.push_back(expense("4", at(rome, 2026, 1, 10), "abbonamenti"));
    ledger.transactions.push_back(income("100", at(rome, 2026, 1, 15)));
    ledger.transactions.push_back(transfer("50", at(rome, 2026, 1, 20), "principale", "risparmi"));
    // Rome is one hour ahead of UTC in winter, so this is 23:30 on 31 January in UTC. There the
    // 5.50 lifts January from 14.00 to 19.50 and leaves February at zero.
    ledger.transactions.push_back(expense("5.5", at(rome, 2026, 2, 1, 0, 30), "ristoranti"));
    // In April Rome is two hours ahead, so this midnight is 22:00 on 31 March in UTC: the same
    // income opens April in one layout and falls in March in the other.
    ledger.transactions.push_back(income("7", at(rome, 2026, 4, 1, 0, 0)));
    ledger.transactions.push_back(expense("1.5", at(rome, 2026, 4, 28), "spesa"));

    const std::map<std::string, std::string> expected {
        {"Europe/Rome",
            "2026-01 income 100.00 expenses 14.00\n"
            "  abbonamenti 4.00\n"
            "  spesa 10.00\n"
            "2026-02 income 0.00 expenses 5.50\n"
            "  ristoranti 5.50\n"
            "2026-03 income 0.00 expenses 0.00\n"
            "2026-04 income 7.00 expenses 3.51\n"
            "  spesa 3.51\n"},
        {"UTC",
            "2026-01 income 100.00 expenses 19.50\n"
            "  abbonamenti 4.00\n"
            "  ristoranti 5.50\n"
            "  spesa 10.00\n"
            "2026-02 income 0.00 expenses 0.00\n"
            "2026-03 income 7.00 expenses 0.00\n"
            "2026-04 income 0.00 expenses 3.51\n"
            "  spesa 3.51\n"},
    };
    for (const auto& [name, text] : expected) {
        EXPECT_EQ(reportText(ledger, zone(name)), text) << name;
    }
}

TEST(MonthReport, EmptyBookPrintsNothing)
{
    EXPECT_EQ(reportText(Ledger(), zone("UTC")), "");
}

// Every month agrees exactly with the engines' own month figures, and the months cover the book.
TEST(MonthReport, AgreesWithThePeriodReports)
{
    BookShape shape;
    shape.movements = 3000;
    shape.years = 2;
    const Ledger ledger(generateBook(shape));
    for (const char* name : testZones) {
        const Calendar calendar = zone(name);
        const auto reports = monthReports(ledger, calendar);
        // Stops this test on a short list, because front() and back() below need at least one
        // report.
        ASSERT_GE(reports.size(), 24u) << name;
        Decimal income, expenses;
        for (std::size_t m = 0; m < reports.size(); ++m) {
            const DateInterval month = calendar.monthInterval(reports[m].month);
            ASSERT_EQ(month.start, reports[m].month) << name;
            if (m > 0) {
                EXPECT_EQ(calendar.monthInterval(reports[m - 1].month).end, month.start) << name;
            }
            const PeriodTotals totals = periodTotals(ledger, month);
            EXPECT_EQ(reports[m].income, totals.income) << name << " month " << m;
            EXPECT_EQ(reports[m].expenses, totals.expenses) << name << " month " << m;
            income += reports[m].income;
            expenses += reports[m].expenses;
            // Looking up an id the report lacks yields a default Decimal, so a missing category
            // shows up as an unequal total.
            std::map<std::string, Decimal> byCategory(reports[m].categories.begin(), reports[m].categories.end());
            for (const CategoryTotal& total : categoryTotals(ledger, month)) {
                EXPECT_EQ(byCategory[total.id()], total.total) << name << " " << total.id();
            }
        }
        // From the start of the first month to the end of the last. The monthly sums match this
        // single figure when no movement is lost or counted twice where two months meet.
        const PeriodTotals whole = periodTotals(
            ledger, DateInterval {reports.front().month, calendar.monthInterval(reports.back().month).end});
        EXPECT_EQ(income, whole.income) << name;
        EXPECT_EQ(expenses, whole.expenses) << name;
    }
}
