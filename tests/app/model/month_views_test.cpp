/*
 * Checks what the model shows for the selected month and account: the movements, their categories,
 * the month's title and the defaults of a new draft. The month fixture writes a book to disk
 * before each test; the test then builds a model from it, moves the month, the account filter or
 * the book, and reads the figures again. Several tests also count computations, because the
 * figures are remembered under keys that must change with whatever they depend on. An open draft
 * is shared state that the editor's openers must leave alone until it is closed. The last tests
 * put a sample book over the real one and check that the file stays untouched.
 */
#include "core/accounts.h"
#include "core/formatting.h"
#include "tests/app/model/model_test_support.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// A test that needs another book calls writeBook again before makeModel, which replaces the one
// from SetUp. After the model is built it would be too late, since the model has read its file by
// then.
class MonthViewsTest : public test::ModelTest {
protected:
    // The main account and a card, movements in February and March 2026 on both.
    void SetUp() override
    {
        LedgerData book;
        book.accounts.push_back({"principale", "Conto principale", "building.columns", dec("0"), std::nullopt});
        book.accounts.push_back({"carta", "Carta", "creditcard", dec("0"), std::nullopt});
        book.transactions.push_back(expense("10", calendar.date(2026, 3, 2, 12)));
        book.transactions.push_back(expense("20", calendar.date(2026, 3, 3, 12), "spesa", "carta"));
        book.transactions.push_back(transfer("30", calendar.date(2026, 3, 4, 12), "principale", "carta"));
        book.transactions.push_back(expense("40", calendar.date(2026, 2, 27, 12)));
        // Exactly the first instant of April: April's.
        book.transactions.push_back(expense("50", calendar.date(2026, 4, 1)));
        writeBook(book);
    }
};

TEST_F(MonthViewsTest, MonthMovementsFollowTheAccountFilterAndTheMonth)
{
    auto model = makeModel();
    // March holds the 10, the 20 and the transfer of 30. The movement at the first instant of
    // April is left out, so a month runs from its first instant up to, but not including, the
    // first of the next.
    EXPECT_EQ(model->monthTransactions().size(), 3u);
    model->setSelectedAccountID("carta");
    EXPECT_EQ(model->monthTransactions().size(), 2u); // its own and the transfer into it
    // The visible book follows the account filter but not the month. It also counts 2 here because
    // all the card's movements happen to be in March.
    EXPECT_EQ(model->visibleLedger().transactions.size(), 2u);
    model->setSelectedAccountID(std::nullopt);
    model->stepMonth(-1);
    ASSERT_EQ(model->monthTransactions().size(), 1u);
    EXPECT_EQ(model->monthTransactions()[0].amount, dec("40"));
    // Two steps on from February, which leads to April and its single movement of 50.
    model->stepMonth(2);
    ASSERT_EQ(model->monthTransactions().size(), 1u);
    EXPECT_EQ(model->monthTransactions()[0].amount, dec("50"));
}

TEST_F(MonthViewsTest, WithOneAccountTheFilterIsNone)
{
    // Lists no account of its own, unlike the book from SetUp, so the model has only the main
    // account to work with.
    LedgerData book;
    book.transactions.push_back(expense("10", calendar.date(2026, 3, 2, 12)));
    writeBook(book);
    auto model = makeModel();
    model->setSelectedAccountID("principale");
    EXPECT_EQ(model->effectiveAccountFilter(), std::nullopt);
    // The second part of the key is the filter in effect, not the account selected. Otherwise a
    // selection without effect would cause the same month to be computed twice.
    EXPECT_EQ(std::get<1>(model->monthMemoKey()), std::nullopt);
    EXPECT_EQ(model->visibleLedger(), model->ledger());
}

TEST_F(MonthViewsTest, FiguresAreComputedOncePerKey)
{
    auto model = makeModel();
    const auto computations = [&] { return model->memoComputations(); };

    model->monthTransactions();
    const auto cold = computations(); // the month and the visible book
    model->monthTransactions();
    model->visibleLedger();
    // The month's movements are taken from the visible book, so the first read stored both and
    // reading the visible book by itself adds nothing.
    EXPECT_EQ(computations(), cold);

    // Another month and back: computed again each time; the cache keeps only the newest.
    model->stepMonth(-1);
    model->monthTransactions();
    model->stepMonth(1);
    model->monthTransactions();
    // One computation for February and one for March again. The visible book does not depend on
    // the month and is not computed anew.
    EXPECT_EQ(computations(), cold + 2);

    // Any assignment of the book, even of an equal one, changes every key.
    model->setLedger(model->ledger());
    model->monthTransactions();
    // Two more this time, as the new revision makes both the month and the visible book out of
    // date.
    EXPECT_EQ(computations(), cold + 4);

    model->categoriesByID();
    const auto withCategories = computations();
    // The lookup of a single row works from the stored categories and must not build them again.
    // Changing the account must not either.
    model->category(model->ledger().transactions[0]);
    model->setSelectedAccountID("carta");
    model->categoriesByID();
    EXPECT_EQ(computations(), withCategories); // keyed by the revision alone
}

TEST_F(MonthViewsTest, CategoryLookupKnowsBuiltInCustomAndTransferCategories)
{
    auto model = makeModel();
    model->applyChange([](Ledger& book) {
        book.customCategories.push_back({"custom-1", "Gatto", "pawprint", TransactionKind::expense});
    });
    // This movement is never added to the book: the lookup goes by the category id of the row it
    // is given. Changing the id of the same object below also shows that an earlier answer does
    // not stick to the row.
    Transaction t = expense("1", clock, "custom-1");
    EXPECT_EQ(model->category(t)->name, "Gatto");
    t.categoryID = "spesa";
    EXPECT_EQ(model->category(t)->id, "spesa");
    t.categoryID = "giroconto";
    ASSERT_TRUE(model->category(t));
    EXPECT_EQ(model->category(t)->id, "giroconto");
    t.categoryID = "sconosciuta";
    // An unknown id gives a null pointer, so callers have to test the answer before using it.
    EXPECT_EQ(model->category(t), nullptr);
}

// The page asks for the category of every shown row at each repaint, also of rows it still holds from
// before a change; each answer must be the category the book names now.
TEST_F(MonthViewsTest, RowCategoriesFollowTheBookAndTheShownMonth)
{
    auto model = makeModel();
    model->applyChange([this](Ledger& book) {
        // The category goes in before the two movements, so that they name one the book already
        // knows.
        book.customCategories.push_back({"custom-1", "Gatto", "pawprint", TransactionKind::expense});
        book.addTransaction(expense("5", calendar.date(2026, 3, 5, 12), "custom-1"));
        book.addTransaction(expense("6", calendar.date(2026, 2, 5, 12), "custom-1", "carta"));
    });
    // Compares the model's answer for each row with a direct lookup in the present book. A failed
    // ASSERT leaves only this lambda and not the test, which is why each call passes a step name
    // for the trace.
    const auto expectEveryRowByID = [&](const std::vector<Transaction>& rows, const char* step) {
        SCOPED_TRACE(step);
        ASSERT_FALSE(rows.empty());
        for (const Transaction& row : rows) {
            const TransactionCategory* found = model->category(row);
            const std::optional<TransactionCategory> byID = model->ledger().category(row.categoryID);
            // Both lookups must agree on whether the category exists before their contents are
            // compared. This also lets a row whose category is gone pass, as long as neither finds
            // it.
            ASSERT_EQ(found != nullptr, byID.has_value()) << row.categoryID.str();
            if (found) {
                EXPECT_EQ(*found, *byID);
            }
        }
    };
    // The snapshot keeps March's rows as they were read while the book and the shown month move
    // on, which a reference to the model's current month would not do.
    const Snapshot<std::vector<Transaction>> march = model->monthTransactionsSnapshot();
    expectEveryRowByID(*march, "March");
    expectEveryRowByID(*march, "March read again");

    // Changes the name and keeps the id, so the held rows still point at the category and must now
    // show its new name.
    model->applyChange([](Ledger& book) { book.customCategories[0].name = "Gatto nero"; });
    // Rows held from before the change, then the month read anew.
    expectEveryRowByID(*march, "March held across a rename");
    expectEveryRowByID(model->monthTransactions(), "March after a rename");
    const auto gatto
        = std::find_if(march->begin(), march->end(), [](const Transaction& t) { return t.categoryID == "custom-1"; });
    // The row must be there before the next line reads through the iterator.
    ASSERT_NE(gatto, march->end());
    EXPECT_EQ(model->category(*gatto)->name, "Gatto nero");

    model->stepMonth(-1);
    expectEveryRowByID(model->monthTransactions(), "February");
    // These rows are not among those shown at the moment, so an answer that relied on a row's
    // place in the shown month would be wrong here.
    expectEveryRowByID(*march, "March held while February is shown");
    model->setSelectedAccountID("carta");
    expectEveryRowByID(model->monthTransactions(), "February on the card");
    model->setSelectedAccountID(std::nullopt);
    model->stepMonth(1);
    expectEveryRowByID(model->monthTransactions(), "March again");

    model->applyChange([](Ledger& book) { book.customCategories.clear(); });
    expectEveryRowByID(model->monthTransactions(), "March with the category gone");
}

TEST_F(MonthViewsTest, MonthTitleFollowsTheMonthAndTheLocale)
{
    auto model = makeModel();
    // The locale is shared by the whole process, so it is put back at the end. The loop uses
    // EXPECT and not ASSERT, because leaving early would skip that and upset other tests.
    const std::string saved = format::currentLocale();
    struct Case {
        const char* locale;
        int monthsOn;
        QString title;
    };
    // The steps add up from row to row: March, March, then back to February, still February in
    // Italian, and on to March. The rows therefore cannot be reordered. The titles start with a
    // capital, also in Italian, where month names are normally written small.
    const Case cases[] {
        {"it_IT", 0, QStringLiteral("Marzo 2026")},
        {"en_US", 0, QStringLiteral("March 2026")},
        {"en_US", -1, QStringLiteral("February 2026")},
        {"it_IT", 0, QStringLiteral("Febbraio 2026")},
        {"it_IT", 1, QStringLiteral("Marzo 2026")},
    };
    for (const Case& c : cases) {
        format::setLocale(c.locale);
        model->stepMonth(c.monthsOn);
        EXPECT_EQ(model->monthTitle(), c.title) << c.locale;
    }
    format::setLocale(saved);
}

// Cutting toward zero makes minute 0 almost twice as long as the others: it runs from 59 seconds
// before the reference to 59 seconds after it. At 61 seconds before, -61 / 60 is cut to -1.
TEST(MemoMinute, CountsFromTheReferenceDateAndCutsTowardZero)
{
    const Instant reference {std::chrono::seconds(978'307'200)};
    EXPECT_EQ(memo::minuteOf(reference), 0);
    EXPECT_EQ(memo::minuteOf(reference + std::chrono::seconds(59)), 0);
    EXPECT_EQ(memo::minuteOf(reference + std::chrono::seconds(60)), 1);
    EXPECT_EQ(memo::minuteOf(reference - std::chrono::seconds(59)), 0);
    EXPECT_EQ(memo::minuteOf(reference - std::chrono::seconds(61)), -1);
}

// ---------------------------------------------------------------------------------------------------
// Month navigation

TEST_F(MonthViewsTest, SteppingTheMonthCarriesIntoTheYear)
{
    struct Case {
        Instant from;
        int months;
        Instant expected;
    };
    // The starting points need not be the first of a month: 31 January 23:59 less one month is 1
    // December. In the last row a step of 31 times 24 hours would end at 01:00 on 1 April, so the
    // step has to go by the calendar.
    const Case cases[] {
        {calendar.date(2026, 1, 31, 23, 59), -1, calendar.date(2025, 12, 1)},
        {calendar.date(2026, 1, 1), -1, calendar.date(2025, 12, 1)},
        {calendar.date(2026, 3, 15, 10), 12, calendar.date(2027, 3, 1)},
        {calendar.date(2026, 12, 1), 1, calendar.date(2027, 1, 1)},
        // Across the change to summer time: still the first instant of the month.
        {calendar.date(2026, 3, 1), 1, calendar.date(2026, 4, 1)},
    };
    auto model = makeModel();
    for (const Case& c : cases) {
        // Sets the month afresh for each row, so the cases do not depend on one another although
        // they share a model.
        model->setSelectedMonth(c.from);
        model->stepMonth(c.months);
        EXPECT_EQ(model->selectedMonth(), c.expected);
    }
}

TEST_F(MonthViewsTest, GoingToTheCurrentMonthWhileShownTellsNoOne)
{
    auto model = makeModel();
    QSignalSpy monthChanged(model.get(), &LedgerViewModel::selectedMonthChanged);
    model->goToCurrentMonth();
    EXPECT_EQ(monthChanged.count(), 0);
    model->stepMonth(-3);
    model->goToCurrentMonth();
    EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 3, 1));
    // One signal for stepping away and one for coming back. The first call found the current month
    // already shown and sent none.
    EXPECT_EQ(monthChanged.count(), 2);
}

// ---------------------------------------------------------------------------------------------------
// Drafts

TEST_F(MonthViewsTest, NewDraftsTakeDateAccountAndCategoryFromWhatIsShown)
{
    auto model = makeModel();

    model->newTransaction(TransactionEditorMode::expense);
    ASSERT_TRUE(model->draft());
    EXPECT_EQ(model->draft()->date, clock); // the current month: now
    EXPECT_EQ(model->draft()->categoryID, "spesa");
    EXPECT_EQ(model->draft()->accountID, "principale");
    EXPECT_TRUE(model->draft()->isNew());

    // Needed before each new draft: while one is open, newTransaction leaves it as it is and the
    // checks below would read the old draft.
    model->setDraft(std::nullopt); // the editor closes between the drafts
    model->stepMonth(-2);
    model->newTransaction(TransactionEditorMode::income);
    EXPECT_EQ(model->draft()->date, calendar.date(2026, 1, 1)); // an earlier month: its first instant
    EXPECT_EQ(model->draft()->kind, TransactionKind::income);
    EXPECT_EQ(model->draft()->categoryID, "stipendio");

    model->setDraft(std::nullopt);
    model->setSelectedAccountID("carta");
    model->newTransaction(TransactionEditorMode::transfer);
    EXPECT_EQ(model->draft()->accountID, "carta");
    // With the card selected as the source, the main account is proposed as the other side, so the
    // draft never starts as a transfer from an account to itself.
    EXPECT_EQ(model->draft()->transferToAccountID, "principale");
    EXPECT_EQ(model->draft()->categoryID, "giroconto");
    // A transfer has no kind of its own: it is an expense with a target account and the transfer
    // category.
    EXPECT_EQ(model->draft()->kind, TransactionKind::expense);
}

TEST_F(MonthViewsTest, OpeningTheEditorWhileItIsOpenKeepsTheTypedDraft)
{
    auto model = makeModel();
    model->newTransaction(TransactionEditorMode::expense);
    ASSERT_TRUE(model->draft());
    TransactionDraft typed = *model->draft();
    typed.amountText = "12,50";
    typed.note = "Pizza";
    model->setDraft(typed);
    // Connected after the typed draft is stored, so any signal counted below comes from the three
    // openers.
    QSignalSpy draftChanged(model.get(), &LedgerViewModel::draftChanged);
    const Uuid stored = model->ledger().transactions.front().id;

    model->newTransaction(TransactionEditorMode::income);
    // Even an existing movement does not displace the open draft, so the text typed so far is not
    // lost.
    model->editTransaction(stored);
    model->recordSalary();

    EXPECT_EQ(model->draft(), typed);
    EXPECT_EQ(draftChanged.count(), 0);
    // Once it is closed, the next command opens a fresh one.
    model->setDraft(std::nullopt);
    model->editTransaction(stored);
    ASSERT_TRUE(model->draft());
    EXPECT_FALSE(model->draft()->isNew());
}

TEST_F(MonthViewsTest, ATransferWithOnlyTheMainAccountIsAnOrdinaryExpense)
{
    // Replaces the book from SetUp, so the card does not exist in this test.
    writeBook(LedgerData {});
    auto model = makeModel();
    model->setSelectedAccountID("carta"); // ignored with one account
    model->newTransaction(TransactionEditorMode::transfer);
    ASSERT_TRUE(model->draft());
    // With no second account there is no target to propose, so the draft falls back to the
    // defaults of an ordinary expense.
    EXPECT_EQ(model->draft()->transferToAccountID, std::nullopt);
    EXPECT_EQ(model->draft()->categoryID, "spesa");
    EXPECT_EQ(model->draft()->accountID, "principale");
}

TEST_F(MonthViewsTest, EditingOpensTheStoredMovementAndAnUnknownIdChangesNothing)
{
    auto model = makeModel();
    // Ids are random, so the movement is looked up by its account. Only the expense of 20 matches:
    // the transfer to the card has the main account as its own.
    std::optional<Uuid> onCard;
    for (const Transaction& t : model->ledger().transactions)
        if (t.accountID == "carta")
            onCard = t.id;
    ASSERT_TRUE(onCard);
    model->editTransaction(*onCard);
    ASSERT_TRUE(model->draft());
    EXPECT_FALSE(model->draft()->isNew());
    // The stored amount is turned back into the text a user would type, with a decimal comma and
    // two decimals.
    EXPECT_EQ(model->draft()->amountText, "20,00");
    EXPECT_EQ(model->draft()->accountID, "carta");
    const auto before = model->draft();
    // Closes the editor first. With a draft still open the next call would be ignored for that
    // reason, and the unknown id would not be tested.
    model->setDraft(std::nullopt);
    model->editTransaction(Uuid::random());
    EXPECT_EQ(model->draft(), std::nullopt);
}

TEST_F(MonthViewsTest, OpenersKeepAnOpenDraftAndAskForTheEditor)
{
    // The list names every command expected to respect an open draft. A new command that opens the
    // editor belongs here too.
    const std::vector<std::pair<const char*, std::function<void(LedgerViewModel&)>>> openers {
        {"new expense", [](LedgerViewModel& m) { m.newTransaction(TransactionEditorMode::expense); }},
        {"new income", [](LedgerViewModel& m) { m.newTransaction(TransactionEditorMode::income); }},
        {"new transfer", [](LedgerViewModel& m) { m.newTransaction(TransactionEditorMode::transfer); }},
        {"edit", [](LedgerViewModel& m) { m.editTransaction(m.ledger().transactions.begin()->id); }},
        {"salary", [](LedgerViewModel& m) { m.recordSalary(); }},
    };
    for (const auto& [name, open] : openers) {
        SCOPED_TRACE(name);
        // A new model for each opener, so that neither the draft nor the signals of one case reach
        // the next.
        auto model = makeModel();
        model->newTransaction(TransactionEditorMode::expense);
        ASSERT_TRUE(model->draft());
        TransactionDraft typed = *model->draft();
        typed.amountText = "12,50";
        typed.note = "in corso";
        model->setDraft(typed);
        QSignalSpy focus(model.get(), &LedgerViewModel::draftFocusRequested);
        QSignalSpy changed(model.get(), &LedgerViewModel::draftChanged);

        open(*model);

        EXPECT_EQ(model->draft(), typed);
        // Instead of replacing the draft, the opener asks once for the open editor to be brought
        // forward.
        EXPECT_EQ(focus.count(), 1);
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST_F(MonthViewsTest, WithoutADraftOpenersAskForNoFocus)
{
    auto model = makeModel();
    QSignalSpy focus(model.get(), &LedgerViewModel::draftFocusRequested);
    model->newTransaction(TransactionEditorMode::income);
    EXPECT_TRUE(model->draft());
    // The focus request is only for an editor that is already open. Opening a fresh draft must not
    // send one.
    EXPECT_EQ(focus.count(), 0);
}

TEST_F(MonthViewsTest, ClosingTheEditorForgetsItsUnsavedAttachments)
{
    auto model = makeModel();
    orvanta::testing::writeText(root() / "in" / "ricevuta.txt", "r");
    model->newTransaction(TransactionEditorMode::expense);
    const auto imported = model->importAttachments({root() / "in" / "ricevuta.txt"});
    ASSERT_EQ(imported.attachments.size(), 1u);
    // The imported file is noted as unsaved as long as the draft is open, because no stored
    // movement refers to it yet.
    EXPECT_EQ(model->unsavedAttachments(), imported.attachments);
    model->setDraft(std::nullopt);
    EXPECT_TRUE(model->unsavedAttachments().empty());
}

// ---------------------------------------------------------------------------------------------------
// The sample book

class SampleBookTest : public test::ModelTest { };

TEST_F(SampleBookTest, TheSampleBookReplacesAnEmptyBookInMemoryOnlyAndLeavingItBringsTheRealOneBack)
{
    // Has accounts and a budget but no movements. That is what lets the sample book take its
    // place, and it gives the return at the end something to prove.
    LedgerData real;
    real.accounts.push_back({"principale", "Conto principale", "building.columns", dec("0"), std::nullopt});
    real.accounts.push_back({"carta", "Carta", "creditcard", dec("100"), std::nullopt});
    real.budgets["spesa"] = dec("300");
    writeBook(real);
    auto model = makeModel();
    // Moves away from the current month, so that the check below can show the sample book opening
    // on March again.
    model->stepMonth(-4);
    const std::string onDisk = orvanta::testing::readText(ledgerFile());

    model->startDemo();
    ASSERT_TRUE(model->isDemo());
    EXPECT_GT(model->ledger().transactions.size(), 100u);
    EXPECT_EQ(model->ledger().accounts.size(), 1u);
    EXPECT_TRUE(model->ledger().budgets.empty());
    EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 3, 1));

    // Changes in the sample book are neither saved nor kept; due rules are not posted.
    model->applyChange([&](Ledger& book) { book.addTransaction(expense("5", clock)); });
    // Deletes as well as adds, so both kinds of change are shown to stay off the disk.
    model->deleteTransactions({model->ledger().transactions[0].id});
    model->applyDueRecurring();
    // Writes happen in the background, so the count is meaningful only once the disk is idle.
    // Without the wait a late write could be missed.
    model->disk().waitUntilIdle();
    EXPECT_EQ(model->disk().writeCount(), 0u);
    EXPECT_EQ(orvanta::testing::readText(ledgerFile()), onDisk);

    model->exitDemo();
    EXPECT_FALSE(model->isDemo());
    // The whole book is compared: the accounts, the balance of 100 and the budget are back, and
    // nothing added to the sample has stayed.
    EXPECT_EQ(model->ledger(), Ledger(real));
}

TEST_F(SampleBookTest, ABookWithMovementsIsNotReplaced)
{
    LedgerData real;
    // A single movement is enough to keep the sample book out.
    real.transactions.push_back(expense("10", calendar.date(2026, 3, 2, 12)));
    writeBook(real);
    auto model = makeModel();
    const auto revision = model->ledgerRevision();
    model->startDemo();
    EXPECT_FALSE(model->isDemo());
    // An unchanged revision shows that the book was not even assigned again, which equal contents
    // alone would not prove.
    EXPECT_EQ(model->ledgerRevision(), revision);
    EXPECT_EQ(model->ledger().transactions.size(), 1u);
}

} // namespace
