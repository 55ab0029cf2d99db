// The budgets page: typed budgets and the ways of leaving the field, errors that stay with their row,
// a month switch that keeps the fields, the summary, and rows that follow the categories.

#include "app/ui/organisation/budget_meter.h"
#include "app/ui/organisation/budget_row.h"
#include "app/ui/organisation/budget_summary.h"
#include "app/ui/organisation/budget_view.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QLabel>
#include <QLineEdit>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Shared by the two tests that have an entry refused. It is compared whole, so a change of wording
// on the page has to be made here too.
const char* const notAnAmount = "Scrivi un importo, per esempio 250 o 250,00.";

// Each test writes the book, then makes the model, then shows the page. The order matters: the
// model has to open on the prepared book, and the page draws from the model.
class BudgetViewTest : public test::OrganisationTest {
public:
    // Groceries: a budget of 100 and 120 spent in March; leisure: 50 and 10; home: 30 without a budget;
    // 40 of groceries in February.
    void writeBook()
    {
        LedgerData book;
        book.transactions.push_back(expense("120", march(2), "spesa"));
        book.transactions.push_back(expense("10", march(3), "svago"));
        book.transactions.push_back(expense("30", march(4), "casa"));
        book.transactions.push_back(expense("40", february(4), "spesa"));
        book.budgets.insert_or_assign("spesa", dec("100"));
        book.budgets.insert_or_assign("svago", dec("50"));
        // The qualifier is needed. The parameterless writeBook of this class hides the inherited
        // one, so an unqualified call with an argument would not compile.
        ModelTest::writeBook(book);
    }

    std::optional<Decimal> storedOnDisk(const char* id)
    {
        // Read back from disk and not asked of the model, so a budget that changed only in memory
        // fails the test. Callers wait for the disk to be idle first.
        const Ledger disk = bookOnDisk();
        const auto found = disk.budgets.find(id);
        // No entry gives nullopt, which is how "no budget" is told apart from a budget of some
        // amount. The explicit optional gives both branches one type.
        return found == disk.budgets.end() ? std::nullopt : std::optional<Decimal>(found->second);
    }
};

// The trace prints these as numbers, from 0 for returnKey to 3 for leavePage.
enum class Exit { returnKey, tab, clickElsewhere, leavePage };

// In a refused case stored is the old budget of 100 while shown is the text as typed: the field
// and the book differ until the entry is corrected.
struct TypedCase {
    const char* typed;
    std::optional<const char*> stored; // nullopt: no budget
    const char* shown;
    bool refused;
};

// Four exits times eight texts make 32 runs, each with its own book, model and window, so no run
// sees the budget or the focus left by another.
TEST_F(BudgetViewTest, TypedBudgetsByEveryWayOut)
{
    // The comma is the decimal sign and the dot groups thousands: "1.234,56" is stored as 1234.56
    // and shown again without the dot. "250,50" loses its last zero. An empty field and "0" both
    // remove the budget, while a negative amount is refused like a word.
    const TypedCase cases[] = {
        {"250", "250", "250", false},
        {"250,50", "250.5", "250,5", false},
        {"1.234,56", "1234.56", "1234,56", false},
        {" 80 ", "80", "80", false},
        {"", std::nullopt, "", false},
        {"0", std::nullopt, "", false},
        {"abc", "100", "abc", true},
        {"-5", "100", "-5", true},
    };
    const Exit exits[] = {Exit::returnKey, Exit::tab, Exit::clickElsewhere, Exit::leavePage};
    for (const Exit exit : exits) {
        for (const TypedCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << "exit " << static_cast<int>(exit) << ", typed '" << c.typed << "'");
            // Puts the budget of 100 back, which the run before may have changed or removed.
            writeBook();
            auto model = makeModel();
            QWidget window;
            auto* page = show<ui::BudgetView>(*model, window);
            ui::BudgetRow* row = page->row("spesa");
            ASSERT_TRUE(row);
            EXPECT_EQ(row->field()->text(), QStringLiteral("100"));
            row->field()->setFocus();
            // The old text is deleted explicitly because the empty case types nothing: without the
            // Backspace the field would still hold 100 and the removal would go untested.
            row->field()->selectAll();
            QTest::keyClick(row->field(), Qt::Key_Backspace);
            type(row->field(), QString::fromUtf8(c.typed));
            switch (exit) {
            case Exit::returnKey:
                QTest::keyClick(row->field(), Qt::Key_Return);
                break;
            case Exit::tab:
                QTest::keyClick(row->field(), Qt::Key_Tab);
                EXPECT_FALSE(row->field()->hasFocus());
                break;
            case Exit::clickElsewhere:
                // The home row has no budget, so the click only takes the focus away, and its
                // field must still be empty at the end.
                QTest::mouseClick(page->row("casa")->field(), Qt::LeftButton);
                EXPECT_TRUE(page->row("casa")->field()->hasFocus());
                break;
            case Exit::leavePage:
                // The field still has the focus here and gets no key: hiding the page alone has to
                // commit the text.
                page->hide();
                break;
            }
            settle();
            // The write to disk ends after the page has reacted, so the test waits for both before
            // reading the file.
            model->disk().waitUntilIdle();
            const auto stored = storedOnDisk("spesa");
            EXPECT_EQ(stored, c.stored ? std::optional<Decimal>(dec(*c.stored)) : std::nullopt);
            EXPECT_EQ(row->field()->text(), QString::fromUtf8(c.shown));
            // isVisibleTo(page) ignores whether the page itself is shown. With isVisible the
            // leavePage runs, whose page is hidden, would see every label and meter as hidden.
            EXPECT_EQ(row->errorLabel()->isVisibleTo(page), c.refused);
            EXPECT_EQ(row->errorLabel()->text(), c.refused ? QString::fromUtf8(notAnAmount) : QString());
            // The meter depends on the stored budget and not on the typed text, so it stays after
            // a refusal, where the 100 still applies.
            EXPECT_EQ(row->meter()->isVisibleTo(page), c.stored.has_value());
            // The other rows are untouched.
            EXPECT_EQ(page->row("casa")->field()->text(), QString());
            EXPECT_EQ(page->row("svago")->field()->text(), QStringLiteral("50"));
        }
    }
}

TEST_F(BudgetViewTest, AnErrorStaysThroughAReloadAndLeavingAgainShowsItAgain)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::BudgetView>(*model, window);
    ui::BudgetRow* row = page->row("svago");
    row->field()->setFocus();
    // Selects the 50 so that typing replaces it.
    row->field()->selectAll();
    type(row->field(), QStringLiteral("tanto"));
    QTest::keyClick(row->field(), Qt::Key_Return);
    EXPECT_EQ(row->errorLabel()->text(), QString::fromUtf8(notAnAmount));
    QTest::keyClick(row->field(), Qt::Key_Tab); // leaving commits the same text again
    settle();
    EXPECT_EQ(row->errorLabel()->text(), QString::fromUtf8(notAnAmount));
    EXPECT_EQ(row->field()->text(), QStringLiteral("tanto"));
    EXPECT_EQ(bookOnDisk().budgets.at("svago"), dec("50"));

    // The budget changes elsewhere: the unfocused field takes it, the message stays.
    ASSERT_EQ(model->setBudget("75", "svago"), std::nullopt);
    settle();
    // Tab moved the focus on, so this field no longer protects what was typed and "tanto" gives
    // way to the new budget.
    EXPECT_EQ(row->field()->text(), QStringLiteral("75"));
    EXPECT_TRUE(row->errorLabel()->isVisibleTo(page));
}

TEST_F(BudgetViewTest, AMonthSwitchChangesTheFiguresAndKeepsTheFields)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::BudgetView>(*model, window);
    ui::BudgetRow* groceries = page->row("spesa");
    ui::BudgetRow* home = page->row("casa");
    // A no-break space stands between the figure and the euro sign; an ordinary one would fail the
    // comparison.
    EXPECT_EQ(groceries->spentLabel()->text(), QString::fromUtf8("120,00\u00a0€"));
    EXPECT_EQ(groceries->meter()->status().level(), BudgetStatus::Level::over);
    home->field()->setFocus();
    // No Return follows, so 77 exists only in the field, which is what the switch must neither
    // lose nor store.
    type(home->field(), QStringLiteral("77"));

    // From March to February: groceries go from 120 spent to 40 against the same budget of 100,
    // hence from over to onTrack.
    model->stepMonth(-1);
    settle();
    // Compares pointers: the row has to be the same widget. A rebuilt one would lose the typed
    // text and the focus.
    EXPECT_EQ(page->row("spesa"), groceries);
    EXPECT_EQ(groceries->spentLabel()->text(), QString::fromUtf8("40,00\u00a0€"));
    EXPECT_EQ(groceries->meter()->status().level(), BudgetStatus::Level::onTrack);
    EXPECT_EQ(groceries->field()->text(), QStringLiteral("100"));
    EXPECT_EQ(home->field()->text(), QStringLiteral("77"));
    EXPECT_TRUE(home->field()->hasFocus());
    // In February groceries stand at 40 of 100 and leisure at 0 of 50, so nothing is exceeded.
    EXPECT_FALSE(page->summary()->exceededLabel()->isVisibleTo(page));
    // Nothing was committed by the switch.
    EXPECT_FALSE(bookOnDisk().budgets.contains("casa"));
}

// Spending is 120 + 10 = 130 against budgets of 100 + 50 = 150. The 30 for home has no budget and
// stays out; counted in, it would make 160. Only groceries exceed theirs.
TEST_F(BudgetViewTest, SummaryCountsOnlyCategoriesWithABudget)
{
    struct Case {
        const char* name;
        bool withBudgets;
        const char* figure;
        bool exceeded;
    };
    const Case cases[] = {
        {"two budgets, one exceeded", true, "130,00\u00a0€ su 150,00\u00a0€", true},
        {"no budgets", false, "Nessun budget impostato", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBook();
        // Replaces the book just written, before the model opens it: one expense and no budgets.
        if (!c.withBudgets) {
            LedgerData book;
            book.transactions.push_back(expense("120", march(2), "spesa"));
            ModelTest::writeBook(book);
        }
        auto model = makeModel();
        QWidget window;
        auto* page = show<ui::BudgetView>(*model, window);
        EXPECT_EQ(page->summary()->figureLabel()->text(), QString::fromUtf8(c.figure));
        EXPECT_EQ(page->summary()->exceededLabel()->isVisibleTo(page), c.exceeded);
        if (c.exceeded) {
            EXPECT_EQ(page->summary()->exceededText()->text(), QStringLiteral("1 superato"));
        }
        // Counts the visible meters over all the rows, so a meter on a row without a budget fails
        // the test as well as a missing one.
        int meters = 0;
        for (const std::string& id : page->shownIDs())
            meters += page->row(id)->meter()->isVisibleTo(page) ? 1 : 0;
        EXPECT_EQ(meters, c.withBudgets ? 2 : 0);
        if (!c.withBudgets) {
            EXPECT_EQ(page->row("spesa")->field()->placeholderText(), QStringLiteral("Nessuno"));
        }
    }
}

TEST_F(BudgetViewTest, RowsFollowTheExpenseCategoriesAndKeepTheirWidgets)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::BudgetView>(*model, window);
    // The built-in expense categories, before any custom one is added.
    ASSERT_EQ(page->shownIDs().size(), 10u);
    ui::BudgetRow* groceries = page->row("spesa");

    ASSERT_EQ(model->addCustomCategory("Palestra", "figure.run", TransactionKind::expense), std::nullopt);
    // An income category must not get a row: of the two added here only the first raises the
    // count, from 10 to 11.
    ASSERT_EQ(model->addCustomCategory("Regali", "gift", TransactionKind::income), std::nullopt);
    settle();
    ASSERT_EQ(page->shownIDs().size(), 11u);
    // Palestra was added first, so it is at index 0; its id is made by the model and has to be
    // read back.
    const std::string gym = model->ledger().customCategories[0].id;
    EXPECT_EQ(page->shownIDs().back(), gym);
    EXPECT_EQ(page->row(gym)->field()->text(), QString());
    EXPECT_EQ(page->row("spesa"), groceries);

    // The category gets a budget first, so that the deletion covers one that has an amount to
    // drop.
    ASSERT_EQ(model->setBudget("20", gym), std::nullopt);
    ASSERT_EQ(model->deleteCustomCategory(gym), std::nullopt);
    settle();
    EXPECT_EQ(page->shownIDs().size(), 10u);
    EXPECT_FALSE(page->row(gym));
}

} // namespace
