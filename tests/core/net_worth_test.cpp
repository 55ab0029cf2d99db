/*
 * Checks what a ledger is worth at a given moment: account balances plus asset values minus loan
 * debts. The first fixture starts from a plain ledger and covers assets, their valuations and the
 * dates of the history points. The second one extends it with a full book, whose figures are first
 * fixed by hand for a few moments and then used to show that netWorthHistory gives the same result
 * as currentNetWorth at each of its dates. The tests run once per zone, and dates are built with
 * the zone's own calendar, so the expected figures are the same in all of them.
 */
#include "core/accounts.h"
#include "core/asset.h"
#include "core/loan.h"
#include "core/net_worth.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;

class NetWorthTest : public ::testing::TestWithParam<const char*> {
protected:
    Calendar calendar = zone(GetParam());
    Ledger ledger;
    Instant on(int y, int m, int d, int h = 12, int mi = 0, int s = 0) const { return at(calendar, y, m, d, h, mi, s); }
    Asset asset(std::vector<Asset::Valuation> valuations, std::string name = "Casa") const
    {
        return Asset(Uuid::random(), std::move(name), "house", std::move(valuations));
    }
    // Runs an operation that must throw a WealthError and hands back its code. The ledger is
    // copied first and compared in the handler, so an operation that changes something before it
    // throws fails here. Without an exception the failure is recorded and the returned code merely
    // satisfies the return type.
    WealthError::Code fails(auto&& operation)
    {
        const Ledger before = ledger;
        try {
            operation();
        } catch (const WealthError& e) {
            EXPECT_EQ(ledger, before);
            return e.code();
        }
        ADD_FAILURE() << "no error";
        return WealthError::Code::tooManyMonths;
    }
};

INSTANTIATE_TEST_SUITE_P(Zones, NetWorthTest, ::testing::ValuesIn(testZones));

TEST_P(NetWorthTest, AssetValueAtADate)
{
    // Given newest first on purpose, so that front() below proves the sort.
    const Asset car = asset({{on(2026, 3, 10), dec("150")}, {on(2026, 1, 10), dec("100")}});
    EXPECT_EQ(car.valuations.front().value, dec("100")); // sorted by the constructor
    // Before the first valuation the asset is worth zero. From then on each valuation counts from
    // its own instant until the next one: 100 from 10 January through February, 150 from 10 March.
    EXPECT_EQ(car.value(on(2026, 1, 1)), dec("0"));
    EXPECT_EQ(car.value(on(2026, 1, 10)), dec("100"));
    EXPECT_EQ(car.value(on(2026, 2, 28, 23, 59, 59)), dec("100"));
    EXPECT_EQ(car.value(on(2026, 3, 31, 23, 59, 59)), dec("150"));
    EXPECT_EQ(car.latestValue(), dec("150"));
    EXPECT_EQ(asset({}).latestValue(), dec("0"));
    EXPECT_EQ(asset({}).value(on(2030, 1, 1)), dec("0"));
}

TEST_P(NetWorthTest, SavingAssets)
{
    // Both the name and the value are invalid here, and emptyName must win: the name is checked
    // before the valuations.
    Asset blank = asset({{on(2026, 1, 1), dec("-5")}}, " \t\n");
    EXPECT_EQ(fails([&] { saveAsset(ledger, blank); }), WealthError::Code::emptyName);
    // Zero is accepted and the second entry is the one refused, so the check has to go past the
    // first valuation.
    Asset negative = asset({{on(2026, 1, 1), dec("0")}, {on(2026, 2, 1), dec("-0.01")}});
    EXPECT_EQ(fails([&] { saveAsset(ledger, negative); }), WealthError::Code::negativeValue);

    // Built field by field, as a file or the editor may hand it over: out of order.
    Asset house;
    house.id = Uuid::random();
    house.name = "  Casa al mare ";
    house.symbol = "house";
    // Filled in without the constructor, so saveAsset has to do the sorting. The two entries of 1
    // May share a date and must keep their given order, 3 before 4, because the later one in the
    // list is the value that counts.
    house.valuations = {
        {on(2026, 5, 1), dec("3")}, {on(2026, 1, 1), dec("1")}, {on(2026, 5, 1), dec("4")}, {on(2026, 3, 1), dec("0")}};
    const Asset car = asset({{on(2026, 1, 1), dec("9000")}}, "Auto");
    saveAsset(ledger, house);
    saveAsset(ledger, car);
    ASSERT_EQ(ledger.assets.size(), 2u);
    EXPECT_EQ(ledger.assets[0].name, "Casa al mare");
    EXPECT_EQ(ledger.assets[0].valuations,
        (std::vector<Asset::Valuation> {{on(2026, 1, 1), dec("1")}, {on(2026, 3, 1), dec("0")},
            {on(2026, 5, 1), dec("3")}, {on(2026, 5, 1), dec("4")}}));

    // Saving an id that is already stored replaces that asset where it stands: the list keeps two
    // entries, the house stays first, and its valuations may become empty.
    house.symbol = "building";
    house.valuations.clear();
    saveAsset(ledger, house);
    ASSERT_EQ(ledger.assets.size(), 2u);
    EXPECT_EQ(ledger.assets[0].symbol, "building");
    EXPECT_TRUE(ledger.assets[0].valuations.empty());
    EXPECT_EQ(ledger.assets[1].id, car.id);

    // Deleting an unknown id is no error and leaves the ledger equal to what it was.
    Ledger unchanged = ledger;
    deleteAsset(unchanged, Uuid::random());
    EXPECT_EQ(unchanged, ledger);
    deleteAsset(ledger, house.id);
    ASSERT_EQ(ledger.assets.size(), 1u);
    EXPECT_EQ(ledger.assets[0].id, car.id);
}

TEST_P(NetWorthTest, AddingValuations)
{
    const Asset car = asset({{on(2026, 1, 10), dec("100")}, {on(2026, 3, 10), dec("150")}});
    saveAsset(ledger, car);
    EXPECT_EQ(
        fails([&] { addValuation(ledger, dec("-1"), car.id, on(2026, 4, 1)); }), WealthError::Code::negativeValue);
    // The value is checked before the asset is looked up: a negative value raises the error even
    // when the id is unknown. With a valid value the unknown id is silently ignored, as the next
    // step shows.
    EXPECT_EQ(fails([&] { addValuation(ledger, dec("-1"), Uuid::random(), on(2026, 4, 1)); }),
        WealthError::Code::negativeValue);

    const Ledger before = ledger;
    addValuation(ledger, dec("5"), Uuid::random(), on(2026, 4, 1));
    EXPECT_EQ(ledger, before);

    addValuation(ledger, dec("120"), car.id, on(2026, 1, 10)); // same day as the first: counts from then on
    // Zero is a real valuation, not a missing one: the car is worth 0 from 1 February until the
    // 150 of 10 March.
    addValuation(ledger, dec("0"), car.id, on(2026, 2, 1));
    const Asset& stored = ledger.assets[0];
    ASSERT_EQ(stored.valuations.size(), 4u);
    EXPECT_EQ(stored.value(on(2026, 1, 20)), dec("120"));
    EXPECT_EQ(stored.value(on(2026, 2, 20)), dec("0"));
    // The latest value goes by date, not by the order of adding, so the two late additions leave
    // it at 150.
    EXPECT_EQ(stored.latestValue(), dec("150"));
}

TEST_P(NetWorthTest, HistoryPointsAreMonthEndsThenNow)
{
    const Instant now = on(2026, 5, 15, 10);
    const auto history = netWorthHistory(ledger, 12, now, calendar);
    ASSERT_EQ(history.size(), 12u);
    for (int i = 0; i < 11; ++i) {
        // Months past 12 run into the next year: i = 10 asks for month 16 of 2025, which is April
        // 2026. The point is one second before the month's exclusive end, that is 23:59:59 on its
        // last day.
        const Instant monthEnd = calendar.monthInterval(on(2025, 6 + i, 1)).end - std::chrono::seconds(1);
        EXPECT_EQ(history[static_cast<std::size_t>(i)].date, monthEnd) << i;
        const auto c = calendar.components(monthEnd);
        EXPECT_EQ(c.hour * 10000 + c.minute * 100 + c.second, 235959);
        EXPECT_EQ(c.day, calendar.daysInMonth(monthEnd));
    }
    EXPECT_EQ(calendar.components(history[0].date).month, 6);
    EXPECT_EQ(calendar.components(history[10].date).month, 4);
    EXPECT_EQ(history.back().date, now);

    // A count of zero or less gives an empty list, and a count of one gives just the present
    // moment without any month end.
    EXPECT_TRUE(netWorthHistory(ledger, 0, now, calendar).empty());
    EXPECT_TRUE(netWorthHistory(ledger, -3, now, calendar).empty());
    const auto single = netWorthHistory(ledger, 1, now, calendar);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].date, now);
}

// A book with every kind of movement around the month ends, two assets and two loans.
class NetWorthBook : public NetWorthTest {
protected:
    // The id of the second account, kept as a string of its own because the accounts list grows
    // again in SetUp.
    std::string savings;
    void SetUp() override
    {
        ledger.accounts[0].openingBalance = dec("1000");
        savings = addAccount(ledger, "Risparmi", "banknote", dec("500")).id;
        auto add = [&](Transaction t) { ledger.transactions.push_back(std::move(t)); };
        add(expense("10", on(2026, 3, 31)));
        add(income("2000", on(2026, 4, 1)));
        add(transfer("300", on(2026, 4, 2), "principale", savings));
        add(expense("25.5", on(2025, 12, 24), "svago", savings));
        add(expense("40", on(2026, 5, 15))); // today, at noon
        add(income("999", on(2026, 6, 1))); // the future
        add(expense("77", on(2026, 2, 1), "spesa", "conto-sparito")); // no such account
        add(expense("1", on(2024, 1, 1))); // before every point
        // The same id twice in the list: its balance counts once per entry.
        ledger.accounts.push_back(Account {savings, "Doppione", "star", dec("123"), std::nullopt});

        ledger.assets.push_back(asset({{on(2026, 1, 10), dec("100")}, {on(2026, 3, 10), dec("150")}}));
        ledger.assets.push_back(asset({{on(2025, 8, 1), dec("20000")}}, "Auto"));
        // First payment next month: the whole principal at every point.
        ledger.loans.push_back(Loan {
            Uuid::random(), "Futuro", dec("10000"), dec("4"), 24, on(2026, 6, 1), "principale", "casa", std::nullopt});
        ledger.loans.push_back(Loan {Uuid::random(), "Auto", dec("1200"), dec("0"), 12, on(2025, 10, 5), "principale",
            "trasporti", std::nullopt});
    }
};

INSTANTIATE_TEST_SUITE_P(Zones, NetWorthBook, ::testing::ValuesIn(testZones));

TEST_P(NetWorthBook, FiguresAtAMoment)
{
    struct Case {
        Instant moment;
        const char* accounts;
        const char* assets;
        const char* debts;
    };
    // Opening balances 1000 + 500 + 500 (the repeated entry reads the first one's balance); the
    // car loan pays 100 on the 5th of each month from October.
    const std::vector<Case> cases {
        {on(2026, 3, 31, 23, 59, 59), "1938", "20150", "10600"}, {on(2026, 4, 1, 11), "1938", "20150", "10600"},
        {on(2026, 4, 1, 12), "3938", "20150", "10600"},
        {on(2026, 4, 30, 23, 59, 59), "4238", "20150", "10500"}, // the transfer moved 300 to a doubled account
        {on(2026, 5, 15, 10), "4238", "20150", "10400"},
        {on(2026, 5, 15, 14), "4198", "20150", "10400"}, // today's expense counts from noon
    };
    // The first row in numbers: opening balances of 2000, less 10 and 1 on the main account, less
    // 25.5 twice because the savings entry is doubled, make 1938. The 77 on the missing account is
    // ignored. Assets are 150 + 20000, and debts are 10000 plus 1200 less six payments of 100 from
    // October to March. April's transfer then takes 300 once and adds it twice, hence 3938 to
    // 4238.
    for (const Case& c : cases) {
        SCOPED_TRACE(calendar.components(c.moment).day);
        const NetWorth worth = currentNetWorth(ledger, c.moment, calendar);
        EXPECT_EQ(worth, (NetWorth {dec(c.accounts), dec(c.assets), dec(c.debts)}));
        EXPECT_EQ(worth.net(), dec(c.accounts) + dec(c.assets) - dec(c.debts));
    }
}

TEST_P(NetWorthBook, EveryHistoryPointIsTheNetWorthAtItsDate)
{
    // The moments stand on both sides of noon on a day with an expense, exactly on a month start,
    // where the previous point is one second earlier, and after the last movement.
    for (const Instant now : {on(2026, 5, 15, 10), on(2026, 5, 15, 14), on(2026, 4, 1, 0), on(2027, 1, 1)}) {
        // Forty points reach back into 2023, before the oldest movement of the book.
        for (const int months : {1, 2, 12, 40}) {
            const auto history = netWorthHistory(ledger, months, now, calendar);
            ASSERT_EQ(history.size(), static_cast<std::size_t>(months));
            for (const NetWorthPoint& point : history) {
                EXPECT_EQ(point.value, currentNetWorth(ledger, point.date, calendar))
                    << calendar.components(point.date).month << "/" << calendar.components(point.date).year;
            }
            EXPECT_EQ(history.back().value, currentNetWorth(ledger, now, calendar));
        }
    }
    const auto history = netWorthHistory(ledger, 12, on(2026, 5, 15, 10), calendar);
    EXPECT_EQ(history[9].value.accounts, dec("1938")); // March: the expense of the 31st counts
    EXPECT_EQ(history[10].value.accounts, dec("4238")); // April: the income of the 1st only here
    for (const auto& point : history) {
        EXPECT_GE(point.value.debts, dec("10000"));
    }
}

TEST_P(NetWorthBook, ATransferLeavesTheAccountsUnchanged)
{
    // With the savings entry doubled, a transfer of 250 out of it would be taken off twice and
    // added once, and the total would drop by 250.
    ledger.accounts.pop_back(); // no doubled entry here
    const Instant now = on(2026, 5, 20);
    const NetWorth before = currentNetWorth(ledger, now, calendar);
    ledger.transactions.push_back(transfer("250", on(2026, 5, 18), savings, "principale"));
    EXPECT_EQ(currentNetWorth(ledger, now, calendar), before);
    EXPECT_EQ(netWorthHistory(ledger, 3, now, calendar).back().value, before);
}

TEST_P(NetWorthBook, BookWithoutAccounts)
{
    // The movements stay in the ledger but belong to no listed account, so the accounts figure
    // must be zero in both calculations.
    ledger.accounts.clear(); // only possible for a book built directly
    const Instant now = on(2026, 5, 20);
    const auto history = netWorthHistory(ledger, 2, now, calendar);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.back().value, currentNetWorth(ledger, now, calendar));
    EXPECT_EQ(history.back().value.accounts, dec("0"));
}

} // namespace
} // namespace orvanta
