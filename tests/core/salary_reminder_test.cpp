#include "core/salary_reminder.h"
#include "core/unemployment_period.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;

class Reminder : public ::testing::TestWithParam<const char*> {
protected:
    Calendar calendar = zone(GetParam());
    Ledger ledger;
    SalaryReminder reminder {true, 27, 9};
    Instant on(int y, int m, int d, int h = 12, int mi = 0, int s = 0) const { return at(calendar, y, m, d, h, mi, s); }
    void salaryOn(Instant date) { ledger.addTransaction(income("1850", date, "stipendio")); }
    void outOfWork(Instant start, std::optional<Instant> end)
    {
        saveUnemploymentPeriod(ledger, UnemploymentPeriod {Uuid::random(), start, end, ""}, calendar);
    }
    std::optional<Instant> next(Instant now) const { return nextSalaryReminderDate(ledger, reminder, now, calendar); }
    bool due(Instant now) const { return isSalaryReminderDue(ledger, reminder, now, calendar); }
};

INSTANTIATE_TEST_SUITE_P(Zones, Reminder, ::testing::ValuesIn(testZones));

TEST_P(Reminder, NextDate)
{
    EXPECT_EQ(next(on(2026, 3, 10)), on(2026, 3, 27, 9));
    EXPECT_EQ(next(on(2026, 3, 27, 10)), on(2026, 4, 27, 9)); // this month's is past
    EXPECT_EQ(next(on(2026, 3, 27, 9, 0, 0)), on(2026, 4, 27, 9)); // not later than now
    EXPECT_EQ(next(on(2026, 3, 27, 8, 59, 59)), on(2026, 3, 27, 9));
    EXPECT_EQ(next(on(2026, 12, 30)), on(2027, 1, 27, 9)); // into the next year

    // An expense in the salary category (only a file can hold one) is no salary.
    ledger.transactions.push_back(expense("100", on(2026, 3, 2), "stipendio"));
    ledger.addTransaction(income("100", on(2026, 3, 2), "altre-entrate"));
    EXPECT_EQ(next(on(2026, 3, 10)), on(2026, 3, 27, 9));
    salaryOn(on(2026, 3, 1, 0, 0));
    EXPECT_EQ(next(on(2026, 3, 10)), on(2026, 4, 27, 9));
    // Only the current month looks at the salary: April's reminder stays.
    EXPECT_EQ(next(on(2026, 3, 30)), on(2026, 4, 27, 9));
}

TEST_P(Reminder, OffOrOutOfWork)
{
    reminder.isEnabled = false;
    EXPECT_EQ(next(on(2026, 3, 10)), std::nullopt);
    EXPECT_FALSE(due(on(2026, 3, 28)));
    reminder.isEnabled = true;

    // A closed period skips only the reminder days it covers.
    outOfWork(on(2026, 4, 20), on(2026, 5, 3));
    EXPECT_EQ(next(on(2026, 3, 28)), on(2026, 5, 27, 9));
    EXPECT_EQ(next(on(2026, 3, 10)), on(2026, 3, 27, 9));

    // An open period stops the reminder, even one that starts later.
    Ledger open = ledger;
    saveUnemploymentPeriod(open, UnemploymentPeriod {Uuid::random(), on(2026, 6, 1), std::nullopt, ""}, calendar);
    EXPECT_EQ(nextSalaryReminderDate(open, reminder, on(2026, 3, 10), calendar), std::nullopt);

    // Thirteen reminder days covered, from this month's on: none.
    Ledger year;
    saveUnemploymentPeriod(year, UnemploymentPeriod {Uuid::random(), on(2026, 3, 27), on(2027, 3, 27), ""}, calendar);
    EXPECT_EQ(nextSalaryReminderDate(year, reminder, on(2026, 3, 10), calendar), std::nullopt);
    EXPECT_EQ(nextSalaryReminderDate(year, reminder, on(2026, 3, 28), calendar), std::nullopt);
    EXPECT_EQ(nextSalaryReminderDate(year, reminder, on(2026, 4, 1), calendar), on(2027, 4, 27, 9));
}

TEST_P(Reminder, Due)
{
    struct Case {
        Instant now;
        bool due;
    };
    for (const Case& c : std::vector<Case> {
             {on(2026, 3, 26, 23, 59), false},
             {on(2026, 3, 27, 0, 0), true}, // the hour plays no part
             {on(2026, 3, 28), true},
             {on(2026, 3, 31, 23, 59), true},
             {on(2026, 4, 1), false},
         }) {
        EXPECT_EQ(due(c.now), c.due) << calendar.components(c.now).day;
    }
    ledger.transactions.push_back(expense("100", on(2026, 3, 2), "stipendio"));
    EXPECT_TRUE(due(on(2026, 3, 28)));
    outOfWork(on(2026, 3, 28), on(2026, 3, 29));
    EXPECT_FALSE(due(on(2026, 3, 28)));
    EXPECT_TRUE(due(on(2026, 3, 30)));
    salaryOn(on(2026, 3, 31, 23, 59));
    EXPECT_FALSE(due(on(2026, 3, 30)));
}

// Fields set directly are not clamped: the month's last day stands in for a day it lacks, and the
// candidate never falls before its month.
TEST_P(Reminder, UnclampedFields)
{
    reminder.day = 31;
    EXPECT_EQ(next(on(2026, 2, 10)), on(2026, 2, 28, 9));
    EXPECT_EQ(next(on(2026, 3, 10)), on(2026, 3, 31, 9));
    reminder.day = 0;
    reminder.hour = 30;
    EXPECT_EQ(next(on(2026, 2, 10)), on(2026, 3, 1, 23));
}

// Rome's clock changes: a skipped hour moves to the next existing time, a repeated one takes its
// first occurrence.
TEST(ReminderClockChange, Rome)
{
    const Calendar rome = zone("Europe/Rome");
    const Ledger ledger;
    using std::chrono::sys_days;
    using namespace std::chrono_literals;
    // 28 March 2027: 02:00 does not exist, clocks go from 02:00 CET to 03:00 CEST.
    const auto spring = nextSalaryReminderDate(ledger, SalaryReminder {true, 28, 2}, rome.date(2027, 3, 10), rome);
    ASSERT_TRUE(spring);
    EXPECT_EQ(*spring, sys_days(std::chrono::year(2027) / 3 / 28) + 1h);
    EXPECT_EQ(rome.components(*spring).hour, 3);
    // 25 October 2026: 02:00 happens twice; the first is 02:00 CEST.
    const auto autumn = nextSalaryReminderDate(ledger, SalaryReminder {true, 25, 2}, rome.date(2026, 10, 10), rome);
    ASSERT_TRUE(autumn);
    EXPECT_EQ(*autumn, sys_days(std::chrono::year(2026) / 10 / 25) + 0h);
    // The next reminder after the first 02:00 is a month later, not the repeated hour.
    EXPECT_EQ(nextSalaryReminderDate(ledger, SalaryReminder {true, 25, 2}, *autumn, rome), rome.date(2026, 11, 25, 2));
    // Hour 3 on the autumn day is plain 03:00 CET.
    EXPECT_EQ(nextSalaryReminderDate(ledger, SalaryReminder {true, 25, 3}, rome.date(2026, 10, 10), rome),
        sys_days(std::chrono::year(2026) / 10 / 25) + 2h);
}

} // namespace
} // namespace orvanta
