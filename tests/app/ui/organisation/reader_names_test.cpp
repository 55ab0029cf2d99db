// What screen readers hear on the accounts, categories and budgets pages: every row names its item and
// carries what it shows, every row button names the item it acts on, and the budget fields are told
// apart by their category. Read through the accessibility interfaces, as the bridge to the bus does.

#include "app/ui/organisation/account_row.h"
#include "app/ui/organisation/accounts_view.h"
#include "app/ui/organisation/budget_row.h"
#include "app/ui/organisation/budget_view.h"
#include "app/ui/organisation/categories_view.h"
#include "app/ui/organisation/category_row.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <set>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Returns the accessible name of a widget, which the tests below compare with the exact text
// expected, first for a freshly shown page and then after an edit. A widget without an
// accessibility interface gives an empty string, so the comparison fails instead of dereferencing
// null.
QString heard(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The book behind these tests: one movement in each account, one in a built-in category and one in
// a custom category, so each count reads "1 movimento". The tests call writeBook() before
// makeModel().
class ReaderNamesTest : public test::OrganisationTest {
public:
    void writeBook()
    {
        LedgerData book;
        book.accounts = {{"principale", "Conto", "building.columns", dec("1000"), std::nullopt},
            {"carta", "Carta", "creditcard", dec("-200"), std::nullopt}};
        book.customCategories = {gym};
        book.transactions.push_back(expense("120", march(2), "spesa"));
        // gym.id is "custom-palestra", since custom() adds the prefix; the rows are looked up by
        // that id, not by the name.
        book.transactions.push_back(expense("30", march(3), gym.id, "carta"));
        book.budgets.insert_or_assign("spesa", dec("250"));
        // Qualified because the overload without arguments hides the base class's writeBook.
        ModelTest::writeBook(book);
    }

    TransactionCategory gym = custom("palestra", "Palestra", TransactionKind::expense, "figure.run");
};

TEST_F(ReaderNamesTest, AccountRowsAreHeardWithWhatTheyShowAndTheirButtonsWithTheAccount)
{
    writeBook();
    auto model = makeModel();
    // Declared after the model so that it is destroyed first, taking the page, its child, away
    // while the model still exists.
    QWidget window;
    auto* page = show<ui::AccountsView>(*model, window);

    struct Case {
        const char* id;
        const char* row;
        const char* edit;
        const char* remove;
    };
    const Case cases[] = {
        {"principale", "Conto, Principale, 1 movimento, 880,00\u00a0€", "Modifica «Conto»", "Elimina «Conto»"},
        {"carta", "Carta, 1 movimento, -230,00\u00a0€", "Modifica «Carta»", "Elimina «Carta»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ui::AccountRow* row = page->row(c.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(heard(row), QString::fromUtf8(c.row));
        EXPECT_EQ(heard(row->editButton()), QString::fromUtf8(c.edit));
        EXPECT_EQ(heard(row->deleteButton()), QString::fromUtf8(c.remove));
        // The tooltip stays the bare action.
        EXPECT_EQ(row->editButton()->toolTip(), ui::plainToolTip(QStringLiteral("Modifica")));
    }

    // A renamed account and a changed balance are heard at once.
    Ledger renamed = model->ledger();
    // Index 1 is "carta", second in writeBook(). With its opening balance at 0 only the expense of
    // 30 is left, hence -30,00 below.
    renamed.accounts[1].name = "Carta oro";
    renamed.accounts[1].openingBalance = dec("0");
    model->setLedger(std::move(renamed));
    // Lets the page's queued refresh run; the row is then looked up again by id rather than kept
    // from before the change.
    settle();
    EXPECT_EQ(heard(page->row("carta")), QString::fromUtf8("Carta oro, 1 movimento, -30,00\u00a0€"));
    EXPECT_EQ(heard(page->row("carta")->deleteButton()), QString::fromUtf8("Elimina «Carta oro»"));
}

TEST_F(ReaderNamesTest, CategoryRowsAreHeardWithTheirCountAndTheCustomOnesButtonsWithTheCategory)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::CategoriesView>(*model, window);

    EXPECT_EQ(heard(page->row(gym.id)), QStringLiteral("Palestra, 1 movimento"));
    // The built-in category ends with "Predefinita"; the custom one above has no such ending.
    EXPECT_EQ(heard(page->row("spesa")), QStringLiteral("Spesa alimentare, 1 movimento, Predefinita"));
    EXPECT_EQ(heard(page->row(gym.id)->editButton()), QString::fromUtf8("Modifica «Palestra»"));
    EXPECT_EQ(heard(page->row(gym.id)->deleteButton()), QString::fromUtf8("Elimina «Palestra»"));

    // std::nullopt means the rename was accepted. The id stays the same, so gym.id still finds the
    // row, although gym.name keeps the old name.
    ASSERT_EQ(model->renameCustomCategory(gym.id, "Piscina", "figure.run"), std::nullopt);
    settle();
    EXPECT_EQ(heard(page->row(gym.id)), QStringLiteral("Piscina, 1 movimento"));
    EXPECT_EQ(heard(page->row(gym.id)->deleteButton()), QString::fromUtf8("Elimina «Piscina»"));
}

TEST_F(ReaderNamesTest, EveryBudgetFieldIsHeardWithItsCategoryAndEveryRowWithItsFigures)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::BudgetView>(*model, window);

    // A set drops duplicates, so two fields heard alike, or both without a name, would leave it
    // smaller than the list of ids.
    std::set<QString> fieldNames;
    for (const std::string& id : page->shownIDs())
        fieldNames.insert(heard(page->row(id)->field()));
    EXPECT_EQ(fieldNames.size(), page->shownIDs().size()) << "one name per field";
    EXPECT_EQ(heard(page->row("spesa")->field()), QStringLiteral("Budget Spesa alimentare"));
    EXPECT_EQ(heard(page->row(gym.id)->field()), QStringLiteral("Budget Palestra"));

    ui::BudgetRow* groceries = page->row("spesa");
    // 120 spent of 250 is 48%, and 250 - 120 leaves 130.
    EXPECT_EQ(heard(groceries),
        QString::fromUtf8("Spesa alimentare, Speso nel mese: 120,00\u00a0€, "
                          "48% del budget di 250,00\u00a0€ · restano 130,00\u00a0€"));
    // No budget and no movements: the name has the spent figure, at zero, and no meter text.
    EXPECT_EQ(heard(page->row("casa")), QString::fromUtf8("Casa, Speso nel mese: 0,00\u00a0€"));

    // The budget removed: the meter leaves the name. A refused text: its message joins it.
    groceries->field()->setText(QString());
    // Committing an empty field removes the budget.
    groceries->commit();
    settle();
    EXPECT_EQ(heard(groceries), QString::fromUtf8("Spesa alimentare, Speso nel mese: 120,00\u00a0€"));
    groceries->field()->setText(QStringLiteral("molto"));
    // No settle() here: the message has to be in the name as soon as commit() returns.
    groceries->commit();
    EXPECT_EQ(heard(groceries),
        QString::fromUtf8(
            "Spesa alimentare, Speso nel mese: 120,00\u00a0€, Scrivi un importo, per esempio 250 o 250,00."));
}

} // namespace
