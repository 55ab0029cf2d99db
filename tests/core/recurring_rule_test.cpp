/*
 * Checks how a recurring rule becomes dates, posted movements and forecasts, repeating the tests
 * for the time zones in testZones. Occurrences are counted from the rule's start in a calendar;
 * applyDueRecurringRules posts those that are due into the ledger and moves the rule's
 * lastGenerated forward, and that mark keeps a second run from posting them again. Projection uses
 * the same rules but leaves them unchanged. The calendar and ledger belong to the fixture, so a
 * test starts with fresh ones, but within a test the order of calls matters because later counts
 * build on earlier postings.
 */
#include "core/custom_categories.h"
#include "core/recurring_rule.h"
#include "core/unemployment_period.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;
using Frequency = RecurringRule::Frequency;

// The parameter is a zone name from testZones. Expected dates are built in the same calendar that
// the code under test receives, so the expectations hold in whichever zone is running.
class RecurringRules : public ::testing::TestWithParam<const char*> {
protected:
    Calendar calendar = zone(GetParam());
    Ledger ledger;
    // Noon is the default because occurrences fall at noon of their day; tests pass an hour only
    // to probe the limits around it.
    Instant on(int y, int m, int d, int h = 12, int mi = 0, int s = 0) const { return at(calendar, y, m, d, h, mi, s); }
    // Builds a rule without saving it, so a test can choose between validation through
    // saveRecurringRule and a direct push into the ledger. A new random id per call keeps the
    // postings of different rules apart.
    RecurringRule rule(Frequency frequency, Instant start, const char* amount = "10", std::string category = "casa",
        TransactionKind kind = TransactionKind::expense) const
    {
        RecurringRule r;
        r.id = Uuid::random();
        r.kind = kind;
        r.amount = dec(amount);
        r.categoryID = std::move(category);
        r.note = "Affitto";
        r.frequency = frequency;
        r.startDate = start;
        return r;
    }
    // The days become noon instants, so comparing with this list checks the time of day as well as
    // the date.
    std::vector<Instant> dates(std::initializer_list<std::array<int, 3>> days) const
    {
        std::vector<Instant> out;
        for (const auto& d : days) {
            out.push_back(on(d[0], d[1], d[2]));
        }
        return out;
    }
    // Keeps the ledger's order, which PostingWhatIsDue relies on when it reads the first and last
    // posting by index.
    std::vector<Transaction> postedBy(const Uuid& ruleID) const
    {
        std::vector<Transaction> out;
        for (const auto& t : ledger.transactions) {
            // A movement without a rule has an empty optional here, which does not compare equal
            // to an id, so it is left out.
            if (t.recurringRuleID == ruleID) {
                out.push_back(t);
            }
        }
        return out;
    }
};

INSTANTIATE_TEST_SUITE_P(Zones, RecurringRules, ::testing::ValuesIn(testZones));

TEST_P(RecurringRules, OccurrencesClampAndStepFromTheStart)
{
    struct Case {
        Frequency frequency;
        std::array<int, 3> start;
        Instant through;
        std::vector<Instant> expected;
    };
    // Steps are counted from the start and not from the previous date: 31 January gives 28
    // February and then 31 March again, where stepping from February would stay on the 28th.
    // Likewise 29 February returns in 2028 after three years on the 28th.
    for (const Case& c : std::vector<Case> {
             {Frequency::monthly, {2025, 1, 31}, on(2025, 5, 31),
                 dates({{2025, 1, 31}, {2025, 2, 28}, {2025, 3, 31}, {2025, 4, 30}, {2025, 5, 31}})},
             {Frequency::monthly, {2024, 1, 31}, on(2024, 3, 1), dates({{2024, 1, 31}, {2024, 2, 29}})},
             {Frequency::yearly, {2024, 2, 29}, on(2028, 12, 31),
                 dates({{2024, 2, 29}, {2025, 2, 28}, {2026, 2, 28}, {2027, 2, 28}, {2028, 2, 29}})},
             // Weekly across the spring clock change: seven calendar days apart, always at noon.
             {Frequency::weekly, {2025, 3, 23}, on(2025, 4, 6), dates({{2025, 3, 23}, {2025, 3, 30}, {2025, 4, 6}})},
         }) {
        const auto r = rule(c.frequency, on(c.start[0], c.start[1], c.start[2]));
        EXPECT_EQ(r.occurrences(std::nullopt, c.through, calendar), c.expected);
    }
}

TEST_P(RecurringRules, OccurrenceBounds)
{
    auto r = rule(Frequency::monthly, on(2025, 1, 15));
    r.endDate = on(2025, 4, 15); // inclusive
    EXPECT_EQ(r.occurrences(std::nullopt, on(2030, 1, 1), calendar),
        dates({{2025, 1, 15}, {2025, 2, 15}, {2025, 3, 15}, {2025, 4, 15}}));
    // Lower bound exclusive, upper bound inclusive.
    EXPECT_EQ(r.occurrences(on(2025, 2, 15), on(2025, 4, 15), calendar), dates({{2025, 3, 15}, {2025, 4, 15}}));
    // The occurrence falls at noon, so a limit one second earlier drops 15 April and leaves March
    // alone.
    EXPECT_EQ(
        r.occurrences(on(2025, 2, 15), on(2025, 4, 15) - std::chrono::seconds(1), calendar), dates({{2025, 3, 15}}));
    EXPECT_TRUE(r.occurrences(std::nullopt, on(2025, 1, 14), calendar).empty());
}

TEST_P(RecurringRules, StepCap)
{
    // From 1980 to 2030 there are over 2,600 weeks, more than the 2000 steps allowed.
    const auto r = rule(Frequency::weekly, on(1980, 1, 6));
    const auto all = r.occurrences(std::nullopt, on(2030, 1, 1), calendar);
    ASSERT_EQ(all.size(), 2000u);
    // The start counts as the first step, so the last one is 1999 weeks later, on 29 April 2018.
    EXPECT_EQ(all.back(), calendar.noonOfDay(calendar.addingWeeks(on(1980, 1, 6), 1999)));
    // Skipped steps count too: a lower bound past the cap leaves nothing.
    EXPECT_TRUE(r.occurrences(all.back(), on(2030, 1, 1), calendar).empty());

    ledger.recurringRules.push_back(r);
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2025, 1, 1), calendar), 2000u);
    EXPECT_EQ(ledger.recurringRules[0].lastGenerated, all.back());
    // With the mark on the 2000th date, a further run finds nothing, although weeks up to 2025
    // would still be due by date.
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2025, 1, 1), calendar), 0u);
}

TEST_P(RecurringRules, NextOccurrence)
{
    // At nine in the morning on the 10th, that day's noon occurrence is still ahead, so today is
    // the answer.
    const Instant now = on(2025, 6, 10, 9);
    auto monthly = rule(Frequency::monthly, on(2025, 1, 10));
    EXPECT_EQ(monthly.nextOccurrence(now, calendar), on(2025, 6, 10));
    // When the mark lies beyond now, the search starts after the mark: August is already handled,
    // so September comes next.
    monthly.lastGenerated = on(2025, 8, 10); // handled ahead of now
    EXPECT_EQ(monthly.nextOccurrence(now, calendar), on(2025, 9, 10));
    monthly.endDate = on(2025, 6, 1);
    EXPECT_EQ(monthly.nextOccurrence(now, calendar), std::nullopt);
    // Seen from 10 June 2025, 1 July 2027 lies past the two-year horizon and 1 June 2027 just
    // inside it.
    EXPECT_EQ(rule(Frequency::yearly, on(2027, 7, 1)).nextOccurrence(now, calendar), std::nullopt); // beyond 2 years
    EXPECT_EQ(rule(Frequency::yearly, on(2027, 6, 1)).nextOccurrence(now, calendar), on(2027, 6, 1));
}

TEST_P(RecurringRules, TransactionOfAnOccurrence)
{
    auto r = rule(Frequency::monthly, on(2025, 1, 10));
    r.accountID = "principale";
    r.transferToAccountID = "conto-X";
    const Transaction t = r.transaction(on(2025, 2, 10));
    EXPECT_EQ(t.kind, r.kind);
    EXPECT_EQ(t.amount, r.amount);
    EXPECT_EQ(t.categoryID, r.categoryID);
    EXPECT_EQ(t.note, r.note);
    EXPECT_EQ(t.accountID, r.accountID);
    EXPECT_EQ(t.transferToAccountID, r.transferToAccountID);
    EXPECT_EQ(t.recurringRuleID, r.id);
    EXPECT_EQ(t.date, on(2025, 2, 10));
    // Building the same occurrence twice gives different ids, so the id cannot serve to spot
    // duplicates; lastGenerated does that job.
    EXPECT_NE(t.id, r.transaction(on(2025, 2, 10)).id);
}

TEST_P(RecurringRules, SaveValidatesAndKeepsLastGenerated)
{
    auto r = rule(Frequency::monthly, on(2025, 1, 10));
    // An end even one second before the start is refused, while an end equal to the start is
    // allowed.
    r.endDate = r.startDate - std::chrono::seconds(1);
    EXPECT_THROW(saveRecurringRule(ledger, r), KestrinError);
    r.endDate = r.startDate; // accepted below
    r.amount = dec("0");
    try {
        saveRecurringRule(ledger, r); // validation comes first
        ADD_FAILURE();
    } catch (const LedgerError& e) {
        EXPECT_EQ(e.code(), LedgerError::Code::amountNotPositive);
    }
    r.amount = dec("10");
    // "stipendio" is an income category in these tests and the rule is an expense, so the mismatch
    // must be refused.
    r.categoryID = "stipendio";
    EXPECT_THROW(saveRecurringRule(ledger, r), LedgerError);
    r.categoryID = "casa";
    // None of the refused saves may leave a rule behind.
    EXPECT_TRUE(ledger.recurringRules.empty());
    r.lastGenerated = on(2020, 1, 1); // a new rule keeps its own
    saveRecurringRule(ledger, r);
    ASSERT_EQ(ledger.recurringRules.size(), 1u);
    EXPECT_EQ(ledger.recurringRules[0].lastGenerated, on(2020, 1, 1));

    // Sets the stored mark as if March had been posted. The local r was copied earlier and still
    // says 2020, so the edit below could only damage the mark if saving took it from the caller.
    ledger.recurringRules[0].lastGenerated = on(2025, 3, 10);
    auto edited = r;
    edited.amount = dec("12");
    edited.endDate.reset();
    edited.lastGenerated.reset();
    saveRecurringRule(ledger, edited);
    ASSERT_EQ(ledger.recurringRules.size(), 1u);
    EXPECT_EQ(ledger.recurringRules[0].amount, dec("12"));
    EXPECT_EQ(ledger.recurringRules[0].lastGenerated, on(2025, 3, 10));
    // April and May are due. Had the cleared mark of the edited copy been stored, January to March
    // would be posted too, making 5.
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2025, 5, 20), calendar), 2u);
    for (const auto& t : postedBy(r.id)) {
        EXPECT_EQ(t.amount, dec("12"));
    }

    EXPECT_EQ(recurringRule(ledger, r.id)->amount, dec("12"));
    deleteRecurringRule(ledger, r.id);
    EXPECT_TRUE(ledger.recurringRules.empty());
    EXPECT_EQ(recurringRule(ledger, r.id), std::nullopt);
    EXPECT_EQ(postedBy(r.id).size(), 2u); // the posted movements stay
}

TEST_P(RecurringRules, PostingWhatIsDue)
{
    const Instant now = on(2025, 6, 11, 9);
    const auto r = rule(Frequency::monthly, on(2025, 3, 10));
    saveRecurringRule(ledger, r);
    // The 10th of March, April, May and June have passed by the morning of 11 June, which makes 4.
    EXPECT_EQ(applyDueRecurringRules(ledger, now, calendar), 4u);
    const auto posted = postedBy(r.id);
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[0].date, on(2025, 3, 10));
    EXPECT_EQ(posted[3].date, on(2025, 6, 10));
    EXPECT_EQ(ledger.recurringRules[0].lastGenerated, on(2025, 6, 10));
    EXPECT_EQ(applyDueRecurringRules(ledger, now, calendar), 0u);
    // The next month, exactly at the occurrence's instant.
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2025, 7, 10), calendar), 1u);
}

TEST_P(RecurringRules, SalarySkipsDaysOutOfWork)
{
    const auto salary = rule(Frequency::monthly, on(2025, 1, 27), "2000", "stipendio", TransactionKind::income);
    saveRecurringRule(ledger, salary);
    // The period ends at 00:30 on 27 March, hours before the noon occurrence, yet that salary is
    // skipped: the last day counts as a whole.
    saveUnemploymentPeriod(
        ledger, UnemploymentPeriod {Uuid::random(), on(2025, 3, 1), on(2025, 3, 27, 0, 30), ""}, calendar);
    // January to April give four dates by 1 May, less March.
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2025, 5, 1), calendar), 3u);
    std::vector<int> months;
    for (const auto& t : postedBy(salary.id)) {
        months.push_back(calendar.components(t.date).month);
    }
    EXPECT_EQ(months, (std::vector<int> {1, 2, 4}));
    EXPECT_EQ(ledger.recurringRules[0].lastGenerated, on(2025, 4, 27));
    // The skipped month is not posted when the period changes later.
    ledger.unemploymentPeriods.clear();
    // The mark has moved past March to 27 April, so clearing the periods does not bring the
    // skipped salary back.
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2025, 5, 1), calendar), 0u);
}

TEST_P(RecurringRules, RefusedMovementsStillAdvance)
{
    const auto hobby = addCustomCategory(ledger, "Hobby", "star", TransactionKind::expense);
    const auto r = rule(Frequency::monthly, on(2025, 1, 5), "10", hobby.id);
    const auto fine = rule(Frequency::weekly, on(2025, 2, 1), "3", "svago");
    // Both rules are saved while the custom category still exists, since saving validates the
    // category.
    saveRecurringRule(ledger, r);
    saveRecurringRule(ledger, fine);
    // A category removed behind the rule's back, as a file edited by hand may leave it.
    ledger.customCategories.clear();
    const auto before = ledger.transactions.size();
    // The result counts movements actually posted: the weekly rule's 1, 8 and 15 February. The two
    // dates of the other rule are refused and not counted.
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2025, 2, 20), calendar), 3u);
    EXPECT_EQ(ledger.transactions.size(), before + 3);
    EXPECT_TRUE(postedBy(r.id).empty());
    // The mark advances over refused dates too, so they are not tried again on the next run.
    EXPECT_EQ(ledger.recurringRules[0].lastGenerated, on(2025, 2, 5));
    // Postings keep rule order, each rule's in date order.
    EXPECT_EQ(ledger.transactions[before].date, on(2025, 2, 1));
    EXPECT_EQ(ledger.transactions[before + 2].date, on(2025, 2, 15));
}

TEST_P(RecurringRules, StartOffNoonPostsOnce)
{
    auto r = rule(Frequency::monthly, on(2025, 1, 10, 18, 30));
    ledger.recurringRules.push_back(r); // as read from a file
    // The start at 18:30 still yields its own day at noon, although that is earlier than the start
    // instant, so 10 January and 10 February make 2.
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2025, 2, 10, 20), calendar), 2u);
    EXPECT_EQ(ledger.recurringRules[0].lastGenerated, on(2025, 2, 10));
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2025, 2, 10, 23), calendar), 0u);
    for (const auto& t : postedBy(r.id)) {
        EXPECT_EQ(t.date, calendar.noonOfDay(t.date));
    }
}

TEST_P(RecurringRules, Projection)
{
    const auto rent = rule(Frequency::monthly, on(2025, 1, 20), "800");
    const auto weekly = rule(Frequency::weekly, on(2025, 6, 2), "5", "svago");
    const auto salary = rule(Frequency::monthly, on(2025, 1, 27), "2000", "stipendio", TransactionKind::income);
    for (const auto& r : {rent, weekly, salary}) {
        saveRecurringRule(ledger, r);
    }
    // The lower bound is exclusive, so taking one second off midnight makes the range begin with
    // 11 June itself. The same second off the upper bound keeps 1 July out.
    const Instant tomorrow = on(2025, 6, 11, 0);
    const Instant monthEnd = on(2025, 7, 1, 0);
    const auto second = std::chrono::seconds(1);
    auto projected = projectedRecurringTransactions(ledger, tomorrow - second, monthEnd - second, calendar);
    std::vector<std::pair<Uuid, int>> seen;
    for (const auto& t : projected) {
        seen.emplace_back(*t.recurringRuleID, calendar.components(t.date).day);
    }
    // Results are grouped in rule order and not sorted by date, so the salary of the 27th follows
    // the weekly 30th. The weekly dates of 2 and 9 June lie before the range.
    EXPECT_EQ(seen,
        (std::vector<std::pair<Uuid, int>> {
            {rent.id, 20}, {weekly.id, 16}, {weekly.id, 23}, {weekly.id, 30}, {salary.id, 27}}));

    // Already posted up to the month's end: nothing; the rules stay as they were.
    ledger.recurringRules[0].lastGenerated = on(2025, 6, 20);
    // The mark on the 20th removes the rent and the open period from the 27th removes the salary,
    // which leaves the weekly 16th, 23rd and 30th.
    saveUnemploymentPeriod(ledger, UnemploymentPeriod {Uuid::random(), on(2025, 6, 27), std::nullopt, ""}, calendar);
    // This copy is taken after the mark was changed by hand, so the final comparison shows only
    // what projecting itself would alter.
    const auto rules = ledger.recurringRules;
    projected = projectedRecurringTransactions(ledger, tomorrow - second, monthEnd - second, calendar);
    EXPECT_EQ(projected.size(), 3u); // the weekly ones only
    EXPECT_EQ(ledger.recurringRules, rules);
}

} // namespace
} // namespace orvanta
