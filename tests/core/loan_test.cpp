/*
 * Checks a loan from its payment plan to its place in a Ledger, with the calendar part repeated
 * per time zone. Planning tests call Loan directly: the instalment feeds the schedule, and the
 * balance, paid interest and last date must agree with that schedule. Storage tests go through
 * saveLoan, which validates, stores the loan and, on request, ties a recurring rule to it;
 * applyDueRecurringRules then posts the instalments as transactions. Those tests depend on call
 * order, since each save, posting or deletion works on the ledger the previous call left behind.
 */
#include "core/core_texts.h"
#include "core/ledger.h"
#include "core/loan.h"
#include "core/recurring_rule.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;

// GoogleTest builds a new fixture for each test and zone, so every test starts with its own
// default ledger and nothing carries over between them.
class Loans : public ::testing::TestWithParam<const char*> {
protected:
    Calendar calendar = zone(GetParam());
    Ledger ledger;
    Instant on(int y, int m, int d, int h = 12, int mi = 0) const { return at(calendar, y, m, d, h, mi); }
    // Each call draws a new random id, so saving two results adds two loans. To replace a stored
    // loan, a test has to reuse the same object or a copy of it.
    Loan loan(std::string_view principal, std::string_view rate, int months) const
    {
        return Loan {Uuid::random(), "Mutuo", dec(principal), dec(rate), months, on(2026, 1, 10), "principale", "casa",
            std::nullopt};
    }
    // Saves a loan that must be refused and returns the reason. The ledger is copied first, so a
    // refusal that had already changed something fails here too. Only WealthError is caught;
    // another exception type escapes and fails the test.
    WealthError::Code fails(const Loan& l, bool createRule = false)
    {
        const Ledger before = ledger;
        try {
            saveLoan(ledger, l, createRule, calendar);
        } catch (const WealthError& e) {
            EXPECT_EQ(ledger, before);
            return e.code();
        }
        ADD_FAILURE() << "no error";
        // Reached only after the failure is recorded; the value just satisfies the return type, so
        // a test expecting emptyName still fails.
        return WealthError::Code::emptyName;
    }
};

INSTANTIATE_TEST_SUITE_P(Zones, Loans, ::testing::ValuesIn(testZones));

// Amounts are kept as text and parsed by dec, so the comparison is between decimals and no binary
// rounding enters the expected values.
struct Row {
    int number;
    const char* amount;
    const char* interest;
    const char* principal;
    const char* remaining;
};

// The payment count is listed apart from the months because the two differ: zero or negative
// months still give one payment.
struct PlanCase {
    const char* name;
    const char* principal;
    const char* rate;
    int months;
    const char* instalment;
    std::size_t payments;
    const char* totalInterest;
    std::vector<Row> rows; // a selection, by number
};

TEST_P(Loans, PlansAndTheirFigures)
{
    // In the first case 6% a year is 0.5% a month, so payment 1 carries 50 of interest and repays
    // 810.66. Eleven payments of 860.66 and a last one of 860.70 make 10327.96, hence 327.96 of
    // interest. For 1 over 40 months, 0.025 rounds up to 0.03: 33 payments repay 0.99, the 34th
    // takes the last cent and the rest are zero. With no months, the single payment of 1000 covers
    // 10 of interest and repays 990, so 10 stays owed.
    const std::vector<PlanCase> cases {
        {"French amortisation", "10000", "6", 12, "860.66", 12, "327.96",
            {{1, "860.66", "50", "810.66", "9189.34"}, {12, "860.70", "4.28", "856.42", "0"}}},
        {"no interest, the last pays the cents", "1000", "0", 3, "333.33", 3, "0",
            {{1, "333.33", "0", "333.33", "666.67"}, {2, "333.33", "0", "333.33", "333.34"},
                {3, "333.34", "0", "333.34", "0"}}},
        {"rounded up: paid off early, zeros after", "1", "0", 40, "0.03", 40, "0",
            {{33, "0.03", "0", "0.03", "0.01"}, {34, "0.01", "0", "0.01", "0"}, {35, "0", "0", "0", "0"},
                {40, "0", "0", "0", "0"}}},
        {"rounded down to nothing: the last pays all", "1", "0", 300, "0", 300, "0",
            {{1, "0", "0", "0", "1"}, {299, "0", "0", "0", "1"}, {300, "1", "0", "1", "0"}}},
        {"no months: one payment, never emptied", "1000", "12", 0, "1000", 1, "10", {{1, "1000", "10", "990", "10"}}},
        {"negative months as none", "1000", "12", -5, "1000", 1, "10", {{1, "1000", "10", "990", "10"}}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Loan l = loan(c.principal, c.rate, c.months);
        EXPECT_EQ(l.instalment(), dec(c.instalment));
        const auto plan = l.schedule(calendar);
        // Has to stop the test on a mismatch, because the rows below index into the plan by
        // payment number.
        ASSERT_EQ(plan.size(), c.payments);
        for (const Row& row : c.rows) {
            // Payment numbers start at 1, vector positions at 0.
            const Loan::Payment& p = plan[static_cast<std::size_t>(row.number - 1)];
            EXPECT_EQ(p.number, row.number);
            EXPECT_EQ(p.amount, dec(row.amount)) << row.number;
            EXPECT_EQ(p.interest, dec(row.interest)) << row.number;
            EXPECT_EQ(p.principal, dec(row.principal)) << row.number;
            EXPECT_EQ(p.remaining, dec(row.remaining)) << row.number;
        }
        EXPECT_EQ(l.totalInterest(calendar), dec(c.totalInterest));
        EXPECT_EQ(l.lastPaymentDate(calendar), plan.back().date);
        for (std::size_t i = 0; i < plan.size(); ++i) {
            // Holds for every payment, not just the selected rows, including the adjusted last one
            // and the zero ones.
            EXPECT_EQ(plan[i].amount, plan[i].principal + plan[i].interest);
            // Each date is counted from the first payment, not from the one before, so a short
            // month cannot shift the dates that follow it.
            EXPECT_EQ(plan[i].date, calendar.addingMonths(l.firstPayment, static_cast<int>(i)));
        }
    }
}

TEST_P(Loans, PaymentsFromTheLastDayOfAMonth)
{
    Loan l = loan("1200", "0", 6);
    // February has no 31st, so that payment falls on the 28th, yet March returns to the 31st.
    // Stepping on from the previous payment would stay at the 28th.
    l.firstPayment = on(2026, 1, 31);
    std::vector<int> days;
    for (const auto& p : l.schedule(calendar)) {
        const auto c = calendar.components(p.date);
        // Packs month and day into one number, so 28 February reads as 228 in the expected list.
        days.push_back(c.month * 100 + c.day);
        // The local hour must stay at noon even where the clocks change between two payments.
        EXPECT_EQ(c.hour, 12);
    }
    EXPECT_EQ(days, (std::vector<int> {131, 228, 331, 430, 531, 630}));
    EXPECT_EQ(l.lastPaymentDate(calendar), on(2026, 6, 30));
}

TEST_P(Loans, BalanceAndInterestAtADate)
{
    const Loan l = loan("10000", "6", 12); // first payment 10 January 2026 at 12:00
    const auto plan = l.schedule(calendar);
    struct Case {
        Instant date;
        Decimal remaining;
        Decimal interest;
    };
    // A payment counts from its exact due instant: at 8:00 on 10 January the full 10000 is owed,
    // at 12:00 it is 9189.34 with 50 of interest paid. Between two payments the figures stand
    // still, and after the last one they stay at 0 and 327.96.
    const std::vector<Case> cases {
        {on(2025, 12, 1), dec("10000"), dec("0")},
        {on(2026, 1, 10, 8), dec("10000"), dec("0")}, // the first payment's day, before it is due
        {on(2026, 1, 10), dec("9189.34"), dec("50")},
        {on(2026, 2, 9), dec("9189.34"), dec("50")},
        {on(2026, 2, 10), plan[1].remaining, plan[0].interest + plan[1].interest},
        {on(2026, 12, 10), dec("0"), dec("327.96")},
        {on(2030, 1, 1), dec("0"), dec("327.96")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(calendar.components(c.date).month);
        EXPECT_EQ(l.remainingBalance(c.date, calendar), c.remaining);
        EXPECT_EQ(l.interestPaid(c.date, calendar), c.interest);
    }
}

// A figure at a date reads the plan only up to that date; it is the figure of the whole plan, also
// where a payment after the date leaves the decimal range and so leaves no plan at all.
TEST_P(Loans, APlanCutAtADateIsTheStartOfTheWholePlan)
{
    struct Case {
        const char* name;
        const char* principal;
        const char* rate;
        int months;
    };
    const std::vector<Case> cases {
        {"mortgage", "250000", "3.4", 480},
        {"without interest", "1200", "0", 12},
        {"longest", "240000", "3", Loan::maxMonths},
        {"no months", "500", "5", 0},
        {"negative principal", "-10000", "6", 24},
        {"negative rate", "10000", "-6", 24},
        {"out of range from the start", "1e160", "1e160", 10},
        // Twelve hundred percent a year: the instalment, worked out in binary, falls 100 short of the first
        // month's interest, and the debt doubles its excess month after month until it leaves the range.
        {"out of range after years", "1152921504606847100", "1200", Loan::maxMonths},
    };
    // Covers a date before any payment, the due day before and at the due hour, dates within the
    // plans, and one beyond the end of even the longest plan, which finishes in December 2125.
    const std::vector<Instant> dates {on(2025, 12, 1), on(2026, 1, 10, 8), on(2026, 1, 10), on(2026, 6, 30),
        on(2028, 2, 10), on(2040, 1, 1), on(2200, 1, 1)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loan l = loan(c.principal, c.rate, c.months);
        const std::vector<Loan::Payment> whole = l.schedule(calendar);
        for (const Instant date : dates) {
            SCOPED_TRACE(calendar.components(date).year);
            std::vector<Loan::Payment> start = whole;
            // A payment due exactly at the date is kept, the same boundary the balance and
            // interest figures use.
            std::erase_if(start, [&](const Loan::Payment& p) { return date < p.date; });
            // Where the whole plan is empty, start is empty at each date. The cut plan must then
            // be empty as well, even at a date by which the first payments would still have been
            // in range.
            EXPECT_EQ(l.scheduleThrough(date, calendar), start);
            // The overload taking a calendar must give the same figure as the one reading a
            // finished plan.
            EXPECT_EQ(l.remainingBalance(date, calendar), l.remainingBalance(date, whole));
            EXPECT_EQ(l.interestPaid(date, calendar), Loan::interestPaid(date, whole));
        }
    }
    // The premise of the last case: its first years are in range, the whole plan is not.
    const Loan growing = loan("1152921504606847100", "1200", Loan::maxMonths);
    EXPECT_TRUE(growing.schedule(calendar).empty());
    // The same principal and rate over 36 months give a full plan, so it is the length that pushes
    // the longer one out of range.
    EXPECT_EQ(loan("1152921504606847100", "1200", 36).schedule(calendar).size(), 36u);
    // By this date 26 payments would have fallen due, but without a plan the balance is the
    // untouched principal.
    EXPECT_EQ(growing.remainingBalance(on(2028, 2, 10), calendar), dec("1152921504606847100"));
}

TEST_P(Loans, InstalmentFallsBackWhenTheFormulaHasNoNumber)
{
    struct Case {
        const char* name;
        const char* principal;
        const char* rate;
        int months;
        const char* instalment;
    };
    // The fallback is the principal split evenly over the months, with no interest: 1200 ÷ 12 =
    // 100, 1e160 ÷ 10 = 1e159 and 1e103 ÷ 4 = 2.5e102.
    const std::vector<Case> cases {
        // 1 + r rounds to 1 in double precision: the formula divides by zero.
        {"rate too small for the power", "1200", "0.000000000000000000000000001", 12, "100"},
        {"and nothing borrowed", "0", "0.000000000000000000000000001", 12, "0"},
        // r × P beyond double precision, or beyond what a decimal holds.
        {"product overflows", "1e160", "1e160", 10, "1e159"},
        {"result too large for a decimal", "1e103", "1e100", 4, "2.5e102"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes sure the extreme inputs are themselves valid decimals, so the fallback is reached
        // through the formula and not through a failed parse.
        ASSERT_TRUE(Decimal::parse(c.principal) && Decimal::parse(c.rate));
        const Loan l = loan(c.principal, c.rate, c.months);
        EXPECT_EQ(l.instalment(), dec(c.instalment));
        // The plan's own arithmetic may leave the decimal range too; no figure fails.
        EXPECT_NO_THROW({
            const auto plan = l.schedule(calendar);
            (void)l.remainingBalance(on(2027, 1, 1), calendar);
            (void)l.interestPaid(on(2027, 1, 1), calendar);
            (void)l.totalInterest(calendar);
            for (const auto& p : plan) {
                // The split into principal and interest must add up for whatever payments exist;
                // an empty plan passes through here without a check.
                EXPECT_EQ(p.amount, p.principal + p.interest);
            }
        });
    }
    // Out of range: no plan, so the whole principal is owed and no interest counted.
    const Loan huge = loan("1e160", "1e160", 10);
    EXPECT_TRUE(huge.schedule(calendar).empty());
    EXPECT_EQ(huge.remainingBalance(on(2027, 1, 1), calendar), dec("1e160"));
    EXPECT_EQ(huge.totalInterest(calendar), dec("0"));
}

TEST_P(Loans, StoredMonthCountsBeyondTheCapPlanTwelveHundred)
{
    // A stored count may exceed what saveLoan accepts, so planning has to cap it by itself. The
    // largest int also shows that the month arithmetic does not overflow.
    for (const int months : {1201, 999'999'999, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(months);
        const Loan stored = loan("240000", "3", months);
        const Loan capped = loan("240000", "3", Loan::maxMonths);
        EXPECT_EQ(stored.plannedMonths(), Loan::maxMonths);
        EXPECT_EQ(stored.instalment(), capped.instalment());
        const auto plan = stored.schedule(calendar);
        ASSERT_EQ(plan.size(), 1200u);
        // The two loans have different ids, but a payment holds none, so the plans can be compared
        // whole.
        EXPECT_EQ(plan, capped.schedule(calendar));
        EXPECT_EQ(plan.back().remaining, dec("0"));
        // Payment 1200 falls 1199 months after the first, that is 99 years and 11 months after 10
        // January 2026.
        EXPECT_EQ(stored.lastPaymentDate(calendar), on(2125, 12, 10));
        EXPECT_EQ(stored.remainingBalance(on(2200, 1, 1), calendar), dec("0"));
    }
}

TEST_P(Loans, SavingValidatesInOrder)
{
    // Several rules are broken at once here, and the code returned shows which check comes first:
    // the name, then principal, rate and months as one group, and the upper limit on months last.
    Loan blankAndInvalid = loan("0", "-1", 0);
    // A name made only of whitespace counts as empty, line breaks and tabs included.
    blankAndInvalid.name = " \n\t ";
    Loan noPrincipal = loan("0", "5", 12);
    Loan negativePrincipal = loan("-100", "5", 12);
    Loan noMonths = loan("100", "-1", 0);
    Loan negativeRate = loan("100", "-0.01", 12);
    Loan tooLong = loan("100", "5", 1201);
    // Over the limit and with a negative rate: invalidLoan must win over tooManyMonths.
    Loan tooLongAndInvalid = loan("100", "-1", 1201);

    EXPECT_EQ(fails(blankAndInvalid), WealthError::Code::emptyName);
    EXPECT_EQ(fails(noPrincipal), WealthError::Code::invalidLoan);
    EXPECT_EQ(fails(negativePrincipal), WealthError::Code::invalidLoan);
    EXPECT_EQ(fails(noMonths), WealthError::Code::invalidLoan);
    EXPECT_EQ(fails(negativeRate), WealthError::Code::invalidLoan);
    // Asking for a rule as well shows that the refusal leaves neither a loan nor a rule behind.
    EXPECT_EQ(fails(tooLong, true), WealthError::Code::tooManyMonths);
    EXPECT_EQ(fails(tooLongAndInvalid), WealthError::Code::invalidLoan);

    // Both limits are inclusive: exactly 1200 months and a rate of zero are accepted. The name is
    // stored without its outer spaces.
    Loan longest = loan("100", "0", 1200);
    longest.name = "  Auto  ";
    saveLoan(ledger, longest, false, calendar);
    ASSERT_EQ(ledger.loans.size(), 1u);
    EXPECT_EQ(ledger.loans[0].name, "Auto");
}

TEST(WealthError, DescriptionsFollowTheLanguage)
{
    // The language is shared by the whole process, so it is put back at the end for the tests that
    // follow. The checks in between are EXPECT, not ASSERT: a failing one must not skip that last
    // line.
    const std::string previous = textLanguage();
    setTextLanguage("it");
    EXPECT_STREQ(WealthError(WealthError::Code::tooManyMonths).what(), "Il prestito può avere al massimo 1200 rate.");
    EXPECT_STREQ(WealthError(WealthError::Code::emptyName).what(), "Scrivi un nome.");
    setTextLanguage("en");
    EXPECT_STREQ(WealthError(WealthError::Code::tooManyMonths).what(), "A loan can have at most 1200 instalments.");
    EXPECT_STREQ(WealthError(WealthError::Code::invalidLoan).what(),
        "Check principal, rate and number of instalments: they must be greater than zero (the rate may be zero).");
    EXPECT_STREQ(WealthError(WealthError::Code::negativeValue).what(), "The value cannot be negative.");
    // The Italian text serves as the key, and the argument replaces %@ after the translation.
    EXPECT_EQ(coreText("Rata %@", {std::string("Auto")}), "Instalment Auto");
    setTextLanguage(previous);
}

TEST_P(Loans, SavingStoresAtNoonInPlaceOrAtTheEnd)
{
    Loan first = loan("1000", "5", 10);
    // The time of day is deliberately not noon: saving keeps the day and moves the time to 12:00.
    first.firstPayment = on(2026, 3, 4, 8, 30);
    const Loan second = loan("2000", "0", 4);
    saveLoan(ledger, first, false, calendar);
    saveLoan(ledger, second, false, calendar);
    EXPECT_EQ(ledger.loans[0].firstPayment, on(2026, 3, 4));

    // The id is unchanged, so the save replaces the entry at its old position instead of appending
    // a third one.
    first.name = "Rinegoziato";
    first.months = 20;
    saveLoan(ledger, first, false, calendar);
    ASSERT_EQ(ledger.loans.size(), 2u);
    EXPECT_EQ(ledger.loans[0].name, "Rinegoziato");
    EXPECT_EQ(ledger.loans[0].months, 20);
    EXPECT_EQ(ledger.loans[1].id, second.id);
    EXPECT_TRUE(ledger.recurringRules.empty());
}

TEST_P(Loans, TheRecurringRuleFollowsTheLoan)
{
    Loan l = loan("10000", "6", 12);
    l.firstPayment = on(2026, 1, 10, 8, 30);
    saveLoan(ledger, l, true, calendar);
    ASSERT_EQ(ledger.recurringRules.size(), 1u);
    // Copied, not referenced, because later saves and deletions change the ledger's rules while
    // the first state is still needed for comparison.
    const RecurringRule rule = ledger.recurringRules[0];
    // The link is written to the stored loan; the local l does not receive it. Further edits
    // therefore start from ledger.loans[0].
    ASSERT_EQ(ledger.loans[0].recurringRuleID, rule.id);
    EXPECT_EQ(rule.kind, TransactionKind::expense);
    EXPECT_EQ(rule.amount, dec("860.66"));
    EXPECT_EQ(rule.categoryID, "casa");
    EXPECT_EQ(rule.accountID, "principale");
    EXPECT_EQ(rule.note, coreText("Rata %@", {std::string("Mutuo")}));
    EXPECT_FALSE(rule.transferToAccountID);
    EXPECT_EQ(rule.frequency, RecurringRule::Frequency::monthly);
    EXPECT_EQ(rule.startDate, on(2026, 1, 10));
    // The rule ends on the date of the twelfth payment, so it cannot post more instalments than
    // the plan has.
    EXPECT_EQ(rule.endDate, on(2026, 12, 10));

    // Three instalments are due; saving again with the rule keeps it and posts nothing twice.
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2026, 3, 20), calendar), 3u);
    Loan edited = ledger.loans[0];
    edited.principal = dec("12000");
    saveLoan(ledger, edited, true, calendar);
    ASSERT_EQ(ledger.recurringRules.size(), 1u);
    EXPECT_EQ(ledger.recurringRules[0].id, rule.id);
    // The kept rule takes on the new figure: 12000 at 6% over 12 months gives 1032.80 instead of
    // 860.66.
    EXPECT_EQ(ledger.recurringRules[0].amount, edited.instalment());
    // This date must survive the edit. If it were lost, the next run would post January to March a
    // second time.
    EXPECT_EQ(ledger.recurringRules[0].lastGenerated, on(2026, 3, 10));
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2026, 3, 20), calendar), 0u);

    // Without the flag the rule goes; the posted instalments stay.
    saveLoan(ledger, ledger.loans[0], false, calendar);
    EXPECT_TRUE(ledger.recurringRules.empty());
    EXPECT_FALSE(ledger.loans[0].recurringRuleID);
    EXPECT_EQ(ledger.transactions.size(), 3u);
}

TEST_P(Loans, ARuleMadeAnewStartsAfterTheInstalmentsAlreadyRecorded)
{
    saveLoan(ledger, loan("1200", "0", 12), true, calendar);
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2026, 3, 20), calendar), 3u);
    // Sorted, so the comparison does not depend on the order in which the ledger keeps its
    // transactions.
    const auto instalmentDays = [&] {
        std::vector<Instant> days;
        for (const Transaction& t : ledger.transactions)
            days.push_back(t.date);
        std::sort(days.begin(), days.end());
        return days;
    };
    const std::vector<Instant> firstThree {on(2026, 1, 10), on(2026, 2, 10), on(2026, 3, 10)};

    // Off, then on again: the new rule goes on from March, so April is the only one posted later.
    saveLoan(ledger, ledger.loans[0], false, calendar);
    saveLoan(ledger, ledger.loans[0], true, calendar);
    ASSERT_EQ(ledger.recurringRules.size(), 1u);
    EXPECT_EQ(ledger.recurringRules[0].lastGenerated, on(2026, 3, 10));
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2026, 3, 20), calendar), 0u);
    EXPECT_EQ(instalmentDays(), firstThree);

    // The rule deleted elsewhere while the loan still names it: made anew, same start.
    deleteRecurringRule(ledger, *ledger.loans[0].recurringRuleID);
    saveLoan(ledger, ledger.loans[0], true, calendar);
    EXPECT_EQ(ledger.recurringRules[0].lastGenerated, on(2026, 3, 10));

    // Instalments not yet recorded are still posted at once: March's movement is no instalment any more,
    // so the rule goes on from February and posts March, April and May.
    saveLoan(ledger, ledger.loans[0], false, calendar);
    // Only the note changes; date and amount stay. That is enough for the movement to stop
    // counting as an instalment, so recorded instalments are recognised by the rule's note.
    ledger.transactions.updateWhere(
        [&](const Transaction& t) { return t.date == on(2026, 3, 10); }, [](Transaction& t) { t.note = "spesa"; });
    saveLoan(ledger, ledger.loans[0], true, calendar);
    EXPECT_EQ(ledger.recurringRules[0].lastGenerated, on(2026, 2, 10));
    EXPECT_EQ(applyDueRecurringRules(ledger, on(2026, 5, 15), calendar), 3u);

    // With nothing recorded under the rule's note every due instalment is posted.
    Ledger fresh;
    // The instalment is again 100, but the ledger is empty, so there is no earlier movement to
    // continue from.
    Loan other = loan("600", "0", 6);
    other.name = "Auto";
    saveLoan(fresh, other, true, calendar);
    EXPECT_FALSE(fresh.recurringRules[0].lastGenerated);
    EXPECT_EQ(applyDueRecurringRules(fresh, on(2026, 3, 20), calendar), 3u);
}

TEST_P(Loans, TheRulesRefusalStoresNothing)
{
    // An instalment of 0.00 posts nothing the book would accept.
    const Ledger before = ledger;
    // 1 ÷ 300 rounds to 0.00. The loan itself is valid, so the refusal comes from the rule.
    EXPECT_THROW(saveLoan(ledger, loan("1", "0", 300), true, calendar), LedgerError);
    Loan elsewhere = loan("1000", "0", 10);
    elsewhere.accountID = "conto-sparito";
    EXPECT_THROW(saveLoan(ledger, elsewhere, true, calendar), KestrinError);
    Loan asIncome = loan("1000", "0", 10);
    // The rule is an expense, so an income category cannot be used for it.
    asIncome.categoryID = "stipendio";
    EXPECT_THROW(saveLoan(ledger, asIncome, true, calendar), LedgerError);
    // The loan must be missing too, not just the rule: a refused rule undoes the whole save.
    EXPECT_EQ(ledger, before);
    // Without the rule the same loans are fine.
    saveLoan(ledger, elsewhere, false, calendar);
    // The account unknown to the ledger matters only when a rule is made; the loan alone is stored
    // with it.
    EXPECT_EQ(ledger.loans.size(), 1u);
}

TEST_P(Loans, DeletingTakesTheRuleAlong)
{
    const Loan withRule = loan("1000", "0", 10);
    const Loan plain = loan("500", "0", 5);
    saveLoan(ledger, withRule, true, calendar);
    saveLoan(ledger, plain, false, calendar);
    // Same note, amount and category as the loan's own rule, with only the id different. Deleting
    // by anything other than the id would remove this one too.
    RecurringRule unrelated = ledger.recurringRules[0];
    unrelated.id = Uuid::random();
    ledger.recurringRules.push_back(unrelated);
    applyDueRecurringRules(ledger, on(2026, 2, 20), calendar);
    const std::size_t posted = ledger.transactions.size();

    Ledger unchanged = ledger;
    // An id that no loan has is ignored: no exception and no change.
    deleteLoan(unchanged, Uuid::random());
    EXPECT_EQ(unchanged, ledger);

    deleteLoan(ledger, plain.id);
    // The plain loan has no rule, so its deletion must leave both rules in place.
    EXPECT_EQ(ledger.recurringRules.size(), 2u);
    deleteLoan(ledger, withRule.id);
    EXPECT_TRUE(ledger.loans.empty());
    ASSERT_EQ(ledger.recurringRules.size(), 1u);
    EXPECT_EQ(ledger.recurringRules[0].id, unrelated.id);
    // Movements already posted are history and outlive both the loan and its rule.
    EXPECT_EQ(ledger.transactions.size(), posted);
}

} // namespace
} // namespace orvanta
