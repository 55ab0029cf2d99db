/*
 * Checks the ledger as a value: how it is built from LedgerData, which transactions it accepts,
 * how they are changed and found, and when two books count as equal. sampleLedger supplies a book
 * with the main account, one more account, one person and one custom category, and the expense and
 * transfer builders make transactions that fit it until a test alters them. outcome turns a thrown
 * error into text with its family in front, so a single comparison covers both. The expected
 * messages are Italian, so the tests need that language to be set, and the one that switches it
 * puts it back.
 */
#include "core/core_texts.h"
#include "core/ledger.h"

#include <functional>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {

Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}
Instant day(int y, int m, int d)
{
    // The eleven hours are added in UTC, so the instant does not depend on the machine's time
    // zone.
    return std::chrono::sys_days(std::chrono::year(y) / m / d) + std::chrono::hours(11);
}

// A fixed id, so that shares built in the test lambdas name the same person that sampleLedger
// registers. Uuid::random() serves as the unknown person.
const Uuid kGiulia = *Uuid::parse("0C4A3B6E-1D2F-4A5B-8C9D-0E1F2A3B4C5D");

Transaction expense(const char* amount, const char* category = "spesa")
{
    Transaction t;
    t.id = Uuid::random();
    t.kind = TransactionKind::expense;
    t.amount = dec(amount);
    t.date = day(2026, 3, 14);
    // accountID keeps its default, which validate accepts in the sample book; the account cases
    // have to overwrite it.
    t.categoryID = category;
    return t;
}

Transaction transfer(const char* from, const char* to)
{
    Transaction t = expense("100", "giroconto");
    t.accountID = from;
    t.transferToAccountID = std::string(to);
    return t;
}

Ledger sampleLedger()
{
    Ledger ledger;
    // Added behind the main account, which a new Ledger already contains.
    ledger.accounts.push_back(Account {"conto-carta", "Carta", "creditcard", Decimal(0), std::nullopt});
    ledger.people.push_back(Person {kGiulia, "Giulia"});
    ledger.customCategories.push_back(
        TransactionCategory {"custom-A", "Palestra", "figure.run", TransactionKind::expense});
    return ledger;
}

// "Family: message" of the first failure, or "ok".
std::string outcome(const std::function<void()>& action)
{
    // An exception outside these three families is not caught here and fails the calling test.
    try {
        action();
        return "ok";
    } catch (const LedgerError& e) {
        return std::string("LedgerError: ") + e.what();
    } catch (const KestrinError& e) {
        return std::string("KestrinError: ") + e.what();
    } catch (const SharedError& e) {
        return std::string("SharedError: ") + e.what();
    }
}

} // namespace

TEST(Ledger, EmptyBookHoldsOnlyTheMainAccount)
{
    const Ledger ledger;
    ASSERT_EQ(ledger.accounts.size(), 1u);
    EXPECT_EQ(ledger.accounts[0], Account::main());
    EXPECT_TRUE(ledger.transactions.empty());
    // Building from empty data restores the main account too, so both ways of making an empty book
    // agree.
    EXPECT_EQ(Ledger(LedgerData {}), ledger);
}

TEST(Ledger, NormalisationRestoresTheMainAccountAndSortsPeriods)
{
    LedgerData data;
    data.accounts = {Account {"a", "A", "bag", Decimal(0), std::nullopt}};
    const Uuid p1 = Uuid::random(), p2 = Uuid::random(), p3 = Uuid::random();
    // Given as p1, p2, p3 and expected as p2, p1, p3: the latest start comes first. p1 and p3 both
    // start on 2024-01-01, so they keep their input order.
    data.unemploymentPeriods = {UnemploymentPeriod {p1, day(2024, 1, 1), std::nullopt, ""},
        UnemploymentPeriod {p2, day(2025, 1, 1), day(2025, 2, 1), ""},
        UnemploymentPeriod {p3, day(2024, 1, 1), std::nullopt, "same start"}};
    const Ledger missing(data);
    ASSERT_EQ(missing.accounts.size(), 2u);
    // The missing main account is put at the front, ahead of the account that was given.
    EXPECT_EQ(missing.accounts[0].id, "principale");
    EXPECT_EQ(missing.unemploymentPeriods[0].id, p2);
    EXPECT_EQ(missing.unemploymentPeriods[1].id, p1); // stable for equal starts
    EXPECT_EQ(missing.unemploymentPeriods[2].id, p3);

    // The main account is recognised by its id, so a changed name is no reason to replace it. It
    // also stays third, where the data had it.
    Account renamedMain = Account::main();
    renamedMain.name = "Banca";
    data.accounts = {Account {"a", "A", "bag", Decimal(0), std::nullopt},
        Account {"b", "B", "bag", Decimal(0), std::nullopt}, renamedMain};
    const Ledger kept(data);
    ASSERT_EQ(kept.accounts.size(), 3u);
    EXPECT_EQ(kept.accounts[2], renamedMain);
    EXPECT_EQ(kept.snapshot().accounts, kept.accounts);
}

TEST(Ledger, NormalisationLeavesRuleBreakingContentAlone)
{
    LedgerData data;
    // Breaks two validate rules, the positive amount and the known category, yet construction
    // keeps it. Rules apply when a transaction is added or updated, so a book with bad records
    // still opens with all of them in place.
    Transaction broken = expense("-5", "nowhere");
    data.transactions.push_back(broken);
    data.transactions.push_back(broken); // duplicate id too
    const Ledger ledger(data);
    EXPECT_EQ(ledger.transactions.size(), 2u);
    EXPECT_EQ(ledger.transactions[0], broken);
}

TEST(Ledger, ValidationRunsInOrderAndReportsTheFirstFailure)
{
    struct Case {
        const char* label;
        std::function<Transaction()> make;
        std::string expected;
    };
    const std::string amountNotPositive = "LedgerError: L'importo deve essere maggiore di zero.";
    const std::string kindMismatch = "LedgerError: La categoria non corrisponde al tipo di movimento.";
    const std::string unknownAccount = "KestrinError: Il conto non esiste.";
    const std::string tooLarge = "SharedError: Le quote degli altri non possono superare la spesa.";
    // Several rows break more than one rule on purpose, and the expected text shows which check
    // comes first. The amount precedes everything else, then the destination of a giroconto, then
    // the shares, then the category. Moving a check inside validate changes which message these
    // rows get.
    const std::vector<Case> cases {
        {"plain expense", [] { return expense("30"); }, "ok"},
        {"custom category", [] { return expense("30", "custom-A"); }, "ok"},
        {"zero amount before an unknown category", [] { return expense("0", "nowhere"); }, amountNotPositive},
        {"negative amount", [] { return expense("-1"); }, amountNotPositive},
        {"giroconto without destination, before shares and category",
            [] {
                // Three things are wrong besides the missing destination: an income has shares,
                // the 50 exceeds the amount of 10, and the person is unknown. The destination is
                // still what gets reported.
                Transaction t = expense("10", "giroconto");
                t.kind = TransactionKind::income;
                t.setShares({PersonShare {Uuid::random(), dec("50")}});
                return t;
            },
            "KestrinError: Scegli il conto di destinazione del giroconto."},
        {"income with shares",
            [] {
                Transaction t = expense("30", "stipendio");
                t.kind = TransactionKind::income;
                t.setShares({PersonShare {kGiulia, dec("10")}});
                return t;
            },
            "SharedError: Si possono dividere solo le uscite."},
        {"shares adding up to the amount",
            [] {
                // 10 + 20 equals the amount of 30, and equality is allowed. The same person may
                // also appear twice.
                Transaction t = expense("30");
                t.setShares({PersonShare {kGiulia, dec("10")}, PersonShare {kGiulia, dec("20")}});
                return t;
            },
            "ok"},
        {"shares above the amount",
            [] {
                // 10 + 20.01 is 30.01, one cent above the amount, which is enough to be refused.
                Transaction t = expense("30");
                t.setShares({PersonShare {kGiulia, dec("10")}, PersonShare {kGiulia, dec("20.01")}});
                return t;
            },
            tooLarge},
        {"zero share",
            [] {
                // A share of zero gets the same message as shares that are too large, although the
                // sum is within the amount.
                Transaction t = expense("30");
                t.setShares({PersonShare {kGiulia, dec("0")}});
                return t;
            },
            tooLarge},
        {"unknown person before an unknown category",
            [] {
                // The shares add up to 2 of 30, so the sum passes. The second person is unknown,
                // and that is reported before the unknown category.
                Transaction t = expense("30", "nowhere");
                t.setShares({PersonShare {kGiulia, dec("1")}, PersonShare {Uuid::random(), dec("1")}});
                return t;
            },
            "SharedError: La persona non esiste più."},
        {"unknown category", [] { return expense("30", "nowhere"); },
            "LedgerError: La categoria «nowhere» non esiste."},
        {"expense in an income category", [] { return expense("30", "stipendio"); }, kindMismatch},
        {"unknown account",
            [] {
                Transaction t = expense("30");
                t.accountID = "conto-X";
                return t;
            },
            unknownAccount},
        {"transfer", [] { return transfer("principale", "conto-carta"); }, "ok"},
        {"transfer with shares (not examined)",
            [] {
                // A share of 500 for an unknown person on a transfer of 100 passes, because the
                // share rules are skipped once a destination is set.
                Transaction t = transfer("principale", "conto-carta");
                t.setShares({PersonShare {Uuid::random(), dec("500")}});
                return t;
            },
            "ok"},
        {"transfer from an unknown account", [] { return transfer("conto-X", "conto-carta"); }, unknownAccount},
        {"transfer to an unknown account", [] { return transfer("principale", "conto-X"); }, unknownAccount},
        {"transfer to the same account", [] { return transfer("principale", "principale"); },
            "KestrinError: Un giroconto va tra due conti diversi."},
        {"transfer in spesa",
            [] {
                // A destination account requires the category giroconto; an ordinary expense
                // category is a mismatch even though the kind fits.
                Transaction t = transfer("principale", "conto-carta");
                t.categoryID = "spesa";
                return t;
            },
            kindMismatch},
        {"income transfer",
            [] {
                Transaction t = transfer("principale", "conto-carta");
                t.kind = TransactionKind::income;
                return t;
            },
            kindMismatch},
        {"zero-amount transfer",
            [] {
                // Source and destination are also the same account, but the amount is checked
                // first.
                Transaction t = transfer("principale", "principale");
                t.amount = Decimal(0);
                return t;
            },
            amountNotPositive},
    };
    // One const book serves all the rows, so no row can influence the next.
    const Ledger ledger = sampleLedger();
    for (const Case& c : cases) {
        const Transaction t = c.make();
        EXPECT_EQ(outcome([&] { ledger.validate(t); }), c.expected) << c.label;
    }
}

TEST(Ledger, UnknownCategoryCarriesTheId)
{
    try {
        sampleLedger().validate(expense("1", "abc"));
        FAIL();
    } catch (const LedgerError& e) {
        EXPECT_EQ(e, LedgerError::unknownCategory("abc"));
        // Equality includes the detail and not just the code, so two unknown categories with
        // different ids are different errors.
        EXPECT_FALSE(e == LedgerError::unknownCategory("abd"));
        EXPECT_EQ(e.detail(), "abc");
    }
}

TEST(Ledger, AddUpdateDelete)
{
    Ledger ledger = sampleLedger();
    Transaction t = expense("12.5");
    ledger.addTransaction(t);
    ASSERT_EQ(ledger.transactions.size(), 1u);
    // The id alone makes it a duplicate; adding the identical transaction again is refused.
    EXPECT_EQ(outcome([&] { ledger.addTransaction(t); }), "LedgerError: Questo movimento esiste già.");

    const Ledger before = ledger;
    Transaction bad = t;
    bad.amount = Decimal(0);
    EXPECT_EQ(outcome([&] { ledger.updateTransaction(bad); }), "LedgerError: L'importo deve essere maggiore di zero.");
    // Comparing the whole book shows that a refused update writes nothing, so validation has to
    // come before the replacement.
    EXPECT_EQ(ledger, before);

    ledger.addTransaction(expense("1"));
    t.note = "changed";
    ledger.updateTransaction(t);
    EXPECT_EQ(ledger.transactions[0].note, "changed"); // replaced in place
    EXPECT_EQ(ledger.transaction(t.id)->note, "changed");
    EXPECT_EQ(before.transactions[0].note, ""); // the copy is independent

    EXPECT_EQ(ledger.deleteTransaction(t.id), t);
    EXPECT_EQ(ledger.transactions.size(), 1u);
    EXPECT_EQ(outcome([&] { ledger.updateTransaction(t); }), "LedgerError: Il movimento non esiste più.");
    const Ledger afterDelete = ledger;
    // Deleting an id that is gone returns nothing and leaves the book as it was, whereas updating
    // one throws.
    EXPECT_EQ(ledger.deleteTransaction(t.id), std::nullopt);
    EXPECT_EQ(ledger, afterDelete);
    EXPECT_FALSE(ledger.transaction(t.id));
}

TEST(Ledger, Lookups)
{
    Ledger ledger = sampleLedger();
    ledger.customCategories.push_back(
        TransactionCategory {"giroconto", "Finto", "tag", TransactionKind::income}); // only a broken file has this
    ledger.customCategories.push_back(TransactionCategory {"custom-B", "Rimborsi", "tag", TransactionKind::income});

    // The built-in transfer category wins over a custom one with the same id, so a damaged file
    // cannot turn transfers into income.
    EXPECT_EQ(ledger.category("giroconto"), TransactionCategory::transfer());
    EXPECT_EQ(ledger.category("casa")->name, "Casa");
    EXPECT_EQ(ledger.category("custom-A")->name, "Palestra");
    // Lookup goes by id and respects case: "Casa" is the display name, "casa" the id.
    EXPECT_FALSE(ledger.category("Casa"));

    const auto all = ledger.allCategories();
    // Thirteen built-in categories take indices 0 to 12 and the three custom ones follow, starting
    // with custom-A: 13 + 3 = 16.
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ(all[0].id, "spesa");
    EXPECT_EQ(all[13].id, "custom-A");

    const auto expenses = ledger.categories(TransactionKind::expense);
    // Ten built-in expense categories and custom-A. The transfer category is left out although a
    // transfer has the kind expense.
    EXPECT_EQ(expenses.size(), 11u);
    EXPECT_EQ(expenses.back().id, "custom-A");
    for (const auto& c : expenses) {
        EXPECT_NE(c.id, "giroconto");
    }
    const auto incomes = ledger.categories(TransactionKind::income);
    // Three built-in income categories plus the two custom ones. The custom giroconto is still
    // listed here, even though lookup by id passes it over.
    EXPECT_EQ(incomes.size(), 5u);
    EXPECT_EQ(incomes[0].id, "stipendio");

    EXPECT_EQ(ledger.account("conto-carta")->name, "Carta");
    EXPECT_FALSE(ledger.account("CONTO-CARTA"));

    ledger.addTransaction(expense("1", "casa"));
    ledger.addTransaction(expense("2", "casa"));
    ledger.addTransaction(expense("3"));
    EXPECT_EQ(ledger.transactionCount("casa"), 2u);
    EXPECT_EQ(ledger.transactionCount("svago"), 0u);
}

TEST(Ledger, EqualityCoversEveryFieldAndIgnoresBudgetOrder)
{
    Ledger a = sampleLedger();
    const Transaction t1 = expense("1");
    const Transaction t2 = expense("2");
    a.addTransaction(t1);
    a.addTransaction(t2);
    Ledger b = sampleLedger();
    b.addTransaction(t2);
    b.addTransaction(t1);
    // Both books hold the same two transactions, added in opposite order, so the order of
    // transactions counts.
    EXPECT_NE(a, b);

    Ledger c = a;
    Ledger d = a;
    c.budgets.emplace("spesa", dec("100"));
    c.budgets.emplace("casa", dec("50"));
    // 50.00 equals 50 because decimals compare by value, and budgets are matched by category,
    // whatever order they were added in.
    d.budgets.emplace("casa", dec("50.00"));
    d.budgets.emplace("spesa", dec("100"));
    EXPECT_EQ(c, d);

    // One change for each field of the book. A field added to Ledger needs its own entry here, or
    // an equality that ignores it would go unnoticed. The clear and pop_back entries work because
    // the sample book has something to remove.
    const std::vector<std::function<void(Ledger&)>> changes {
        [](Ledger& l) { l.transactions.modify(0, [](Transaction& t) { t.note = "x"; }); },
        [](Ledger& l) { l.customCategories.clear(); },
        [](Ledger& l) { l.budgets["svago"] = Decimal(1); },
        [](Ledger& l) { l.accounts.pop_back(); },
        [](Ledger& l) { l.recurringRules.push_back(RecurringRule {}); },
        [](Ledger& l) { l.categoryRules.push_back(CategoryRule {}); },
        [](Ledger& l) { l.unemploymentPeriods.push_back(UnemploymentPeriod {}); },
        [](Ledger& l) { l.savedSearches.push_back(SavedSearch {}); },
        [](Ledger& l) { l.savingsGoals.push_back(SavingsGoal {}); },
        [](Ledger& l) { l.loans.push_back(Loan {}); },
        [](Ledger& l) { l.assets.push_back(Asset {}); },
        [](Ledger& l) { l.ignoredSubscriptions.insert("netflix"); },
        [](Ledger& l) { l.dismissedAlerts.insert("alert"); },
        [](Ledger& l) { l.people.clear(); },
        [](Ledger& l) { l.sharedEntries.push_back(SharedEntry {}); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A fresh copy each time, so that the one change under test is the sole difference.
        Ledger changed = a;
        changes[i](changed);
        EXPECT_NE(changed, a) << "field " << i + 1;
        // The snapshot has to carry the field as well, or the change would be lost when the book
        // is turned back into LedgerData.
        EXPECT_NE(changed.snapshot(), a.snapshot()) << "field " << i + 1;
    }
}

TEST(LedgerError, DescriptionsFollowTheLanguage)
{
    EXPECT_STREQ(LedgerError(LedgerError::Code::budgetOnlyForExpenses).what(),
        "Il budget si imposta solo sulle categorie di uscita.");
    // The language is a setting shared by the whole program. Without restoring it, later tests
    // that expect Italian messages would fail. The checks in between use EXPECT, which carries on
    // after a failure, so the restoring call is still reached.
    const std::string previous = textLanguage();
    setTextLanguage("en");
    EXPECT_STREQ(LedgerError(LedgerError::Code::duplicateID).what(), "This movement already exists.");
    EXPECT_STREQ(LedgerError::unknownCategory("x").what(), "The category “x” does not exist.");
    EXPECT_EQ(TransactionCategory::transfer().name, "Transfer");
    setTextLanguage(previous);
    // Built after the language was put back, so it shows that the switch can be undone.
    EXPECT_STREQ(LedgerError(LedgerError::Code::duplicateID).what(), "Questo movimento esiste già.");
}
