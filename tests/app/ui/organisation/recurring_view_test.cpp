// The recurring movements page: the line under each rule (note, how it repeats, the next date or
// "terminata", the account only in a book of two), the signed amount, the placeholder of an empty
// book, and deletion at once from the keyboard with the movements already made kept.

#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/recurring_editor.h"
#include "app/ui/organisation/recurring_list_model.h"
#include "app/ui/organisation/recurring_subtitle.h"
#include "app/ui/organisation/recurring_view.h"
#include "app/ui/widgets/empty_state_view.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPushButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

using Frequency = RecurringRule::Frequency;

// Builds rules that differ only in what a test is about. The wording of the line is checked by
// calling its function directly, the rest through the page and its list model.
class RecurringViewTest : public test::OrganisationTest {
public:
    // The kind is left at its default, which counts as an expense: tests that need income set it
    // afterwards. Each call draws a new id, so saving the result of a fresh call adds a rule and
    // never replaces one.
    RecurringRule rule(Frequency frequency, Instant start, const char* note = "", const char* account = "principale")
    {
        RecurringRule r;
        r.id = Uuid::random();
        r.amount = dec("12.50");
        r.categoryID = "abbonamenti";
        r.accountID = account;
        r.note = note;
        r.frequency = frequency;
        r.startDate = start;
        return r;
    }

    // The smallest book in which the line under a rule names its account.
    static LedgerData twoAccounts()
    {
        LedgerData book;
        book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt},
            {"carta", "Carta", "creditcard", dec("0"), std::nullopt}};
        return book;
    }
};

TEST_F(RecurringViewTest, TheLineUnderEachRuleSaysHowItRepeatsAndWhenItComesNext)
{
    // Now: Sunday 15 March 2026, 10:30 in Rome.
    struct Case {
        const char* name;
        RecurringRule rule;
        bool twoAccounts;
        const char* subtitle;
    };
    // The end of 1 March has passed by the clock's 15 March, so no next date is left to show.
    RecurringRule ended = rule(Frequency::monthly, calendar.date(2026, 1, 1, 12));
    ended.endDate = calendar.date(2026, 3, 1, 12);
    // Mondays from 2 March fall on the 9th, 16th and 23rd. The 16th is still ahead but is marked
    // as already generated, so the line must skip to the 23rd.
    RecurringRule posted = rule(Frequency::weekly, calendar.date(2026, 3, 2, 12));
    posted.lastGenerated = calendar.date(2026, 3, 16, 12);
    // The next date is counted from the rule's start, not from the last one shown. From 31 January
    // it is 31 March, the day number being kept across February; from 14 March 2025 it is 14 March
    // 2027, as this year's date passed the day before. An account id the book lacks drops the last
    // part of the line instead of showing the raw id.
    const Case cases[] = {
        {"weekly from a Monday, with a note", rule(Frequency::weekly, calendar.date(2026, 3, 2, 12), "Palestra"), false,
            "Palestra · ogni lunedì · prossimo 16 mar 2026"},
        {"monthly on the 31st", rule(Frequency::monthly, calendar.date(2026, 1, 31, 12)), false,
            "ogni mese, il giorno 31 · prossimo 31 mar 2026"},
        {"yearly", rule(Frequency::yearly, calendar.date(2025, 3, 14, 12)), false,
            "ogni anno, il 14 marzo · prossimo 14 mar 2027"},
        {"already posted past the next one", posted, false, "ogni lunedì · prossimo 23 mar 2026"},
        {"ended", ended, false, "ogni mese, il giorno 1 · terminata"},
        {"more than two years ahead", rule(Frequency::monthly, calendar.date(2029, 5, 1, 12)), false,
            "ogni mese, il giorno 1 · terminata"},
        {"two accounts: the account's name", rule(Frequency::monthly, calendar.date(2026, 3, 20, 12), "", "carta"),
            true, "ogni mese, il giorno 20 · prossimo 20 mar 2026 · Carta"},
        {"two accounts, an account the book lacks", rule(Frequency::monthly, calendar.date(2026, 3, 20, 12), "", "x"),
            true, "ogni mese, il giorno 20 · prossimo 20 mar 2026"},
        {"one account: no account", rule(Frequency::monthly, calendar.date(2026, 3, 20, 12)), false,
            "ogni mese, il giorno 20 · prossimo 20 mar 2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ledger book(c.twoAccounts ? twoAccounts() : LedgerData {});
        EXPECT_EQ(ui::recurringSubtitle(c.rule, book, clock, calendar), QString::fromUtf8(c.subtitle));
    }
}

TEST_F(RecurringViewTest, RowsFollowTheBookAndAreHeardWithCategoryLineAndSignedAmount)
{
    LedgerData book = twoAccounts();
    // The four rules start after the clock's 15 March, so nothing is posted on opening and the
    // next date of each is its own start: the 20th, 27th, 28th and 29th.
    RecurringRule rent = rule(Frequency::monthly, calendar.date(2026, 3, 20, 12), "Affitto");
    RecurringRule salary = rule(Frequency::monthly, calendar.date(2026, 3, 27, 12));
    salary.kind = TransactionKind::income;
    salary.categoryID = "stipendio";
    RecurringRule saving = rule(Frequency::monthly, calendar.date(2026, 3, 28, 12));
    // A transfer is heard with the minus sign of an expense and names only the account the money
    // leaves.
    saving.categoryID = "giroconto";
    saving.transferToAccountID = "carta";
    RecurringRule orphan = rule(Frequency::monthly, calendar.date(2026, 3, 29, 12));
    // No such category is in the book, so the row has to fall back to "Senza categoria".
    orphan.categoryID = "custom-gone";
    book.recurringRules = {rent, salary, saving, orphan};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RecurringView>(*model, window);
    // Checks the model's signals and indexes from here to the end of the test, and stops the run
    // at the first inconsistency. It is made before the saves below so that it also watches the
    // insertion and the change they cause.
    QAbstractItemModelTester tester(page->listModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(page->showsEmptyState());

    // Category, line and amount are joined by commas, and the amount has a no-break space before
    // the euro sign, so an ordinary space would not match.
    const char* const heard[] = {
        "Abbonamenti, Affitto · ogni mese, il giorno 20 · prossimo 20 mar 2026 · Conto, -12,50\u00a0€",
        "Stipendio, ogni mese, il giorno 27 · prossimo 27 mar 2026 · Conto, +12,50\u00a0€",
        "Giroconto, ogni mese, il giorno 28 · prossimo 28 mar 2026 · Conto, -12,50\u00a0€",
        "Senza categoria, ogni mese, il giorno 29 · prossimo 29 mar 2026 · Conto, -12,50\u00a0€",
    };
    ASSERT_EQ(page->listModel()->rowCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page->listModel()->index(i, 0).data(Qt::AccessibleTextRole).toString(), QString::fromUtf8(heard[i]));

    // Saved elsewhere: a new rule goes to the end, an edited one keeps its place.
    rent.amount = dec("800");
    // The copy still has its id, which is what makes this an edit of the first row. nullopt means
    // that the model did not refuse.
    ASSERT_EQ(model->saveRecurring(rent), std::nullopt);
    ASSERT_EQ(model->saveRecurring(rule(Frequency::weekly, calendar.date(2026, 3, 16, 12))), std::nullopt);
    // Gives the page the chance to take in both saves before its rows are counted.
    settle();
    ASSERT_EQ(page->listModel()->rowCount(), 5);
    EXPECT_EQ(page->listModel()->ruleAt(0).amount, dec("800"));
    EXPECT_EQ(page->listModel()->ruleAt(4).frequency, Frequency::weekly);
}

TEST_F(RecurringViewTest, AnEmptyBookShowsThePlaceholderWhoseButtonOpensTheEditor)
{
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RecurringView>(*model, window);
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_EQ(page->emptyState()->accessibleName(), QStringLiteral("Nessun movimento ricorrente"));
    // The page's usual button stays in view next to the placeholder's own, and both lead to the
    // same editor.
    EXPECT_TRUE(page->newButton()->isVisible());
    page->emptyNewButton()->click();
    ui::RecurringEditor* editor = page->editor();
    ASSERT_TRUE(editor);
    type(editor->amountField(), QStringLiteral("9,99"));
    editor->confirmButton()->click();
    settle();
    EXPECT_FALSE(page->editor());
    // The first rule saved is enough to replace the placeholder with the list, without opening the
    // page again.
    EXPECT_FALSE(page->showsEmptyState());
    EXPECT_EQ(page->listModel()->rowCount(), 1);
}

TEST_F(RecurringViewTest, DeleteRemovesTheRuleAtOnceAndKeepsItsMovements)
{
    LedgerData book;
    // Monthly from 10 January gives the 10th of January, February and March by the clock's 15
    // March: three movements. The second rule starts on the 20th and adds none.
    RecurringRule first = rule(Frequency::monthly, calendar.date(2026, 1, 10, 12), "Palestra");
    RecurringRule second = rule(Frequency::monthly, calendar.date(2026, 3, 20, 12), "Netflix");
    book.recurringRules = {first, second};
    writeBook(book);
    auto model = makeModel();
    model->disk().waitUntilIdle();
    // The first rule's movements of January to March were posted when the book opened.
    const std::size_t movements = model->ledger().transactions.size();
    ASSERT_EQ(movements, 3u);
    QWidget window;
    auto* page = show<ui::RecurringView>(*model, window);
    page->list()->setFocus();
    // Delete acts on the current row, so both the focus and the index must be set before the key
    // is pressed.
    page->list()->setCurrentIndex(page->listModel()->index(0, 0));
    QTest::keyClick(page->list(), Qt::Key_Delete);
    settle();
    EXPECT_FALSE(page->editor());
    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.recurringRules.size(), 1u);
    EXPECT_EQ(disk.recurringRules[0].id, second.id);
    // The count is the one taken before the deletion: movements outlive the rule that made them.
    EXPECT_EQ(disk.transactions.size(), movements);
    ASSERT_EQ(page->listModel()->rowCount(), 1);
    EXPECT_EQ(page->listModel()->ruleAt(0).id, second.id);

    // The last one deleted with its painted button brings the placeholder back.
    const QRect row = page->list()->visualRect(page->listModel()->index(0, 0));
    // The button is painted by the delegate and is no widget that could be clicked. Its place is
    // worked out from the row's rectangle, which is in viewport coordinates, so the click is sent
    // to the viewport. The rectangle must be taken while the row still exists.
    const QPoint trash = ui::RowActionsDelegate::buttonRect(row, 2, 1).center();
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, trash);
    settle();
    EXPECT_TRUE(page->showsEmptyState());
    model->disk().waitUntilIdle();
    EXPECT_TRUE(bookOnDisk().recurringRules.empty());
}

} // namespace
