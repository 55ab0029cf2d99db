// The screens' changes through the model: the shared change road (success stores and saves, a refusal
// hands the message back and leaves everything alone), the steps some operations add, and quick add.

#include "app/model/app_texts.h"
#include "core/account.h"
#include "core/category_rules.h"
#include "core/custom_categories.h"
#include "core/search.h"
#include "core/subscriptions.h"
#include "tests/app/model/model_test_support.h"

#include <gmock/gmock.h>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

using ModelOperationsTest = test::ModelTest;

// Builds a second account for tests that need one beside "principale". The default id is the one
// the account filter tests select, so changing it here means changing it there too.
Account card(std::string id = "conto-carta", std::string name = "Carta")
{
    return Account {std::move(id), std::move(name), "creditcard", Decimal(0), std::nullopt};
}

// Each call draws a fresh id, so two rules built from the same texts are still different rules.
// Cases that need the id read it back from the book they filled.
CategoryRule rule(std::string pattern, std::string categoryID)
{
    CategoryRule r;
    r.id = Uuid::random();
    r.pattern = std::move(pattern);
    r.categoryID = std::move(categoryID);
    return r;
}

// The filter stays at its defaults, which is enough for tests that look only at the name, the id
// or the position.
SavedSearch savedSearch(std::string name)
{
    return SavedSearch {Uuid::random(), std::move(name), TransactionFilter {}};
}

// ---------------------------------------------------------------------------------------------------
// Operations that answer a message

using test::AttemptCase;

const Instant march15 = zone("Europe/Rome").date(2026, 3, 15, 12);

// Each case gives a name, a change to the starting book, the call, the expected message and a
// check of the stored book, null for the refusals. The messages are functions, so they are built
// when called and not while this table is built. The budget cases show the parsing: " 250,00\t" is
// trimmed and stored as 250, while the blank " \t " removes the existing budget of 100 and counts
// as a success.
std::vector<AttemptCase> attemptCases()
{
    const auto noBook = [](LedgerData&) {};
    // An empty text stands for success; the refused cases give the text the screen would show.
    const auto success = [] { return QString(); };
    return {
        {"AddCustomCategory", noBook,
            [](LedgerViewModel& m, const LedgerData&) {
                return m.addCustomCategory("Palestra", "dumbbell", TransactionKind::expense);
            },
            success,
            [](const Ledger& l) {
                // The assertion leaves only this lambda when it fails, which is enough to keep the
                // next line from indexing an empty list.
                ASSERT_EQ(l.customCategories.size(), 1u);
                EXPECT_EQ(l.customCategories[0].name, "Palestra");
            }},
        {"AddCustomCategoryWithoutName", noBook,
            [](LedgerViewModel& m, const LedgerData&) {
                // Two spaces count as no name, so the refusal has to come from the trimmed text
                // and not from a plain emptiness test.
                return m.addCustomCategory("  ", "dumbbell", TransactionKind::expense);
            },
            [] { return QString::fromStdString(CategoryError(CategoryErrorCode::emptyName).what()); }, nullptr},
        {"RenameCustomCategory",
            [](LedgerData& b) {
                // The category is put in the book under a fixed id, so the call can name it and
                // the check can find it at position 0.
                b.customCategories.push_back({"custom-a", "Palestra", "dumbbell", TransactionKind::expense});
            },
            [](LedgerViewModel& m, const LedgerData&) { return m.renameCustomCategory("custom-a", "Piscina", "drop"); },
            success, [](const Ledger& l) { EXPECT_EQ(l.customCategories.at(0).name, "Piscina"); }},
        {"DeleteBuiltInCategory", noBook,
            [](LedgerViewModel& m, const LedgerData&) { return m.deleteCustomCategory("spesa"); },
            [] { return QString::fromStdString(CategoryError(CategoryErrorCode::notCustom).what()); }, nullptr},
        {"SetBudget", noBook, [](LedgerViewModel& m, const LedgerData&) { return m.setBudget(" 250,00\t", "spesa"); },
            success, [](const Ledger& l) { EXPECT_EQ(l.budgets.at("spesa"), dec("250")); }},
        {"SetBudgetBlankRemovesIt", [](LedgerData& b) { b.budgets["spesa"] = dec("100"); },
            [](LedgerViewModel& m, const LedgerData&) { return m.setBudget(" \t ", "spesa"); }, success,
            [](const Ledger& l) { EXPECT_TRUE(l.budgets.empty()); }},
        {"SetBudgetNotAnAmount", noBook,
            [](LedgerViewModel& m, const LedgerData&) { return m.setBudget("abc", "spesa"); },
            [] { return appText("Scrivi un importo, per esempio 250 o 250,00."); }, nullptr},
        {"SetBudgetOnIncome", noBook,
            [](LedgerViewModel& m, const LedgerData&) { return m.setBudget("10", "stipendio"); },
            [] { return QString::fromStdString(LedgerError(LedgerErrorCode::budgetOnlyForExpenses).what()); }, nullptr},
        {"SaveRule", noBook,
            [](LedgerViewModel& m, const LedgerData&) { return m.saveRule(rule("  netflix ", "abbonamenti")); },
            success,
            [](const Ledger& l) {
                // The pattern went in as "  netflix " and must be stored without the outer spaces.
                ASSERT_EQ(l.categoryRules.size(), 1u);
                EXPECT_EQ(l.categoryRules[0].pattern, "netflix");
            }},
        {"SaveRuleWithoutPattern", noBook,
            [](LedgerViewModel& m, const LedgerData&) { return m.saveRule(rule(" ", "abbonamenti")); },
            [] { return QString::fromStdString(KestrinError(KestrinErrorCode::emptyPattern).what()); }, nullptr},
        {"SaveSearch", noBook,
            [](LedgerViewModel& m, const LedgerData&) { return m.saveSearch(savedSearch(" Spesa \n")); }, success,
            [](const Ledger& l) {
                // The name went in as " Spesa \n", so a trailing line break is trimmed as well as
                // the spaces.
                ASSERT_EQ(l.savedSearches.size(), 1u);
                EXPECT_EQ(l.savedSearches[0].name, "Spesa");
            }},
        {"SaveSearchWithBlankName", noBook,
            [](LedgerViewModel& m, const LedgerData&) { return m.saveSearch(savedSearch("   ")); },
            [] { return appText("Scrivi un nome per la ricerca."); }, nullptr},
        {"DeleteMainAccount", noBook,
            [](LedgerViewModel& m, const LedgerData&) { return m.deleteAccount("principale"); },
            [] { return QString::fromStdString(KestrinError(KestrinErrorCode::mainAccount).what()); }, nullptr},
        {"QuickAdd", noBook,
            [](LedgerViewModel& m, const LedgerData&) {
                // The comma is the decimal sign: "12,50" has to be stored as 12.50, not as 1250.
                return m.quickAdd(TransactionKind::expense, "12,50", "spesa", "Pane");
            },
            success,
            [](const Ledger& l) {
                ASSERT_EQ(l.transactions.size(), 1u);
                EXPECT_EQ(l.transactions[0].amount, dec("12.50"));
                EXPECT_EQ(l.transactions[0].note, "Pane");
            }},
        {"QuickAddZero", noBook,
            [](LedgerViewModel& m, const LedgerData&) {
                // Zero is a readable amount but is still refused, with the same message as the
                // unreadable "abc" in the next case.
                return m.quickAdd(TransactionKind::expense, "0", "spesa", "");
            },
            [] { return appText("Scrivi un importo maggiore di zero, per esempio 12,50."); }, nullptr},
        {"QuickAddNotAnAmount", noBook,
            [](LedgerViewModel& m, const LedgerData&) {
                return m.quickAdd(TransactionKind::expense, "abc", "spesa", "");
            },
            [] { return appText("Scrivi un importo maggiore di zero, per esempio 12,50."); }, nullptr},
        {"QuickAddUnknownCategory", noBook,
            [](LedgerViewModel& m, const LedgerData&) {
                // The amount 5 is valid, so the refusal can come only from the category.
                return m.quickAdd(TransactionKind::income, "5", "nessuna", "");
            },
            [] { return QString::fromStdString(LedgerError::unknownCategory("nessuna").what()); }, nullptr},
    };
}

// Joins the model fixture with the parameter, so each case starts on a fixture object of its own.
class AttemptOperationTest : public ModelOperationsTest, public ::testing::WithParamInterface<AttemptCase> { };

TEST_P(AttemptOperationTest, StoresAndSavesOnSuccessOrAnswersTheMessageAndChangesNothing)
{
    expectAttempt(GetParam());
}

// The case name becomes the end of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Operations, AttemptOperationTest, ::testing::ValuesIn(attemptCases()),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Operations that cannot fail: they store and save even when the book stays equal

struct ApplyCase {
    const char* name;
    // May be null, which leaves the default book; the test looks before calling it.
    std::function<void(LedgerData&)> book;
    // Also receives the book as it was written, since the random ids in it can be known only from
    // there.
    std::function<void(LedgerViewModel&, const LedgerData&)> run;
    // False when the call leaves the book equal to what it was. Saving is expected either way;
    // only the ledgerChanged signal depends on this.
    bool changesBook;
    // May be null when there is nothing more to look at than the counts.
    std::function<void(const Ledger&)> check;
};

// Failure messages name the case.
inline void PrintTo(const ApplyCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<ApplyCase> applyCases()
{
    // The order matters to the cases below: netflix is at position 0 and esselunga at 1. MoveRule
    // sends netflix to position 5 in this list of two and expects it at 1, so a target past the
    // end means the last place.
    const auto twoRules = [](LedgerData& b) {
        b.categoryRules.push_back(rule("netflix", "abbonamenti"));
        b.categoryRules.push_back(rule("esselunga", "spesa"));
    };
    return {
        {"DeleteUnknownRecurringRule", nullptr,
            [](LedgerViewModel& m, const LedgerData&) { m.deleteRecurring(Uuid::random()); }, false, nullptr},
        {"DeleteRule", twoRules, [](LedgerViewModel& m, const LedgerData& b) { m.deleteRule(b.categoryRules[0].id); },
            true, [](const Ledger& l) { EXPECT_EQ(l.categoryRules.size(), 1u); }},
        {"MoveRule", twoRules, [](LedgerViewModel& m, const LedgerData& b) { m.moveRule(b.categoryRules[0].id, 5); },
            true, [](const Ledger& l) { EXPECT_EQ(l.categoryRules[1].pattern, "netflix"); }},
        {"IgnoreSubscription", nullptr, [](LedgerViewModel& m, const LedgerData&) { m.ignoreSubscription("netflix"); },
            true, [](const Ledger& l) { EXPECT_TRUE(l.ignoredSubscriptions.contains("netflix")); }},
        {"RestoreIgnoredSubscriptions", [](LedgerData& b) { b.ignoredSubscriptions.insert("netflix"); },
            [](LedgerViewModel& m, const LedgerData&) { m.restoreIgnoredSubscriptions(); }, true,
            [](const Ledger& l) { EXPECT_TRUE(l.ignoredSubscriptions.empty()); }},
        {"DismissAlert", nullptr, [](LedgerViewModel& m, const LedgerData&) { m.dismissAlert("lowBalance-x"); }, true,
            [](const Ledger& l) { EXPECT_TRUE(l.dismissedAlerts.contains("lowBalance-x")); }},
        {"DeleteSavedSearch", [](LedgerData& b) { b.savedSearches.push_back(savedSearch("Spesa")); },
            [](LedgerViewModel& m, const LedgerData& b) { m.deleteSavedSearch(b.savedSearches[0].id); }, true,
            [](const Ledger& l) { EXPECT_TRUE(l.savedSearches.empty()); }},
    };
}

class ApplyOperationTest : public ModelOperationsTest, public ::testing::WithParamInterface<ApplyCase> { };

// Separates three effects of one call: the revision goes up by one and one write follows in each
// case, while observers hear of it only if the book differs.
TEST_P(ApplyOperationTest, StoresAndSavesAndTellsLedgerObserversOnlyOfARealChange)
{
    const ApplyCase& c = GetParam();
    LedgerData book;
    if (c.book)
        c.book(book);
    // The book has to be on disk before the model is made, because the model reads it from there.
    writeBook(book);
    auto model = makeModel();
    // Discards the writes made while opening, so that the later count covers just the operation.
    writesSinceLastLook(*model);
    const auto revision = model->ledgerRevision();
    // Attached after the model is built, so signals from loading are not counted.
    QSignalSpy ledgerChanged(model.get(), &LedgerViewModel::ledgerChanged);

    c.run(*model, book);

    // Holds for the unknown recurring rule too, where nothing was removed.
    EXPECT_EQ(model->ledgerRevision(), revision + 1);
    EXPECT_EQ(ledgerChanged.count(), c.changesBook ? 1 : 0);
    EXPECT_EQ(writesSinceLastLook(*model), 1u);
    if (c.check)
        c.check(model->ledger());
}

INSTANTIATE_TEST_SUITE_P(Operations, ApplyOperationTest, ::testing::ValuesIn(applyCases()),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Extra steps

TEST_F(ModelOperationsTest, ApplyRulesAnswersTheCountAndSavesEvenForNone)
{
    LedgerData book;
    // Starts in another category than the rule's, otherwise there would be nothing for the rule to
    // move.
    Transaction film = expense("9.99", march15, "altre-uscite");
    // The rule's pattern is "Netflix", so the match must ignore case and accept a pattern that is
    // only part of the note.
    film.note = "NETFLIX marzo";
    book.transactions.push_back(film);
    book.categoryRules.push_back(rule("Netflix", "abbonamenti"));
    writeBook(book);
    auto model = makeModel();
    writesSinceLastLook(*model);
    const auto revision = model->ledgerRevision();

    EXPECT_EQ(model->applyRules(), 1u);
    EXPECT_EQ(model->ledger().transactions[0].categoryID, "abbonamenti");
    // The movement is already in the rule's category by now, so the second pass counts none.
    EXPECT_EQ(model->applyRules(), 0u);
    // One step for each pass, including the one that moved nothing.
    EXPECT_EQ(model->ledgerRevision(), revision + 2);
    // Only a lower bound, so two saves close together may end in a single write. The comparison
    // with the file on the next line is what shows that the latest book arrived.
    EXPECT_GE(writesSinceLastLook(*model), 1u);
    EXPECT_EQ(bookOnDisk(), model->ledger());
}

TEST_F(ModelOperationsTest, RecurringRoadsPostTheMovementsAlreadyDueRightAfterSaving)
{
    auto model = makeModel();
    const auto revision = model->ledgerRevision();
    RecurringRule rent;
    rent.id = Uuid::random();
    rent.amount = dec("700");
    rent.categoryID = "casa";
    // With the frequency left at its default, the due dates are the first of December, January,
    // February and March, all before the clock, which gives the four movements expected below.
    rent.startDate = calendar.date(2025, 12, 1, 12); // clock: 15 March 2026

    EXPECT_EQ(model->saveRecurring(rent), std::nullopt);
    EXPECT_EQ(model->ledger().recurringRules.size(), 1u);
    EXPECT_EQ(model->ledger().transactions.size(), 4u); // December to March
    // One step for storing the rule and one for posting the due movements.
    EXPECT_EQ(model->ledgerRevision(), revision + 2);

    // A refused rule posts nothing.
    RecurringRule broken = rent;
    // A new id makes this a second rule, so if it were wrongly accepted the list would grow
    // instead of the first rule being replaced.
    broken.id = Uuid::random();
    broken.categoryID = "nessuna";
    EXPECT_EQ(model->saveRecurring(broken), QString::fromStdString(LedgerError::unknownCategory("nessuna").what()));
    EXPECT_EQ(model->ledger().recurringRules.size(), 1u);
    // Still two steps above the start: a refusal neither stores nor goes on to the posting.
    EXPECT_EQ(model->ledgerRevision(), revision + 2);
}

TEST_F(ModelOperationsTest, MakingASubscriptionRecurringPostsItsOverdueCharges)
{
    DetectedSubscription subscription;
    subscription.id = "palestra";
    subscription.name = "Palestra";
    subscription.categoryID = "svago";
    subscription.accountID = "principale";
    subscription.amount = dec("40");
    subscription.frequency = RecurringRule::Frequency::monthly;
    subscription.lastDate = calendar.date(2026, 1, 10, 12);
    // Posting has to start here and not at lastDate, because the January charge was already made.
    // Starting from January would give three movements instead of two.
    subscription.nextExpected = calendar.date(2026, 2, 10, 12);
    auto model = makeModel();

    EXPECT_EQ(model->makeRecurring(subscription), std::nullopt);
    ASSERT_EQ(model->ledger().recurringRules.size(), 1u);
    EXPECT_EQ(model->ledger().transactions.size(), 2u); // 10 February and 10 March
}

TEST_F(ModelOperationsTest, DeletingTheFilteredAccountClearsTheFilterFirstEvenWhenRefused)
{
    LedgerData book;
    book.accounts.push_back(card());
    book.transactions.push_back(expense("5", march15, "spesa", "conto-carta"));
    writeBook(book);
    auto model = makeModel();

    model->setSelectedAccountID("conto-carta");
    EXPECT_EQ(model->deleteAccount("conto-carta"), std::nullopt);
    EXPECT_EQ(model->selectedAccountID(), std::nullopt);
    EXPECT_EQ(model->ledger().accounts.size(), 1u);
    // The movement of the deleted account is kept and passes to the main one, so no movement
    // points at an account that is gone.
    EXPECT_EQ(model->ledger().transactions[0].accountID, "principale");

    model->setSelectedAccountID("principale");
    // Only the presence of a message is tested here; its text is covered by the DeleteMainAccount
    // case.
    EXPECT_TRUE(model->deleteAccount("principale"));
    // The filter is gone although the account is still there, so the clearing does not wait for
    // the deletion to succeed.
    EXPECT_EQ(model->selectedAccountID(), std::nullopt);
}

TEST_F(ModelOperationsTest, DeletingTheShownSavedSearchShowsTheSearchPage)
{
    LedgerData book;
    book.savedSearches = {savedSearch("Spesa"), savedSearch("Casa")};
    writeBook(book);
    auto model = makeModel();

    // Shows the second search, so that deleting the first proves that an unrelated deletion leaves
    // the page alone.
    model->setSidebarSelection(SidebarItem::savedSearch(book.savedSearches[1].id));
    model->deleteSavedSearch(book.savedSearches[0].id);
    EXPECT_EQ(model->sidebarSelection(), SidebarItem::savedSearch(book.savedSearches[1].id));
    model->deleteSavedSearch(book.savedSearches[1].id);
    // The shown page would otherwise refer to a search that no longer exists.
    EXPECT_EQ(model->sidebarSelection(), SidebarItem(SidebarItem::Page::search));
    EXPECT_TRUE(model->ledger().savedSearches.empty());
}

TEST_F(ModelOperationsTest, SavingAShownSearchAgainKeepsItsPlaceAndId)
{
    LedgerData book;
    book.savedSearches = {savedSearch("Spesa"), savedSearch("Casa")};
    writeBook(book);
    auto model = makeModel();

    // A copy keeps the id, and it is by the id that saving finds the entry to replace.
    SavedSearch renamed = book.savedSearches[0];
    renamed.name = "Supermercato";
    renamed.filter.text = "coop";
    EXPECT_EQ(model->saveSearch(renamed), std::nullopt);
    ASSERT_EQ(model->ledger().savedSearches.size(), 2u);
    // Compares the whole value at position 0, so a search moved to the end, given a new id or
    // stored without its new filter text would fail.
    EXPECT_EQ(model->ledger().savedSearches[0], renamed);
}

// ---------------------------------------------------------------------------------------------------
// Quick add

TEST_F(ModelOperationsTest, QuickAddBooksExactlyOneMovementNowOnTheFilteredAccount)
{
    struct Case {
        const char* name;
        bool secondAccount;
        // Given to the model as the selected account, even when the book has no such account.
        std::optional<std::string> filter;
        std::string account;
    };
    // The first case selects "conto-carta" without adding it to the book: the movement must then
    // fall back to "principale" instead of naming an unknown account.
    const Case cases[] = {
        {"one account, filter set", false, "conto-carta", "principale"},
        {"two accounts, no filter", true, std::nullopt, "principale"},
        {"two accounts, card filter", true, "conto-carta", "conto-carta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData book;
        if (c.secondAccount)
            book.accounts.push_back(card());
        writeBook(book);
        auto model = makeModel();
        // January is shown while the clock is in March, so a date taken from the shown month would
        // be caught below.
        model->setSelectedMonth(calendar.date(2026, 1, 1));
        model->setSelectedAccountID(c.filter);
        writesSinceLastLook(*model);

        // The point groups thousands and the comma starts the decimals, so the text reads as
        // 1234.56.
        EXPECT_EQ(model->quickAdd(TransactionKind::income, "1.234,56", "stipendio", "Marzo"), std::nullopt);

        ASSERT_EQ(model->ledger().transactions.size(), 1u);
        const Transaction& added = model->ledger().transactions[0];
        EXPECT_EQ(added.kind, TransactionKind::income);
        EXPECT_EQ(added.amount, dec("1234.56"));
        EXPECT_EQ(added.accountID, c.account);
        // The date is noon of the clock's day, not the exact moment of the call.
        EXPECT_EQ(added.date, calendar.noonOfDay(clock));
        EXPECT_FALSE(added.recurringRuleID);
        EXPECT_TRUE(model->ledger().recurringRules.empty());
        EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 1, 1)); // the shown month stays
        EXPECT_FALSE(model->draft()); // no editor
        EXPECT_EQ(writesSinceLastLook(*model), 1u);
        // Each round makes a new model, while this counter belongs to the fixture and would carry
        // over into the next round.
        writesSeen = 0;
    }
}

TEST_F(ModelOperationsTest, TwoQuickAddsWithTheSameTextsMakeTwoMovements)
{
    auto model = makeModel();
    EXPECT_EQ(model->quickAdd(TransactionKind::expense, "3", "spesa", "Caffè"), std::nullopt);
    EXPECT_EQ(model->quickAdd(TransactionKind::expense, "3", "spesa", "Caffè"), std::nullopt);
    ASSERT_EQ(model->ledger().transactions.size(), 2u);
    // Equal texts are not treated as a repeat of the same entry: each call gets its own id, so
    // either movement can be edited or deleted alone.
    EXPECT_NE(model->ledger().transactions[0].id, model->ledger().transactions[1].id);
}

} // namespace
