// The recurring movement editor: amounts it takes or refuses, the "Tipo" choice and what it does to
// the draft, the model's refusals with the sheet open, dates stored at noon, the end switched off, and
// a first date in the past that posts the movements already due once, not again on editing.

#include "app/ui/movements/account_picker.h"
#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/recurring_editor.h"
#include "app/ui/organisation/recurring_list_model.h"
#include "app/ui/organisation/recurring_view.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// A refused amount must give this whole text, whether it was zero, negative, empty or not a
// number.
const char* const amountMessage = "Scrivi un importo maggiore di zero, per esempio 12,50.";
const auto expenseKind = TransactionKind::expense;
const auto incomeKind = TransactionKind::income;

// Tests here write a book, make the model from it, show the page and work the sheet through its
// own controls. What the sheet holds is read from its draft; what was saved is read back from
// disk, after the model's disk work has gone idle.
class RecurringEditorTest : public test::OrganisationTest {
public:
    // Hides the base class's function of the same name, so a test that needs a book of its own
    // must call ModelTest::writeBook by its full name. The second account matters beyond the
    // pickers: with it the kind control has three segments, without it two.
    void writeBook(bool twoAccounts)
    {
        LedgerData book;
        book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt}};
        if (twoAccounts)
            book.accounts.push_back({"carta", "Carta", "creditcard", dec("0"), std::nullopt});
        ModelTest::writeBook(book);
    }

    // Returns null when the page opened no sheet, so callers assert the result before using it.
    // The checks inside are EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value. Take the pointer anew for each sheet and drop it once the sheet has closed.
    ui::RecurringEditor* openNew(ui::RecurringView& page)
    {
        page.newButton()->click();
        ui::RecurringEditor* editor = page.editor();
        EXPECT_TRUE(editor);
        if (editor) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        }
        return editor;
    }

    // Segments are found by object name: "expense", "income" or "transfer". The segment must
    // exist, since the result of the search is used at once; "transfer" needs a book of two
    // accounts.
    static void choose(ui::RecurringEditor& editor, const char* kind)
    {
        editor.kindControl()->findChild<QAbstractButton*>(QLatin1String(kind))->click();
    }

    // Chooses an entry as a user would. setCurrentIndex alone does not emit activated, which Qt
    // keeps for choices made by the user, so the signal is sent by hand for whatever listens to
    // it. An id the combo lacks gives -1 and fails here, but the ASSERT leaves only this helper
    // and the calling test goes on.
    static void pick(QComboBox* combo, const std::string& id)
    {
        const int index = combo->findData(QString::fromStdString(id));
        ASSERT_GE(index, 0) << id;
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
};

TEST_F(RecurringEditorTest, AmountsAboveZeroAreTakenAndTheOthersRefusedWithTheSheetOpen)
{
    struct Case {
        const char* typed;
        const char* stored; // nullptr: refused
    };
    // Comma and point both work as the decimal mark, so "12,50" and "12.50" each store 12.5. When
    // both appear, as in "1.250,00", the point groups thousands and the result is 1250.
    const Case cases[] = {
        {"12,50", "12.5"},
        {"12.50", "12.5"},
        {"1.250,00", "1250"},
        {"0", nullptr},
        {"0,00", nullptr},
        {"dodici", nullptr},
        {"", nullptr},
        {"-5", nullptr},
    };
    writeBook(false);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RecurringView>(*model, window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Taken again for each case because accepted amounts pile up in the same book: the third
        // case starts with two rules and must end with three.
        const Ledger before = model->ledger();
        ui::RecurringEditor* editor = openNew(*page);
        ASSERT_TRUE(editor);
        type(editor->amountField(), QString::fromUtf8(c.typed));
        // Return in the amount field confirms the sheet, so this test never needs the confirm
        // button.
        QTest::keyClick(editor->amountField(), Qt::Key_Return);
        settle();
        // A refusal leaves the typed text as it was, so the user can correct it, and the ledger
        // equal to the copy taken before the sheet opened.
        if (!c.stored) {
            ASSERT_TRUE(page->editor());
            EXPECT_EQ(editor->errorLabel()->text(), QString::fromUtf8(amountMessage));
            EXPECT_TRUE(editor->errorLabel()->isVisible());
            EXPECT_EQ(editor->amountField()->text(), QString::fromUtf8(c.typed));
            EXPECT_EQ(model->ledger(), before);
            // The refused sheet is still open and has to go before the next case asks the page for
            // a new one.
            editor->cancelButton()->click();
            settle();
            continue;
        }
        EXPECT_FALSE(page->editor());
        // Saving may still be under way when the sheet closes; reading the file before the disk is
        // idle could find the previous book.
        model->disk().waitUntilIdle();
        const Ledger disk = bookOnDisk();
        ASSERT_EQ(disk.recurringRules.size(), before.recurringRules.size() + 1);
        const RecurringRule& made = disk.recurringRules.back();
        EXPECT_EQ(made.amount, dec(c.stored));
        // Only the amount was typed, so the remaining values are those a new sheet starts with: a
        // monthly expense in "spesa" on the main account, from the current day of the test's
        // clock, with no end.
        EXPECT_EQ(made.kind, expenseKind);
        EXPECT_EQ(made.categoryID, "spesa");
        EXPECT_EQ(made.accountID, "principale");
        EXPECT_EQ(made.frequency, RecurringRule::Frequency::monthly);
        EXPECT_EQ(made.startDate, march(15));
        EXPECT_EQ(made.endDate, std::nullopt);
    }
}

TEST_F(RecurringEditorTest, TheKindChoiceSetsKindCategoryAndDestination)
{
    struct Case {
        const char* name;
        std::vector<const char*> choices; // segments pressed in turn, from a new expense
        std::string category; // expense category chosen first
        std::string from; // "Conto" chosen first; empty: the main account
        // A transfer has no kind of its own: it stays an expense and is told apart by having a
        // destination.
        TransactionKind kind;
        const char* expectedCategory;
        // Also decides which pickers the case expects to see: a value means the sheet ends as a
        // transfer, nullopt that it does not.
        std::optional<std::string> destination;
    };
    // Passing through income loses the chosen expense category, passing through transfer does not.
    // "svago", then income, gives "stipendio", and going on to transfer or back to expense gives
    // "spesa"; "svago", then transfer, then expense is still "svago". The destination is the
    // account that is not the source: "carta" from the main account, "principale" from the card.
    const Case cases[] = {
        {"expense to income", {"income"}, "svago", "", incomeKind, "stipendio", std::nullopt},
        {"income to expense", {"income", "expense"}, "svago", "", expenseKind, "spesa", std::nullopt},
        {"expense to transfer", {"transfer"}, "svago", "", expenseKind, "svago", "carta"},
        {"income to transfer", {"income", "transfer"}, "svago", "", expenseKind, "spesa", "carta"},
        {"transfer to expense", {"transfer", "expense"}, "svago", "", expenseKind, "svago", std::nullopt},
        {"transfer to income", {"transfer", "income"}, "svago", "", incomeKind, "stipendio", std::nullopt},
        {"transfer from the card", {"transfer"}, "svago", "carta", expenseKind, "svago", "principale"},
    };
    writeBook(true);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RecurringView>(*model, window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::RecurringEditor* editor = openNew(*page);
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->kindControl()->count(), 3);
        // Category and account are chosen before any segment is pressed, so that the case shows
        // what the switch does to choices already made.
        pick(editor->categoryPicker(), c.category);
        if (!c.from.empty())
            pick(editor->accountPicker(), c.from);
        for (const char* choice : c.choices)
            choose(*editor, choice);
        // Read while the sheet is open. The draft of a transfer still carries the ordinary
        // category; "giroconto" appears only in the rule that is saved.
        const ui::RecurringDraft& draft = editor->draft();
        EXPECT_EQ(draft.kind, c.kind);
        EXPECT_EQ(draft.categoryID, c.expectedCategory);
        EXPECT_EQ(draft.transferToAccountID, c.destination);
        const bool transfer = c.destination.has_value();
        // The two pairs of pickers take turns: source and destination for a transfer, category and
        // account otherwise.
        EXPECT_EQ(editor->fromPicker()->isVisible(), transfer);
        EXPECT_EQ(editor->toPicker()->isVisible(), transfer);
        EXPECT_EQ(editor->categoryPicker()->isVisible(), !transfer);
        EXPECT_EQ(editor->accountPicker()->isVisible(), !transfer);
        if (transfer) {
            EXPECT_EQ(editor->toPicker()->currentData().toString(), QString::fromStdString(*c.destination));
            // "Verso" never offers the account of "Da".
            EXPECT_EQ(editor->toPicker()->findData(editor->fromPicker()->currentData()), -1);
        } else {
            EXPECT_EQ(editor->categoryPicker()->currentData().toString(), QString::fromUtf8(c.expectedCategory));
        }
        // Cancelling saves nothing, so the next case again starts from a new expense in the same
        // book.
        editor->cancelButton()->click();
        settle();
    }
}

TEST_F(RecurringEditorTest, OneAccountOffersNoTransferAndNoAccountPicker)
{
    writeBook(false);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RecurringView>(*model, window);
    ui::RecurringEditor* editor = openNew(*page);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->kindControl()->count(), 2);
    // With a single account this picker is not made at all and the getter gives null, while the
    // source picker exists and is merely hidden.
    EXPECT_FALSE(editor->accountPicker());
    EXPECT_FALSE(editor->fromPicker()->isVisible());
    EXPECT_TRUE(editor->categoryPicker()->isVisible());
    EXPECT_EQ(editor->width(), ui::RecurringEditor::sheetWidth);
    EXPECT_EQ(editor->windowModality(), Qt::WindowModal);
    EXPECT_EQ(editor->confirmButton()->text(), QStringLiteral("Crea"));
}

// One sheet goes through both refusals and is then accepted, so each step builds on the values
// left by the one before.
TEST_F(RecurringEditorTest, TheModelsRefusalsKeepTheSheetOpenAndTheBookUnchanged)
{
    writeBook(true);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RecurringView>(*model, window);
    const Ledger before = model->ledger();

    ui::RecurringEditor* editor = openNew(*page);
    ASSERT_TRUE(editor);
    type(editor->amountField(), QStringLiteral("50"));
    editor->endToggle()->click();
    // The new rule starts on 15 March, so this end falls one day before it.
    editor->endField()->setDate(QDate(2026, 3, 14));
    editor->confirmButton()->click();
    ASSERT_TRUE(page->editor());
    EXPECT_EQ(editor->errorLabel()->text(), QStringLiteral("La fine della ricorrenza deve venire dopo l'inizio."));
    EXPECT_EQ(model->ledger(), before);

    // The transfer's "Da" set to the account shown in "Verso".
    choose(*editor, "transfer");
    pick(editor->fromPicker(), "carta");
    // The switch to transfer had preset "carta" as destination. Making it the source takes it off
    // the destination list, and the picker is left with no choice instead of moving to the other
    // account by itself.
    EXPECT_EQ(editor->toPicker()->currentIndex(), -1);
    // The end is put right first, otherwise its own refusal could hide the one about the accounts.
    editor->endField()->setDate(QDate(2026, 3, 15));
    editor->confirmButton()->click();
    ASSERT_TRUE(page->editor());
    EXPECT_EQ(editor->errorLabel()->text(), QStringLiteral("Un giroconto va tra due conti diversi."));
    EXPECT_EQ(model->ledger(), before);
    model->disk().waitUntilIdle();
    // The file is compared as well as the ledger in memory, to show that neither refusal wrote
    // anything.
    EXPECT_EQ(bookOnDisk(), before);

    // A last date equal to the first is accepted; the transfer is stored as such.
    pick(editor->toPicker(), "principale");
    editor->confirmButton()->click();
    settle();
    EXPECT_FALSE(page->editor());
    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.recurringRules.size(), 1u);
    const RecurringRule& made = disk.recurringRules[0];
    EXPECT_EQ(made.kind, expenseKind);
    EXPECT_EQ(made.categoryID, "giroconto");
    EXPECT_EQ(made.accountID, "carta");
    EXPECT_EQ(made.transferToAccountID, "principale");
    EXPECT_EQ(made.endDate, march(15));
}

TEST_F(RecurringEditorTest, APastFirstDatePostsTheDueMovementsOnceAndEditingDoesNotPostThemAgain)
{
    writeBook(false);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RecurringView>(*model, window);
    ui::RecurringEditor* editor = openNew(*page);
    ASSERT_TRUE(editor);
    type(editor->amountField(), QStringLiteral("700"));
    // The blanks and the line break around the note are there to be trimmed: "Affitto" alone is
    // stored.
    type(editor->noteField(), QStringLiteral("  Affitto \n"));
    editor->startField()->setDate(QDate(2026, 1, 5));
    // The end, set and then switched off again, is not stored.
    editor->endToggle()->click();
    editor->endField()->setDate(QDate(2026, 2, 1));
    // Had the end of 1 February been kept, only the movement of 5 January would be due; the three
    // dates expected below therefore also show that it was dropped.
    editor->endToggle()->click();
    EXPECT_FALSE(editor->endField()->isVisible());
    editor->confirmButton()->click();
    settle();
    ASSERT_FALSE(page->editor());
    model->disk().waitUntilIdle();
    Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.recurringRules.size(), 1u);
    // A copy, not a reference: the book it comes from is read again after the edit, while the
    // lambda below goes on using this id.
    const RecurringRule rule = disk.recurringRules[0];
    EXPECT_EQ(rule.startDate, calendar.date(2026, 1, 5, 12));
    EXPECT_EQ(rule.endDate, std::nullopt);
    EXPECT_EQ(rule.note, "Affitto");
    // Collects the dates of the movements that carry this rule's id. They are sorted because their
    // order in the book is not under test, and kept in a vector so that a date posted twice shows
    // up as an extra entry.
    const auto posted = [&](const Ledger& book) {
        std::vector<Instant> dates;
        for (const Transaction& t : book.transactions)
            if (t.recurringRuleID == rule.id)
                dates.push_back(t.date);
        std::sort(dates.begin(), dates.end());
        return dates;
    };
    // Monthly from 5 January with the clock at 15 March: three dates have come, and 5 April has
    // not.
    const std::vector<Instant> due {
        calendar.date(2026, 1, 5, 12), calendar.date(2026, 2, 5, 12), calendar.date(2026, 3, 5, 12)};
    EXPECT_EQ(posted(disk), due);

    // Edited with an earlier first date and another amount: nothing is posted again.
    ASSERT_EQ(page->listModel()->rowCount(), 1);
    // Return on the current row opens the sheet on the existing rule, the keyboard's way to edit.
    page->list()->setCurrentIndex(page->listModel()->index(0, 0));
    QTest::keyClick(page->list(), Qt::Key_Return);
    editor = page->editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->amountField()->text(), QStringLiteral("700,00"));
    EXPECT_EQ(editor->startField()->date(), QDate(2026, 1, 5));
    EXPECT_FALSE(editor->endToggle()->isChecked());
    EXPECT_EQ(editor->confirmButton()->text(), QStringLiteral("Salva"));
    // Switched on, the end shows one year after the first date.
    editor->endToggle()->click();
    EXPECT_EQ(editor->endField()->date(), QDate(2027, 1, 5));
    editor->endToggle()->click();
    // The field already holds "700,00"; without selecting it the new digits would be added to that
    // text.
    editor->amountField()->selectAll();
    type(editor->amountField(), QStringLiteral("750"));
    // Moving the start back makes 5 December a date of the rule too, yet the movements must stay
    // the three already posted.
    editor->startField()->setDate(QDate(2025, 12, 5));
    editor->confirmButton()->click();
    settle();
    ASSERT_FALSE(page->editor());
    model->disk().waitUntilIdle();
    disk = bookOnDisk();
    ASSERT_EQ(disk.recurringRules.size(), 1u);
    EXPECT_EQ(disk.recurringRules[0].amount, dec("750"));
    EXPECT_EQ(disk.recurringRules[0].startDate, calendar.date(2025, 12, 5, 12));
    EXPECT_EQ(posted(disk), due);
}

// Starts from a stored rule instead of a new sheet, so the category to be replaced comes from the
// book and not from a choice made in the editor.
TEST_F(RecurringEditorTest, AnIncomeRuleSwitchedToExpenseTakesTheFirstExpenseCategory)
{
    LedgerData book;
    RecurringRule salary;
    salary.id = Uuid::random();
    salary.kind = incomeKind;
    salary.amount = dec("1800");
    salary.categoryID = "stipendio";
    salary.frequency = RecurringRule::Frequency::monthly;
    // Later than the clock's 15 March, so opening the book has no movement to post for it.
    salary.startDate = calendar.date(2026, 3, 27, 12);
    book.recurringRules.push_back(salary);
    ModelTest::writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RecurringView>(*model, window);
    page->list()->setCurrentIndex(page->listModel()->index(0, 0));
    QTest::keyClick(page->list(), Qt::Key_Return);
    ui::RecurringEditor* editor = page->editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->kindControl()->currentKey(), QStringLiteral("income"));
    EXPECT_EQ(editor->amountField()->text(), QStringLiteral("1800,00"));
    choose(*editor, "expense");
    // "stipendio" belongs to income and cannot stay on an expense.
    EXPECT_EQ(editor->draft().categoryID, "spesa");
    editor->confirmButton()->click();
    settle();
    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.recurringRules.size(), 1u);
    EXPECT_EQ(disk.recurringRules[0].kind, expenseKind);
    EXPECT_EQ(disk.recurringRules[0].categoryID, "spesa");
    // The same id shows that the rule was changed in place, not deleted and made again.
    EXPECT_EQ(disk.recurringRules[0].id, salary.id);
}

} // namespace
