// Rows made while a page is shown (an account, a category, a goal added to the book) take their place in
// the Tab order: after the rows above them and before what follows them on the page and in the window,
// as a keyboard user reads the page. Qt puts a widget made late at the end of its window's chain.

#include "app/ui/goals/goal_card.h"
#include "app/ui/goals/goals_view.h"
#include "app/ui/organisation/account_row.h"
#include "app/ui/organisation/accounts_view.h"
#include "app/ui/organisation/budget_row.h"
#include "app/ui/organisation/budget_view.h"
#include "app/ui/organisation/categories_view.h"
#include "app/ui/organisation/category_row.h"
#include "core/accounts.h"
#include "tests/app/ui/organisation/organisation_test_support.h"
#include "tests/app/ui/widgets/keyboard_walk.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Checks that a row added while its page is on screen falls into the Tab order where it is read. A
// case builds its page through `showBeforeLater`, adds one row by way of the model, and hands back
// the control to start from and the stops expected after it. The loop at the end tabs to that
// control, walks on until the `later` button and compares the two sequences as text. As `later`
// exists before the new row does, a row left at the end of the window's chain would come after it
// and be missing from the walk.
class RowsMadeLaterTest : public test::OrganisationTest {
public:
    // The page in a window whose other part (the sidebar, another page, a banner) was made after it.
    template <typename Page> Page* showBeforeLater(LedgerViewModel& model, QWidget& window, QPushButton*& later)
    {
        auto* row = new QHBoxLayout(&window);
        auto* page = new Page(model, &window);
        // Made after the page and before any row is added: this order is what the test rests on.
        // Were it made last of all, a row left at the end of the chain would still come before it
        // and the walk would prove nothing.
        later = new QPushButton(QStringLiteral("Dopo"), &window);
        row->addWidget(page, 1);
        row->addWidget(later);
        window.resize(1000, 1100);
        window.show();
        window.activateWindow();
        // Tab moves the focus only in an active window, so the walk cannot start before this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        settle();
        return page;
    }
};

TEST_F(RowsMadeLaterTest, ARowAddedWhileThePageIsShownIsReachedInItsPlace)
{
    struct Case {
        const char* name;
        // Shows the page, changes the book, and answers the control Tab starts from and the stops
        // expected after it, up to the part of the window made after the page.
        std::function<std::pair<QWidget*, std::vector<QWidget*>>(LedgerViewModel&, QWidget&, QPushButton*&)> run;
    };
    const Case cases[] = {
        {"an account",
            [&](LedgerViewModel& model, QWidget& window, QPushButton*& later) {
                auto* page = showBeforeLater<ui::AccountsView>(model, window, later);
                Ledger book = model.ledger();
                // The id is kept as a string of its own, because `book` is moved into the model on
                // the next line while the id is still needed to find the row.
                const std::string saving = addAccount(book, "Risparmi", "banknote", Decimal(0)).id;
                model.setLedger(std::move(book));
                settle();
                const ui::AccountRow* card = page->row("carta");
                const ui::AccountRow* added = page->row(saving);
                // Six stops: one for the main account, which offers only its edit button, two for
                // "carta", two for the new account, then `later`.
                return std::pair<QWidget*, std::vector<QWidget*>> {page->newAccountButton(),
                    {page->row("principale")->editButton(), card->editButton(), card->deleteButton(),
                        added->editButton(), added->deleteButton(), later}};
            }},
        {"an expense category, above the income ones",
            [&](LedgerViewModel& model, QWidget& window, QPushButton*& later) {
                auto* page = showBeforeLater<ui::CategoriesView>(model, window, later);
                EXPECT_EQ(model.addCustomCategory("Palestra", "figure.run", TransactionKind::expense), std::nullopt);
                settle();
                // `addCustomCategory` answers only with an error or nothing, so the new category
                // is found as the last of the expense ones shown.
                const std::vector<std::string> expenses = page->shownIDs(TransactionKind::expense);
                const ui::CategoryRow* gym = page->row(expenses.back());
                const ui::CategoryRow* gifts = page->row("custom-regali");
                // The new row was made after both the "regali" row and `later`, yet it has to come
                // before both. The comparison is exact, so a stop too many between the button and
                // the new row fails as well.
                return std::pair<QWidget*, std::vector<QWidget*>> {page->newCategoryButton(),
                    {gym->editButton(), gym->deleteButton(), gifts->editButton(), gifts->deleteButton(), later}};
            }},
        {"a budget row",
            [&](LedgerViewModel& model, QWidget& window, QPushButton*& later) {
                auto* page = showBeforeLater<ui::BudgetView>(model, window, later);
                EXPECT_EQ(model.addCustomCategory("Palestra", "figure.run", TransactionKind::expense), std::nullopt);
                settle();
                const std::vector<std::string>& ids = page->shownIDs();
                std::vector<QWidget*> fields;
                // With n rows the walk starts at row n-3 and expects rows n-2 and n-1, then
                // `later`. The page must show at least three rows: the subtraction is unsigned and
                // would wrap round below that.
                for (std::size_t i = ids.size() - 2; i < ids.size(); ++i)
                    fields.push_back(page->row(ids[i])->field());
                fields.push_back(later);
                return std::pair<QWidget*, std::vector<QWidget*>> {page->row(ids[ids.size() - 3])->field(), fields};
            }},
        {"a goal",
            [&](LedgerViewModel& model, QWidget& window, QPushButton*& later) {
                auto* page = showBeforeLater<ui::GoalsView>(model, window, later);
                SavingsGoal trip;
                trip.id = Uuid::random();
                trip.name = "Viaggio";
                trip.symbol = "airplane";
                trip.target = dec("800");
                trip.createdAt = march(2);
                EXPECT_EQ(model.saveGoal(trip), std::nullopt);
                settle();
                const ui::GoalCard* first = page->card(page->shownIDs().front());
                const ui::GoalCard* added = page->card(trip.id);
                // The delete button is the last stop of a card, so the next Tab has to enter the
                // new card at its contribute button.
                return std::pair<QWidget*, std::vector<QWidget*>> {first->deleteButton(),
                    {added->contributeButton(), added->editButton(), added->deleteButton(), later}};
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData book;
        // One book serves the four cases: "carta" stands above the new account, the income
        // category below the new expense one, and the goal "Vacanza" above the new goal.
        book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt},
            {"carta", "Carta", "creditcard", dec("0"), std::nullopt}};
        book.customCategories = {custom("regali", "Regali", TransactionKind::income)};
        SavingsGoal holiday;
        holiday.id = Uuid::random();
        holiday.name = "Vacanza";
        holiday.target = dec("1000");
        holiday.createdAt = march(1);
        book.savingsGoals = {holiday};
        writeBook(book);
        auto model = makeModel();
        // Declared after the model, so it goes first and takes the page with it while the model
        // the page was built on still exists.
        QWidget window;
        QPushButton* later = nullptr;
        const auto [from, expected] = c.run(*model, window, later);
        // Without the right starting point the stops that follow mean nothing, so a failure here
        // ends the test, later cases included.
        ASSERT_TRUE(test::tabTo(window, from)) << test::described(from).toStdString();
        // Descriptions are compared rather than pointers, so a failure names the controls that are
        // out of place. The walk includes `later` itself, which is why the expected lists end with
        // it.
        EXPECT_EQ(test::described(test::tabUntil(later)), test::described(expected));
    }
}

} // namespace
