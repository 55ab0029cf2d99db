/*
 * Checks savings goals in two parts: the figures derived from a goal at a given instant, and the
 * functions that change the goals kept in a ledger. The figure tests build goals directly, so they
 * can hold values that saving refuses, such as a target of zero. The editing tests go through the
 * ledger functions, where a refused change must throw a GoalError and leave the ledger as it was.
 * Contributions are the only source of the saved amount, which is why their order, their removal
 * and their survival through an edit are checked closely.
 */
#include "core/savings_goals.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;
using Status = SavingsGoal::Status;

class Goals : public ::testing::TestWithParam<const char*> {
protected:
    Calendar calendar = zone(GetParam());
    Ledger ledger;
    Instant on(int y, int m, int d, int h = 12, int mi = 0) const { return at(calendar, y, m, d, h, mi); }
    // Mid-March 2026, the "today" of every figure below.
    Instant now() const { return on(2026, 3, 15, 12); }

    // Builds a goal without saving it, so nothing is validated, trimmed or sorted: contributions
    // stay in the order given.
    SavingsGoal goal(std::string_view target, Instant createdAt, std::optional<Instant> deadline = std::nullopt,
        std::vector<std::pair<Instant, const char*>> contributions = {}) const
    {
        SavingsGoal g;
        g.id = Uuid::random();
        g.name = "Vacanza";
        g.target = dec(target);
        g.createdAt = createdAt;
        g.deadline = deadline;
        for (const auto& [date, amount] : contributions) {
            g.contributions.push_back({Uuid::random(), date, dec(amount), ""});
        }
        return g;
    }

    // Runs op, which must throw a GoalError, and returns its code for the caller to compare. The
    // copy taken first proves that the refused call changed nothing. If op throws nothing,
    // ADD_FAILURE has already failed the test, so the notFound returned at the end cannot make a
    // case that expects notFound pass.
    template <typename Op> GoalError::Code fails(Op op)
    {
        const Ledger before = ledger;
        try {
            op();
        } catch (const GoalError& e) {
            EXPECT_EQ(ledger, before);
            return e.code();
        }
        ADD_FAILURE() << "no error";
        return GoalError::Code::notFound;
    }
};

INSTANTIATE_TEST_SUITE_P(Zones, Goals, ::testing::ValuesIn(testZones));

TEST_P(Goals, Figures)
{
    // An empty months means no deadline. An empty needed means no deadline or nothing left to
    // save. An empty projected means that no date can be given.
    struct Case {
        const char* name;
        SavingsGoal goal;
        const char* saved;
        const char* remaining;
        double progress;
        std::optional<int> months;
        std::optional<const char*> needed;
        const char* average;
        Status status;
        std::optional<Instant> projected;
    };
    // Same calendar month as now(), so the average divides by one.
    const Instant created = on(2026, 3, 2);
    // Only about two weeks before now(), but in the previous calendar month, so the average
    // divides by two: 60 saved gives 30 a month.
    const Instant lastMonth = on(2026, 2, 27, 23, 30);
    // Months are counted by calendar month, never below one: March to June is 3, and 500 / 3 is
    // rounded up to 166.67. On track compares saved + average × months with the target: 300 + 100
    // × 3 reaches 600 but not 600.01. The projection rounds months up from today, so 300.01 / 100
    // gives 4 and lands on 15 July. It may fall after the deadline's day on a goal that is on
    // track: 15 June against 5 June.
    const std::vector<Case> cases = {
        {"nothing saved, deadline in June", goal("500", created, on(2026, 6, 10)), "0", "500", 0, 3, "166.67", "0",
            Status::behind, std::nullopt},
        {"nothing saved, deadline yesterday", goal("500", created, on(2026, 3, 14, 23, 59)), "0", "500", 0, 1, "500",
            "0", Status::overdue, std::nullopt},
        {"deadline today, earlier in the day", goal("500", created, on(2026, 3, 15, 0, 5)), "0", "500", 0, 1, "500",
            "0", Status::behind, std::nullopt},
        {"deadline last year", goal("500", created, on(2025, 11, 30)), "0", "500", 0, 1, "500", "0", Status::overdue,
            std::nullopt},
        {"nothing saved, no deadline", goal("500", created), "0", "500", 0, std::nullopt, std::nullopt, "0",
            Status::noDeadline, std::nullopt},
        {"two months left", goal("100", created, on(2026, 5, 1)), "0", "100", 0, 2, "50", "0", Status::behind,
            std::nullopt},
        {"three months left: rounded up", goal("100", created, on(2026, 6, 30)), "0", "100", 0, 3, "33.34", "0",
            Status::behind, std::nullopt},
        {"saved equals the target",
            goal("100", lastMonth, on(2026, 6, 1), {{on(2026, 2, 28, 9), "60"}, {on(2026, 3, 1, 9), "40"}}), "100", "0",
            1, 3, std::nullopt, "50", Status::completed, on(2026, 3, 1, 9)},
        {"saved above the target",
            goal("100", lastMonth, std::nullopt, {{on(2026, 3, 1, 9), "80"}, {on(2026, 3, 1, 9), "70"}}), "150", "0", 1,
            std::nullopt, std::nullopt, "75", Status::completed, on(2026, 3, 1, 9)},
        {"created last month, 60 saved", goal("160", lastMonth, std::nullopt, {{on(2026, 2, 28), "60"}}), "60", "100",
            0.375, std::nullopt, std::nullopt, "30", Status::noDeadline, on(2026, 7, 15, 12)},
        {"on track: saved plus the pace reaches the target",
            goal("600", on(2026, 1, 5), on(2026, 6, 5), {{on(2026, 1, 5), "300"}}), "300", "300", 0.5, 3, "100", "100",
            Status::onTrack, on(2026, 6, 15, 12)},
        {"behind by a cent", goal("600.01", on(2026, 1, 5), on(2026, 6, 5), {{on(2026, 1, 5), "300"}}), "300", "300.01",
            300 / 600.01, 3, "100.01", "100", Status::behind, on(2026, 7, 15, 12)},
        {"created in a later month divides by one", goal("100", on(2026, 5, 1), std::nullopt, {{now(), "40"}}), "40",
            "60", 0.4, std::nullopt, std::nullopt, "40", Status::noDeadline, on(2026, 5, 15, 12)},
        {"withdrawn below zero", goal("100", created, std::nullopt, {{on(2026, 3, 3), "10"}, {on(2026, 3, 4), "-30"}}),
            "-20", "120", 0, std::nullopt, std::nullopt, "-20", Status::noDeadline, std::nullopt},
        {"target of zero (read from a file)", goal("0", created, std::nullopt), "0", "0", 0, std::nullopt, std::nullopt,
            "0", Status::completed, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SavingsGoal& g = c.goal;
        EXPECT_EQ(g.savedAmount(), dec(c.saved));
        EXPECT_EQ(g.remainingAmount(), dec(c.remaining));
        // Compared with a few units of tolerance in the last place, as 300 / 600.01 has no exact
        // double. Progress stops at 1 above the target and at 0 below zero.
        EXPECT_DOUBLE_EQ(g.progress(), c.progress);
        // Completion has no column of its own: it must agree with the status in every case, the
        // zero target included.
        EXPECT_EQ(g.isCompleted(), c.status == Status::completed);
        EXPECT_EQ(g.monthsUntilDeadline(now(), calendar), c.months);
        EXPECT_EQ(g.monthlyAmountNeeded(now(), calendar),
            c.needed ? std::optional<Decimal>(dec(*c.needed)) : std::optional<Decimal> {});
        EXPECT_EQ(g.averageMonthlySaving(now(), calendar), dec(c.average));
        EXPECT_EQ(g.status(now(), calendar), c.status);
        EXPECT_EQ(g.projectedCompletionDate(now(), calendar), c.projected);
    }
}

// The average is carried unrounded: 100 over three months is 33.33…, not 33.33.
TEST_P(Goals, AverageIsNotRounded)
{
    // Created on 31 January, so January, February and March count as three months although only
    // about six weeks have passed.
    const SavingsGoal g = goal("1000", on(2026, 1, 31), std::nullopt, {{on(2026, 1, 31), "100"}});
    EXPECT_EQ(g.averageMonthlySaving(now(), calendar), dec("100") / dec("3"));
    EXPECT_NE(g.averageMonthlySaving(now(), calendar), dec("33.33"));
    // ceil(900 ÷ 33.33…) = ceil(27.000…) = 27 months.
    EXPECT_EQ(g.projectedCompletionDate(now(), calendar), on(2028, 6, 15, 12));
}

// A pace too slow to finish within a hundred years gives no date: the month count stays out of any
// integer conversion, even for a target beyond the range of every integer type.
TEST_P(Goals, SlowPaceHasNoDate)
{
    // In the month of now(), so the pace equals the amount saved. For 1201 with 1 saved, 1200 are
    // left at 1 a month: 1,200 months, the last count that still gives a date. One cent more
    // rounds up to 1,201 and gives none.
    const Instant created = on(2026, 3, 1);
    struct Case {
        const char* target;
        const char* saved;
        std::optional<Instant> projected;
    };
    for (const Case& c : std::vector<Case> {
             {"1201", "1", on(2126, 3, 15, 12)}, // exactly 1,200 months
             {"1201.01", "1", std::nullopt}, {"1202", "1", std::nullopt},
             {"100000000000000000000000000000000", "0.01", std::nullopt},
             {"1e120", "1e-120", std::nullopt}, // the quotient would leave the decimal range
         }) {
        SCOPED_TRACE(c.target);
        const SavingsGoal g = goal(c.target, created, std::nullopt, {{created, c.saved}});
        EXPECT_EQ(g.projectedCompletionDate(now(), calendar), c.projected);
        // Also fails on NaN, which compares false, so the extreme targets must still give a real
        // number.
        EXPECT_GE(g.progress(), 0.0);
    }
}

// The day of the month carries over and clamps to a shorter month's last day.
TEST_P(Goals, ProjectionClampsToTheMonthEnd)
{
    const Instant endOfJanuary = on(2026, 1, 31, 18);
    // One month counted and 100 saved leave 100 to go, hence one month. 31 January plus one month
    // becomes 28 February, with the hour kept.
    const SavingsGoal g = goal("200", endOfJanuary, std::nullopt, {{endOfJanuary, "100"}});
    EXPECT_EQ(g.projectedCompletionDate(endOfJanuary, calendar), on(2026, 2, 28, 18));
}

TEST_P(Goals, SaveValidatesTrimsAndKeepsHistory)
{
    // The target is invalid too, so getting emptyName shows that the name is checked first, and
    // that a name of blanks, newlines and tabs counts as empty.
    SavingsGoal blank = goal("0", now());
    blank.name = " \n\t ";
    EXPECT_EQ(fails([&] { saveSavingsGoal(ledger, blank); }), GoalError::Code::emptyName);
    SavingsGoal zero = goal("0", now());
    EXPECT_EQ(fails([&] { saveSavingsGoal(ledger, zero); }), GoalError::Code::targetNotPositive);
    SavingsGoal negative = goal("-5", now());
    EXPECT_EQ(fails([&] { saveSavingsGoal(ledger, negative); }), GoalError::Code::targetNotPositive);

    SavingsGoal bike = goal("800", now(), on(2025, 1, 1), {{on(2026, 3, 1), "50"}});
    bike.name = "  Bici\n";
    bike.symbol = "bicycle";
    saveSavingsGoal(ledger, bike);
    const SavingsGoal car = goal("9000", now());
    saveSavingsGoal(ledger, car);
    ASSERT_EQ(ledger.savingsGoals.size(), 2u);
    EXPECT_EQ(ledger.savingsGoals[0].name, "Bici");
    EXPECT_EQ(ledger.savingsGoals[0].deadline, on(2025, 1, 1)); // a past deadline is stored as given
    EXPECT_EQ(ledger.savingsGoals[0].contributions.size(), 1u); // a new goal keeps what it carries

    // Editing replaces the goal in place but never its history.
    SavingsGoal edited = ledger.savingsGoals[0];
    edited.name = "Bicicletta";
    edited.target = dec("900");
    // A changed history in the edited copy must be ignored: the contributions checked below are
    // still the 50 saved with bike, not this 700.
    edited.contributions = {{Uuid::random(), now(), dec("700"), "forged"}};
    // The id matches a stored goal, so this replaces the entry at index 0 instead of adding a
    // third, and car keeps its place.
    saveSavingsGoal(ledger, edited);
    ASSERT_EQ(ledger.savingsGoals.size(), 2u);
    EXPECT_EQ(ledger.savingsGoals[0].name, "Bicicletta");
    EXPECT_EQ(ledger.savingsGoals[0].target, dec("900"));
    EXPECT_EQ(ledger.savingsGoals[0].contributions, bike.contributions);
    EXPECT_EQ(ledger.savingsGoals[1], car);

    const Ledger before = ledger;
    // An unknown id is ignored without an error, unlike in addContribution, which throws notFound.
    deleteSavingsGoal(ledger, Uuid::random());
    EXPECT_EQ(ledger, before);
    deleteSavingsGoal(ledger, bike.id);
    ASSERT_EQ(ledger.savingsGoals.size(), 1u);
    EXPECT_EQ(ledger.savingsGoals[0].id, car.id);
}

TEST_P(Goals, Contributions)
{
    const SavingsGoal g = goal("1000", now());
    saveSavingsGoal(ledger, g);
    // Checks in order: the goal, then zero, then the saved amount.
    EXPECT_EQ(fails([&] { addContribution(ledger, dec("0"), Uuid::random(), now(), ""); }), GoalError::Code::notFound);
    EXPECT_EQ(fails([&] { addContribution(ledger, dec("0"), g.id, now(), ""); }), GoalError::Code::zeroContribution);
    // Nothing is saved yet, so even one cent is too much to withdraw.
    EXPECT_EQ(
        fails([&] { addContribution(ledger, dec("-0.01"), g.id, now(), ""); }), GoalError::Code::withdrawalTooLarge);

    const Instant march10 = on(2026, 3, 10, 18, 45);
    addContribution(ledger, dec("100"), g.id, march10, "  primo\n");
    addContribution(ledger, dec("50"), g.id, march10, "secondo");
    // Added last but dated 2 March, so it must go to the front: contributions are kept by date,
    // not by order of adding.
    addContribution(ledger, dec("25"), g.id, on(2026, 3, 2, 8), "prima di tutti");
    // A reference into the stored goal, not a copy. It stays usable only while savingsGoals
    // neither moves nor drops that goal.
    const auto& added = ledger.savingsGoals[0].contributions;
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0].note, "prima di tutti");
    EXPECT_EQ(added[1].note, "primo"); // trimmed
    EXPECT_EQ(added[1].date, march10); // not moved to noon
    EXPECT_EQ(added[2].note, "secondo"); // same date: order of adding
    EXPECT_NE(added[1].id, added[2].id);

    // 25 + 100 + 50 = 175 is saved: one cent above it is refused, while the exact sum on the next
    // line is accepted and leaves zero.
    EXPECT_EQ(
        fails([&] { addContribution(ledger, dec("-175.01"), g.id, now(), ""); }), GoalError::Code::withdrawalTooLarge);
    addContribution(ledger, dec("-175"), g.id, now(), "tutto");
    EXPECT_EQ(ledger.savingsGoals[0].savedAmount(), dec("0"));

    // Removing a deposit may leave the saved amount below zero.
    const Uuid deposit = ledger.savingsGoals[0].contributions[1].id;
    deleteContribution(ledger, deposit, g.id);
    EXPECT_EQ(ledger.savingsGoals[0].contributions.size(), 3u);
    EXPECT_EQ(ledger.savingsGoals[0].savedAmount(), dec("-100"));

    const Ledger before = ledger;
    // Both ids must match: an unknown contribution in a real goal, or a real contribution under an
    // unknown goal, changes nothing and throws nothing.
    deleteContribution(ledger, Uuid::random(), g.id);
    deleteContribution(ledger, ledger.savingsGoals[0].contributions[0].id, Uuid::random());
    EXPECT_EQ(ledger, before);
}

TEST(GoalError, ItalianDescriptions)
{
    using Code = GoalError::Code;
    const std::vector<std::pair<Code, const char*>> cases = {
        {Code::emptyName, "Scrivi un nome per l'obiettivo."},
        {Code::targetNotPositive, "La cifra da raggiungere deve essere maggiore di zero."},
        {Code::zeroContribution, "Il versamento non può essere zero."},
        {Code::withdrawalTooLarge, "Non puoi ritirare più di quanto hai messo da parte."},
        {Code::notFound, "L'obiettivo non esiste più."},
    };
    for (const auto& [code, text] : cases) {
        // EXPECT_STREQ compares the characters, not the pointers, so any change to the wording or
        // its accents fails here.
        EXPECT_STREQ(GoalError(code).what(), text);
    }
}

} // namespace
} // namespace orvanta
