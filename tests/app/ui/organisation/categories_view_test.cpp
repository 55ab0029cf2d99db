// The categories page: its rows and counts, and the deletion of a custom category with its
// confirmation (texts, where movements, budget and recurring movements go, cancel).

#include "app/ui/organisation/categories_view.h"
#include "app/ui/organisation/category_editor.h"
#include "app/ui/organisation/category_row.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// The tests open a page on one rich book and follow a deletion from the row's button through the
// confirmation to the model and the disk. Expected counts derive from writeBook, so a movement
// added there changes them.
class CategoriesViewTest : public test::OrganisationTest {
public:
    // A custom expense category with two movements, a budget and a monthly rule on the 20th; a custom
    // income category with one movement; a transfer.
    void writeBook()
    {
        LedgerData book;
        book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt},
            {"carta", "Carta", "creditcard", dec("0"), std::nullopt}};
        book.customCategories = {gym, refunds};
        book.transactions.push_back(expense("30", march(2), gym.id));
        // In February and on the second account, so the row's count has to reach beyond one month
        // and one account to come to 2.
        book.transactions.push_back(expense("30", february(2), gym.id, "carta"));
        book.transactions.push_back(expense("12", march(3), "altre-uscite"));
        book.transactions.push_back(income("40", march(4), refunds.id));
        // A transfer belongs to neither list; it is here so that the row test can show that it
        // brings no row with it.
        book.transactions.push_back(transfer("100", march(5), "principale", "carta"));
        book.budgets.insert_or_assign(gym.id, dec("60"));
        RecurringRule rule;
        rule.id = Uuid::random();
        rule.amount = dec("30");
        rule.categoryID = gym.id;
        rule.note = "Abbonamento";
        rule.startDate = calendar.date(2026, 3, 20, 12);
        // Nothing has been posted yet, so the occurrence of March 20 is the first one due.
        rule.lastGenerated = std::nullopt;
        book.recurringRules.push_back(rule);
        // Kept so that a test can tell the rule's postings from the movements written by hand.
        ruleID = rule.id;
        // Picks the inherited overload, which the using declaration below makes visible again
        // beside the parameterless one.
        writeBook(book);
    }
    using ModelTest::writeBook;

    // The id must have a row: the result of row() is used without a check.
    static QString countText(ui::CategoriesView& page, const std::string& id)
    {
        return page.row(id)->countLabel()->text();
    }

    // Tests take the ids from these two members and do not spell them out.
    TransactionCategory gym = custom("palestra", "Palestra", TransactionKind::expense, "figure.run");
    TransactionCategory refunds = custom("rimborsi", "Rimborsi", TransactionKind::income, "banknote");
    Uuid ruleID;
};

TEST_F(CategoriesViewTest, RowsOfBothKindsWithCountsBadgesAndButtons)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::CategoriesView>(*model, window);

    const auto expenses = page->shownIDs(TransactionKind::expense);
    const auto income = page->shownIDs(TransactionKind::income);
    ASSERT_EQ(expenses.size(), 11u);
    // Three built-in income categories and the custom one.
    ASSERT_EQ(income.size(), 4u);
    EXPECT_EQ(expenses.back(), gym.id); // after the ten built-in ones
    EXPECT_EQ(income.back(), refunds.id);
    // The transfer in the book must not make its category appear among the expenses.
    EXPECT_EQ(std::count(expenses.begin(), expenses.end(), "giroconto"), 0);

    // The flag custom decides three things at once: the edit button, the delete button and the
    // badge of a built-in category.
    struct Case {
        std::string id;
        const char* count;
        bool custom;
    };
    const Case cases[] = {
        {gym.id, "2 movimenti", true}, // both accounts and both months
        {"altre-uscite", "1 movimento", false},
        {refunds.id, "1 movimento", true},
        {"spesa", "0 movimenti", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ui::CategoryRow* row = page->row(c.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->countLabel()->text(), QString::fromUtf8(c.count));
        // A built-in row has no buttons at all, null and not merely disabled; a custom row has no
        // badge in the same way.
        EXPECT_EQ(row->editButton() != nullptr, c.custom);
        EXPECT_EQ(row->deleteButton() != nullptr, c.custom);
        EXPECT_EQ(row->builtInBadge() != nullptr, !c.custom);
        // The badge is null on a custom row, so its text may be read only here.
        if (!c.custom) {
            EXPECT_EQ(row->builtInBadge()->text(), QStringLiteral("Predefinita"));
        }
    }
}

TEST_F(CategoriesViewTest, ConfirmationNamesTheCatchAllOfTheKindAndTheRecurringMovements)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::CategoriesView>(*model, window);

    struct Case {
        std::string id;
        const char* title;
        const char* message;
    };
    // The text follows the category: "2 movimenti" is plural and the single one is not, an expense
    // moves to «Altre uscite» and an income to «Altre entrate», and the sentence on the recurring
    // movement appears only for gym, which has a rule.
    const Case cases[] = {
        {gym.id, "Eliminare «Palestra»?",
            "I suoi 2 movimenti passano a «Altre uscite». Il suo budget viene tolto. Anche la sua ricorrenza "
            "passa a «Altre uscite»."},
        {refunds.id, "Eliminare «Rimborsi»?", "Il suo movimento passa a «Altre entrate». Il suo budget viene tolto."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The click returns while the question is still open, so the box can be examined and
        // answered from here.
        page->row(c.id)->deleteButton()->click();
        QMessageBox* box = page->confirmation();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(box->informativeText(), QString::fromUtf8(c.message));
        // Cancel is the default, so pressing Return without reading does not delete.
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Annulla"));
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        // Cancelling changes nothing.
        QTest::keyClick(box, Qt::Key_Escape);
        settle();
        // The box has to be gone before the next case opens its own, or confirmation() could give
        // back the old one.
        EXPECT_FALSE(page->confirmation());
    }
    EXPECT_EQ(bookOnDisk(), model->ledger());
    // The comparison above would also hold after a deletion that was saved; the count shows that
    // both categories are still there.
    EXPECT_EQ(model->ledger().customCategories.size(), 2u);
}

TEST_F(CategoriesViewTest, DeletingMovesMovementsDropsTheBudgetAndKeepsTheRulePosting)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::CategoriesView>(*model, window);

    page->row(gym.id)->deleteButton()->click();
    ASSERT_TRUE(page->confirmation());
    // Found by object name, so the wording of the button can change without breaking the test.
    page->confirmation()->findChild<QPushButton*>(QStringLiteral("confirm"))->click();
    settle();

    EXPECT_FALSE(page->row(gym.id));
    EXPECT_EQ(page->shownIDs(TransactionKind::expense).size(), 10u);
    // One movement of its own and the two of the deleted category.
    EXPECT_EQ(countText(*page, "altre-uscite"), QStringLiteral("3 movimenti"));
    EXPECT_FALSE(model->errorMessage());
    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    EXPECT_EQ(disk, model->ledger());
    EXPECT_FALSE(disk.budgets.contains(gym.id));
    EXPECT_EQ(disk.transactionCount("altre-uscite"), 3u);
    // The rule outlives its category: it is kept and points to the category that took the
    // movements.
    ASSERT_EQ(disk.recurringRules.size(), 1u);
    EXPECT_EQ(disk.recurringRules[0].categoryID, "altre-uscite");

    // The rule's occurrence on the 20th is posted once the clock passes it.
    clock = calendar.date(2026, 3, 21, 9);
    model->applyDueRecurring();
    // Posting the occurrence writes the book again, so the earlier wait is not enough.
    model->disk().waitUntilIdle();
    const Ledger later = bookOnDisk();
    std::size_t posted = 0;
    // Picks movements by the rule's id, since the category now holds others of the same amount.
    for (const Transaction& t : later.transactions)
        if (t.recurringRuleID == ruleID) {
            ++posted;
            EXPECT_EQ(t.categoryID, "altre-uscite");
            EXPECT_EQ(t.date, march(20));
        }
    // The rule starts on March 20 and the clock is at March 21; the next monthly date is in April,
    // so a second posting would be a duplicate.
    EXPECT_EQ(posted, 1u);
}

TEST_F(CategoriesViewTest, ARefusedDeletionBecomesTheWindowsError)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::CategoriesView>(*model, window);
    page->row(gym.id)->deleteButton()->click();
    ASSERT_TRUE(page->confirmation());
    // The category goes elsewhere while the question is open.
    ASSERT_EQ(model->deleteCustomCategory(gym.id), std::nullopt);
    // The box still stands for a category that is already gone. The model refuses, and the refusal
    // must reach errorMessage instead of being lost with the box.
    page->confirmation()->findChild<QPushButton*>(QStringLiteral("confirm"))->click();
    settle();
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Le categorie predefinite non si possono modificare."));
}

TEST_F(CategoriesViewTest, ButtonsOpenTheEditorOnANewOrTheRowsCategory)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::CategoriesView>(*model, window);

    page->newCategoryButton()->click();
    ui::CategoryEditor* editor = page->editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowModality(), Qt::WindowModal);
    EXPECT_EQ(editor->width(), ui::CategoryEditor::sheetWidth);
    EXPECT_EQ(editor->nameField()->text(), QString());
    ASSERT_TRUE(editor->kindControl());
    // A new category starts as an expense with the symbol "tag"; the editor tests rely on both
    // defaults.
    EXPECT_EQ(editor->kindControl()->currentKey(), QStringLiteral("expense"));
    EXPECT_EQ(editor->symbolGrid()->selection(), QStringLiteral("tag"));
    EXPECT_EQ(editor->confirmButton()->text(), QStringLiteral("Crea"));
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(page->editor());

    page->row(refunds.id)->editButton()->click();
    // Fetched anew: the first editor was closed by Escape and the old pointer must not be used.
    editor = page->editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Rimborsi"));
    // Null and not disabled: an existing category offers no way to change its kind.
    EXPECT_FALSE(editor->kindControl());
    EXPECT_EQ(editor->symbolGrid()->selection(), QStringLiteral("banknote"));
    EXPECT_EQ(editor->confirmButton()->text(), QStringLiteral("Salva"));
    editor->cancelButton()->click();
    settle();
    EXPECT_EQ(bookOnDisk(), model->ledger());
}

} // namespace
