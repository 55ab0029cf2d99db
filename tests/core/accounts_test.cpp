/*
 * Checks how balances are worked out from a ledger's accounts and movements, and how accounts are
 * added, renamed, filtered and deleted. The first suite runs its tests once per test zone, on
 * small books whose results can be added up by hand. The second builds a large random book,
 * changes it in many ways and compares the balances with a plain pass over the movements. That
 * pass applies movements with applyTransaction, whose own behaviour the first suite pins, so a
 * difference there points to the block totals or to the way they are read.
 */
#include "core/accounts.h"
#include "core/recurring_rule.h"
#include "engine_test_support.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;

// The parameter is the name of the zone in which on() builds its dates. GoogleTest makes a new
// fixture for each test, so every test starts from a default Ledger, which already holds the main
// account "principale" at index 0.
class Accounts : public ::testing::TestWithParam<const char*> {
protected:
    Calendar calendar = zone(GetParam());
    Ledger ledger;
    Instant on(int y, int m, int d, int h = 12, int mi = 0, int s = 0) const { return at(calendar, y, m, d, h, mi, s); }
    void add(Transaction t) { ledger.transactions.push_back(std::move(t)); }
    // Runs an operation that must be refused and returns its error code, checking on the way that
    // the ledger is exactly as it was before. If nothing is thrown, the test is already marked as
    // failed and the returned code is just a filler. Exceptions of other types pass through to the
    // test.
    KestrinError::Code fails(auto&& operation)
    {
        const Ledger before = ledger;
        try {
            operation();
        } catch (const KestrinError& e) {
            EXPECT_EQ(ledger, before);
            return e.code();
        }
        ADD_FAILURE() << "no error";
        return KestrinError::Code::emptyName;
    }
};

INSTANTIATE_TEST_SUITE_P(Zones, Accounts, ::testing::ValuesIn(testZones));

// The latest instant there is, so that every movement counts whatever its date.
const Instant farFuture = Instant::max();

TEST_P(Accounts, EmptyBook)
{
    // The main account is listed with a zero balance even when the book has no movements.
    EXPECT_EQ(accountBalances(ledger, farFuture), (BalanceDictionary {{"principale", dec("0")}}));
}

TEST_P(Accounts, BalancesAtAnInstant)
{
    // Worked out at the chosen moment: the main account has 50 - 20 + 100 - 100 = 30, and the 7
    // spent a second later is left out. Savings has 1000 + 100 + 3 = 1103, as the transfer to
    // itself counts as money coming in. The unknown account gets its own entry, starting from
    // zero, and ends at -5.
    const Account savings = addAccount(ledger, "Risparmi", "banknote", dec("1000"));
    ledger.accounts[0].openingBalance = dec("50");
    const Instant moment = on(2025, 3, 10, 18);
    add(expense("20", moment)); // exactly at the instant: counts
    add(expense("7", moment + std::chrono::seconds(1))); // a second later: not yet
    add(income("100", on(2025, 3, 1)));
    add(transfer("100", on(2025, 3, 2), "principale", savings.id));
    add(expense("5", on(2025, 3, 3), "spesa", "conto-ghost")); // no such account
    add(transfer("3", on(2025, 3, 4), savings.id, savings.id)); // never let in, still defined

    const auto balances = accountBalances(ledger, moment);
    EXPECT_EQ(balances,
        (BalanceDictionary {{"principale", dec("30")}, {savings.id, dec("1103")}, {"conto-ghost", dec("-5")}}));
    for (const auto& [id, amount] : balances) {
        // The balance of a single account comes from a separate function, which must agree with
        // the dictionary for each entry, the unknown account included.
        EXPECT_EQ(balance(ledger, id, moment), amount) << id;
    }
    // One second later the 7 counts as well: 30 - 7 = 23.
    EXPECT_EQ(balance(ledger, "principale", moment + std::chrono::seconds(1)), dec("23"));
    // An id that neither an account nor a movement uses gives zero, not an error.
    EXPECT_EQ(balance(ledger, "nobody", moment), dec("0"));
}

TEST_P(Accounts, BuildingBlocks)
{
    // The first value given for a key wins, so "a" starts at 1 and the 9 is ignored. The transfer
    // then takes "a" to 1 - 5 = -4 and creates "c" at 5, and the income takes "b" to 2 + 3 = 5.
    auto balances = makeBalanceDictionary({{"a", dec("1")}, {"b", dec("2")}, {"a", dec("9")}});
    EXPECT_EQ(balances, (BalanceDictionary {{"a", dec("1")}, {"b", dec("2")}}));
    applyTransaction(transfer("5", on(2025, 1, 1), "a", "c"), balances);
    applyTransaction(income("3", on(2025, 1, 1), "altre-entrate", "b"), balances);
    EXPECT_EQ(balances, (BalanceDictionary {{"a", dec("-4")}, {"b", dec("5")}, {"c", dec("5")}}));

    // Two accounts with one id: the first one's opening balance.
    ledger.accounts.push_back(Account {"principale", "Copia", "star", dec("77"), std::nullopt});
    EXPECT_EQ(accountBalances(ledger, farFuture).at("principale"), dec("0"));
    EXPECT_EQ(balance(ledger, "principale", farFuture), dec("0"));
}

TEST_P(Accounts, FilteredToAnAccount)
{
    // A movement belongs to an account when the account is either its source or its destination.
    // Here X has its own expense and the incoming transfer, and the main account has the other
    // expense and that same transfer. The counts are therefore 2 and 2 although the book has three
    // movements.
    const Account x = addAccount(ledger, "X", "star", dec("0"));
    const Transaction own = expense("1", on(2025, 1, 1), "spesa", x.id);
    const Transaction other = expense("2", on(2025, 1, 2));
    const Transaction into = transfer("3", on(2025, 1, 3), "principale", x.id);
    for (const auto& t : {own, other, into}) {
        add(t);
    }
    // No account chosen means no filter: the whole ledger comes back.
    EXPECT_EQ(filtered(ledger, std::nullopt), ledger);
    const Ledger view = filtered(ledger, x.id);
    ASSERT_EQ(view.transactions.size(), 2u);
    EXPECT_EQ(view.transactions[0], own);
    EXPECT_EQ(view.transactions[1], into);
    // The list of accounts is not filtered, so the other end of a transfer can still be looked up
    // in the view.
    EXPECT_EQ(view.accounts, ledger.accounts);
    EXPECT_TRUE(filtered(ledger, "nobody").transactions.empty());
    EXPECT_EQ(transactionCountForAccount(ledger, x.id), 2u);
    EXPECT_EQ(transactionCountForAccount(ledger, "principale"), 2u);
    EXPECT_EQ(transactionCountForAccount(ledger, "nobody"), 0u);
}

TEST_P(Accounts, AddAndUpdateNames)
{
    const Account card = addAccount(ledger, "  Carta Oro \n", "creditcard", dec("12.5"));
    EXPECT_EQ(card.name, "Carta Oro");
    EXPECT_TRUE(card.id.starts_with("conto-"));
    // 6 characters for "conto-" and 36 for a UUID written with its hyphens.
    EXPECT_EQ(card.id.size(), 6u + 36u);
    EXPECT_EQ(ledger.accounts.back(), card);
    EXPECT_EQ(card.lowBalanceThreshold, std::nullopt);

    const std::string forty(40, 'a');
    struct Case {
        std::string name;
        std::optional<KestrinError::Code> error;
    };
    // Names are compared without regard to case or accents, so both variants of "Carta Oro" clash
    // with it. The length limit counts characters as a reader sees them: 39 letters plus an e with
    // a combining accent make 42 bytes but 40 characters, and pass. The accepted names do enter
    // the ledger, behind the card.
    for (const Case& c : std::vector<Case> {
             {"carta oro", KestrinError::Code::duplicateAccount},
             {"Càrta Oro", KestrinError::Code::duplicateAccount},
             {"   ", KestrinError::Code::emptyName},
             {forty + "b", KestrinError::Code::nameTooLong},
             {std::string(39, 'a') + "e\xCC\x81", std::nullopt}, // 40 user-perceived characters
             {forty, std::nullopt},
         }) {
        if (c.error) {
            EXPECT_EQ(fails([&] { addAccount(ledger, c.name, "star", dec("0")); }), *c.error) << c.name;
        } else {
            EXPECT_NO_THROW(addAccount(ledger, c.name, "star", dec("0"))) << c.name;
        }
    }

    Account changed = card;
    // Differs from the stored name in case and outer spaces alone. An account must not count as a
    // duplicate of itself, or such a rename would be refused.
    changed.name = " CARTA ORO ";
    changed.symbol = "wallet.bifold";
    changed.openingBalance = dec("3");
    changed.lowBalanceThreshold = dec("100");
    updateAccount(ledger, changed);
    const auto stored = ledger.account(card.id);
    EXPECT_EQ(stored->name, "CARTA ORO");
    EXPECT_EQ(stored->lowBalanceThreshold, dec("100"));
    EXPECT_EQ(ledger.accounts[1].id, card.id); // position kept

    Account unknown = card;
    unknown.id = "conto-nobody";
    // The name is invalid too, yet the error must be the unknown account: the id is checked before
    // the name.
    unknown.name = "";
    EXPECT_EQ(fails([&] { updateAccount(ledger, unknown); }), KestrinError::Code::unknownAccount);
    changed.name = ledger.accounts[0].name;
    EXPECT_EQ(fails([&] { updateAccount(ledger, changed); }), KestrinError::Code::duplicateAccount);
    changed.name = forty + "x";
    EXPECT_EQ(fails([&] { updateAccount(ledger, changed); }), KestrinError::Code::nameTooLong);
}

// Deleting an account hands its movements to the main account. A transfer between the two would
// then run from the main account to itself, so it becomes an ordinary expense under "altre-uscite"
// with no destination. Recurring rules get the same treatment.
TEST_P(Accounts, DeleteMovesToTheMainAccount)
{
    const Account x = addAccount(ledger, "X", "star", dec("0"));
    const Account y = addAccount(ledger, "Y", "star", dec("0"));
    const Transaction spent = expense("10", on(2025, 1, 1), "spesa", x.id);
    const Transaction toMain = transfer("20", on(2025, 1, 2), x.id, "principale");
    const Transaction toY = transfer("30", on(2025, 1, 3), x.id, y.id);
    const Transaction untouched = expense("40", on(2025, 1, 4), "spesa", y.id);
    for (const auto& t : {spent, toMain, toY, untouched}) {
        add(t);
    }
    // The rule's own account is left at its default, the main one, so deleting X would leave it
    // transferring to itself.
    RecurringRule intoX;
    intoX.id = Uuid::random();
    intoX.amount = dec("100");
    intoX.categoryID = "giroconto";
    intoX.transferToAccountID = x.id;
    intoX.frequency = RecurringRule::Frequency::weekly;
    intoX.startDate = on(2025, 1, 1);
    ledger.recurringRules.push_back(intoX);

    // Both refusals go through fails(), which also confirms that nothing was moved before the
    // error was thrown.
    EXPECT_EQ(fails([&] { deleteAccount(ledger, "principale"); }), KestrinError::Code::mainAccount);
    EXPECT_EQ(fails([&] { deleteAccount(ledger, "conto-nobody"); }), KestrinError::Code::unknownAccount);

    // Counts the movements that named X: the expense and the two transfers. The recurring rule is
    // changed as well but is not part of the number.
    EXPECT_EQ(deleteAccount(ledger, x.id), 3u);
    EXPECT_FALSE(ledger.hasAccount(x.id));
    ASSERT_EQ(ledger.accounts.size(), 2u);
    EXPECT_EQ(ledger.accounts[1].id, y.id);

    // The expected movements are copies of the originals with just the affected fields changed.
    // Comparing them whole shows that id, date and amount survive the move.
    Transaction expectSpent = spent;
    expectSpent.accountID = "principale";
    Transaction expectToMain = toMain;
    expectToMain.accountID = "principale";
    expectToMain.transferToAccountID.reset();
    expectToMain.categoryID = "altre-uscite";
    Transaction expectToY = toY;
    expectToY.accountID = "principale";
    EXPECT_EQ(ledger.transactions[0], expectSpent);
    EXPECT_EQ(ledger.transactions[1], expectToMain);
    EXPECT_EQ(ledger.transactions[2], expectToY);
    EXPECT_EQ(ledger.transactions[3], untouched);

    const RecurringRule& rule = ledger.recurringRules[0];
    EXPECT_EQ(rule.accountID, "principale");
    EXPECT_EQ(rule.transferToAccountID, std::nullopt);
    EXPECT_EQ(rule.categoryID, "altre-uscite");
    EXPECT_EQ(rule.kind, TransactionKind::expense);
    EXPECT_EQ(rule.frequency, RecurringRule::Frequency::weekly);
}

TEST_P(Accounts, DeleteRepairsEveryRuleRunningToItself)
{
    // Nothing in this book refers to X, so the deletion moves no movements and returns 0. The rule
    // that already ran from the main account to itself is repaired all the same.
    const Account x = addAccount(ledger, "X", "star", dec("0"));
    RecurringRule selfTransfer;
    selfTransfer.id = Uuid::random();
    selfTransfer.amount = dec("1");
    selfTransfer.categoryID = "giroconto";
    selfTransfer.transferToAccountID = "principale"; // from file: never let in by saving
    ledger.recurringRules.push_back(selfTransfer);
    const Transaction selfMovement = transfer("1", on(2025, 1, 1), "principale", "principale");
    add(selfMovement);
    EXPECT_EQ(deleteAccount(ledger, x.id), 0u);
    EXPECT_EQ(ledger.recurringRules[0].transferToAccountID, std::nullopt);
    EXPECT_EQ(ledger.recurringRules[0].categoryID, "altre-uscite");
    EXPECT_EQ(ledger.transactions[0], selfMovement); // movements that do not name the account stay
}

// Balances read whole blocks of movements through their totals; they must equal a plain fold of every
// movement through applyTransaction, whatever changes the book went through.
class BalancesAgainstAFold : public ::testing::Test {
protected:
    // A fixed seed lets a failing sequence of amounts, dates and changes be run again. The
    // movement ids are outside it, as they come from Uuid::random().
    std::mt19937 random {11};
    const Instant start = Instant(std::chrono::seconds(1'700'000'000));
    // Same length and same last eight bytes as each other, so only their front tells them apart.
    const std::vector<std::string> ids {"principale", "cassa", "conto-AAAAAAAA-0000-4000-8000-000000000001",
        "conto-BBBBBBBB-0000-4000-8000-000000000001", "conto-ghost-0000-4000-8000-000000000009", "ghost"};
    // Gives an index from 0 to n - 1. n must not be zero, as the remainder would be undefined.
    std::size_t pick(std::size_t n) { return random() % n; }
    // How often each way of reading a block came up, so the test shows it tried all three.
    std::size_t blocksWhole = 0;
    std::size_t blocksStraddling = 0;
    std::size_t blocksAfter = 0;

    std::string anyID() { return ids[pick(ids.size())]; }
    Transaction randomMovement(Instant near)
    {
        Transaction t;
        t.id = Uuid::random();
        const auto cents = static_cast<__int128>(1 + pick(500'000));
        // The same digits at three scales, so that sums have to line up amounts with different
        // exponents.
        const int exponent = -static_cast<int>(pick(3)); // 12.34, 123.4, 1234
        t.amount = Decimal::fromParts(cents, exponent);
        t.kind = pick(2) == 0 ? TransactionKind::expense : TransactionKind::income;
        t.categoryID = "spesa";
        t.accountID = anyID();
        // Three rolls in ten make a transfer. Roll 0 forces the destination to be the source, and
        // the other two can also hit it by chance.
        const auto roll = pick(10);
        if (roll < 3) {
            t.kind = TransactionKind::expense;
            t.categoryID = "giroconto";
            t.transferToAccountID = roll == 0 ? t.accountID.str() : anyID(); // self-transfers too
        }
        // Mostly in order, some far back, a few in the future (most blocks stay wholly in the past).
        const auto spread = pick(400);
        // Of 400 draws, 8 go up to 900 days before the start, 1 goes up to 900 days past the given
        // time, and the rest fall within an hour of it. One such outlier is enough to stretch the
        // span between a block's earliest and latest dates.
        t.date = spread < 8 ? start - std::chrono::hours(24 * static_cast<int>(1 + pick(900)))
            : spread == 8   ? near + std::chrono::hours(24 * static_cast<int>(1 + pick(900)))
                            : near + std::chrono::seconds(pick(3600));
        return t;
    }

    // The reference result: opening balances first, with the first account winning on a repeated
    // id, then each movement dated at or before the instant, one at a time and without using block
    // totals.
    static BalanceDictionary fold(const Ledger& ledger, Instant at)
    {
        std::vector<std::pair<std::string, Decimal>> openings;
        for (const Account& account : ledger.accounts) {
            openings.emplace_back(account.id, account.openingBalance);
        }
        BalanceDictionary balances = makeBalanceDictionary(openings);
        for (const Transaction& t : ledger.transactions) {
            if (t.date <= at) {
                applyTransaction(t, balances);
            }
        }
        return balances;
    }

    // Before everything, exactly at and a second before some movements' dates, mid-book, after all.
    std::vector<Instant> instants(const Ledger& ledger)
    {
        // The oldest date randomMovement can give is 900 days before the start, so 1000 days
        // before it lies ahead of the whole book and leaves the opening balances alone.
        std::vector<Instant> out {Instant::min(), start - std::chrono::hours(24 * 1000), Instant::max()};
        if (!ledger.transactions.empty()) {
            Instant last = Instant::min();
            for (const Transaction& t : ledger.transactions) {
                last = std::max(last, t.date);
            }
            out.push_back(last);
            // Asking at a movement's own date and one second earlier catches a comparison that is
            // off at the boundary, where the movement must count in one case and not in the other.
            for (int k = 0; k < 6; ++k) {
                const Instant d = ledger.transactions[pick(ledger.transactions.size())].date;
                out.push_back(d);
                out.push_back(d - std::chrono::seconds(1));
            }
            out.push_back(ledger.transactions[ledger.transactions.size() / 2].date);
        }
        return out;
    }

    void expectSameAsFold(const Ledger& ledger, const std::string& where)
    {
        for (const Instant at : instants(ledger)) {
            SCOPED_TRACE(where + " at " + std::to_string(at.time_since_epoch().count()));
            const BalanceDictionary expected = fold(ledger, at);
            ASSERT_EQ(accountBalances(ledger, at), expected);
            // Sorts the blocks by the dates in their totals: wholly at or before the instant, with
            // dates on both sides of it, or wholly after it. It checks nothing here; the test
            // compares the counters with minimums at the end.
            ledger.transactions.forEachChunkWithSummary(
                [&](std::span<const Transaction>, const TransactionBlockTotals& totals) {
                    (totals.latest <= at ? blocksWhole : totals.earliest <= at ? blocksStraddling : blocksAfter)++;
                });
            // Goes through all the ids, including those with no account. One missing from the
            // reference must give a zero balance.
            for (const std::string& id : ids) {
                const auto found = expected.find(id);
                EXPECT_EQ(balance(ledger, id, at), found == expected.end() ? Decimal() : found->second) << id;
            }
        }
    }
};

TEST_F(BalancesAgainstAFold, EveryChangeOfTheListAndOfCopies)
{
    Ledger ledger;
    ledger.accounts.push_back(Account {"cassa", "Cassa", "star", dec("12.5"), std::nullopt});
    ledger.accounts.push_back(Account {ids[2], "Carta", "star", dec("-3"), std::nullopt});
    ledger.accounts.push_back(Account {ids[3], "Risparmi", "star", dec("1000"), std::nullopt});
    ledger.accounts.push_back(Account {"cassa", "Doppione", "star", dec("99"), std::nullopt}); // first wins
    Instant clock = start;
    // Steps of 90 minutes are longer than the one-hour spread of an ordinary movement, so apart
    // from the outliers the list is built in date order.
    for (int i = 0; i < 1500; ++i) {
        clock += std::chrono::minutes(90);
        ledger.transactions.push_back(randomMovement(clock));
    }
    expectSameAsFold(ledger, "built");

    std::vector<Ledger> copies;
    for (int round = 0; round < 40; ++round) {
        // Copies are taken in rounds 0, 8, 16, 24 and 32 and compared again after the last round.
        // If changing the ledger altered a copy's movements but not their totals, or the reverse,
        // the two results would differ.
        if (round % 8 == 0) {
            copies.push_back(ledger); // diverges from here on; checked at the end
        }
        const std::size_t n = ledger.transactions.size();
        clock += std::chrono::minutes(90);
        // Forty rounds over ten kinds of change run each kind four times, and the balances are
        // compared after each round, so a failure names the change that caused it.
        switch (round % 10) {
        case 0:
            ledger.transactions.insert(pick(n + 1), randomMovement(clock - std::chrono::hours(24 * 30)));
            break;
        case 1:
            ledger.transactions.replace(pick(n), randomMovement(clock));
            break;
        case 2:
            // Changes the amount and the date in place. The new date can move the block's latest
            // one, so its sums and its date range both have to follow.
            ledger.transactions.modify(pick(n), [&](Transaction& t) {
                t.amount = t.amount + dec("0.01");
                t.date = clock + std::chrono::hours(24 * 400); // now in the future
            });
            break;
        case 3:
            for (int k = 0; k < 30; ++k) {
                // Reads the size afresh for each removal, because n was taken before the list
                // began to shrink.
                ledger.transactions.erase(pick(ledger.transactions.size()));
            }
            break;
        case 4:
            ledger.transactions.updateWhere([&](const Transaction& t) { return t.accountID == "ghost"; },
                [&](Transaction& t) { t.accountID = ids[3]; });
            break;
        case 5:
            ledger.transactions.eraseIf(
                [&](const Transaction& t) { return t.date.time_since_epoch().count() % 37 == 0; });
            break;
        case 6:
            ledger.addTransaction(expense("7.25", clock, "spesa", ids[2]));
            break;
        case 7: {
            Transaction changed = ledger.transactions[pick(n)];
            changed.kind = TransactionKind::income;
            changed.categoryID = "altre-entrate";
            changed.transferToAccountID.reset();
            changed.accountID = "cassa";
            ledger.updateTransaction(changed);
            break;
        }
        case 8:
            ledger.deleteTransaction(ledger.transactions[pick(n)].id);
            // Index 1 is the first of the two "cassa" accounts, the one whose opening balance
            // counts. The new opening must show in the balances although it belongs to no
            // movement.
            ledger.accounts[1].openingBalance = dec("0.5");
            break;
        default:
            for (int k = 0; k < 300; ++k) { // into new blocks and splits of old ones
                clock += std::chrono::minutes(7);
                ledger.transactions.push_back(randomMovement(clock));
                ledger.transactions.insert(pick(ledger.transactions.size()), randomMovement(clock));
            }
            break;
        }
        expectSameAsFold(ledger, "round " + std::to_string(round));
    }
    for (std::size_t c = 0; c < copies.size(); ++c) {
        expectSameAsFold(copies[c], "copy " + std::to_string(c));
    }
    // Deleting an account rewrites movements in many blocks at once.
    Ledger deleted = ledger;
    // Works on a copy, so the check on the original afterwards shows that rewriting many movements
    // did not reach back into it.
    deleteAccount(deleted, ids[3]);
    expectSameAsFold(deleted, "account deleted");
    expectSameAsFold(ledger, "before the deletion");
    // Without these minimums the comparisons could pass on books where one of the three kinds of
    // block hardly came up.
    EXPECT_GT(blocksWhole, 1000u);
    EXPECT_GT(blocksStraddling, 100u);
    EXPECT_GT(blocksAfter, 100u);
}

TEST_F(BalancesAgainstAFold, SumsThatCannotBeFormedFailAsAPlainScanDoes)
{
    Ledger ledger;
    Transaction huge = expense("1", start);
    // 9·10^18 times 10^19 is multiplied in 128 bits because no integer literal can hold the
    // product. With the exponent of 127 a single amount can still be stored, but the sum of three
    // cannot.
    huge.amount
        = Decimal::fromParts(static_cast<__int128>(9'000'000'000'000'000'000ULL) * 10'000'000'000'000'000'000ULL, 127);
    for (int i = 0; i < 3; ++i) {
        huge.id = Uuid::random();
        ledger.transactions.push_back(huge); // the list keeps working
    }
    EXPECT_THROW(fold(ledger, Instant::max()), std::overflow_error);
    EXPECT_THROW(accountBalances(ledger, Instant::max()), std::overflow_error);
    // One second before the movements none of them counts, so the sum that cannot be formed must
    // not get in the way: both ways return the opening balances without an error.
    EXPECT_EQ(accountBalances(ledger, start - std::chrono::seconds(1)), fold(ledger, start - std::chrono::seconds(1)));
}

TEST(KestrinError, NameTooLongText)
{
    // The text states the same limit of 40 that the name checks above enforce. EXPECT_STREQ
    // compares the characters, not the pointers.
    EXPECT_STREQ(KestrinError(KestrinError::Code::nameTooLong).what(),
        "Il nome del conto è troppo lungo (massimo 40 caratteri).");
}

} // namespace
} // namespace orvanta
