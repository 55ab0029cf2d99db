// Where the keyboard goes when a row of a list on the organisation and goals pages goes from under it:
// to the same control of the row now standing in its place, to that of the row now last when it was the
// last, and to what adds a row when none is left. Every list is tried with its first, a middle, its last
// and its only row removed, with the keys a user presses.

#include "app/ui/goals/contribution_history_view.h"
#include "app/ui/goals/goal_card.h"
#include "app/ui/goals/goals_view.h"
#include "app/ui/organisation/account_row.h"
#include "app/ui/organisation/accounts_view.h"
#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/budget_row.h"
#include "app/ui/organisation/budget_view.h"
#include "app/ui/organisation/categories_view.h"
#include "app/ui/organisation/category_row.h"
#include "app/ui/organisation/recurring_view.h"
#include "app/ui/organisation/rules_view.h"
#include "app/ui/widgets/focus_keeping.h"
#include "tests/app/ui/organisation/organisation_test_support.h"
#include "tests/app/ui/widgets/keyboard_walk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Three names for the rows of a list; a list of one row has the first.
constexpr const char* accountNames[] = {"Carta", "Risparmi", "Contanti"};
constexpr const char* expenseNames[] = {"Palestra", "Cinema", "Teatro"};
constexpr const char* goalNames[] = {"Vacanza", "Viaggio", "Casa"};
constexpr const char* notes[] = {"Affitto", "Palestra", "Internet"};
constexpr const char* patterns[] = {"esselunga", "netflix", "enel"};

enum class Removed { first, middle, last, only };

const char* nameOf(Removed removed)
{
    switch (removed) {
    case Removed::first:
        return "first";
    case Removed::middle:
        return "middle";
    case Removed::last:
        return "last";
    case Removed::only:
        return "only";
    }
    return "";
}

class RemovedRowKeysTest : public test::OrganisationTest {
public:
    // One list of a page: a book with `rows` rows of it, the page, the keys brought to a row's control and
    // that row removed as a user removes it.
    struct List {
        const char* name;
        std::function<void(LedgerData&, int rows)> book;
        std::function<QWidget*(RemovedRowKeysTest&, LedgerViewModel&, QWidget&)> show;
        // Brings the keyboard to the row's control (with Tab and the arrows, as a user does).
        std::function<void(QWidget& window, QWidget* page, int row)> reach;
        std::function<void(LedgerViewModel&, QWidget& window, QWidget* page, int row)> remove;
        // Where the keyboard is to be after the removal: what a reader hears of the control, or of the
        // current row of a list.
        const char* afterFirst;
        const char* afterMiddle;
        const char* afterLast;
        const char* afterOnly;
    };

    SavingsGoal goal(const char* name) const
    {
        SavingsGoal made;
        made.id = Uuid::random();
        made.name = name;
        made.symbol = "star";
        made.target = dec("1000");
        made.createdAt = march(1);
        return made;
    }

    // What a reader hears of where the keyboard is: a control's name, a list's current row.
    static QString heard(QWidget* focus)
    {
        if (auto* view = qobject_cast<QAbstractItemView*>(focus)) {
            const QModelIndex current = view->currentIndex();
            QStringList cells;
            for (int column = 0; current.isValid() && column < view->model()->columnCount(); ++column)
                cells << current.siblingAtColumn(column).data().toString();
            return cells.join(QStringLiteral(" | "));
        }
        return focus ? test::describeStop(focus) : QStringLiteral("(nothing)");
    }

    static void tabToControl(QWidget& window, QWidget* control)
    {
        ASSERT_TRUE(test::tabTo(window, control)) << test::described(control).toStdString();
    }

    // Tab to the list, then Down to the row.
    static void tabToRow(QWidget& window, QAbstractItemView* view, int row)
    {
        ASSERT_TRUE(test::tabTo(window, view));
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        ASSERT_EQ(view->currentIndex().row(), row);
    }

    // Space on the control that has the keys, and "Elimina" in the question when one comes.
    static void pressAndConfirm(QWidget& window)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        settle();
        if (auto* question = window.findChild<QMessageBox*>()) {
            for (QAbstractButton* answer : question->buttons())
                if (question->buttonRole(answer) == QMessageBox::DestructiveRole)
                    answer->click();
            settle();
            // The window takes the keyboard back once the question is gone, as a window manager gives it.
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
    }

    static void pressDelete(QWidget&)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        settle();
    }
};

TEST_F(RemovedRowKeysTest, TheKeysGoToTheRowNowInTheRemovedOnesPlaceElseTheLastElseTheAdder)
{
    using Page = QWidget*;
    const List lists[] = {
        {"accounts",
            [](LedgerData& book, int rows) {
                book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt}};
                for (int i = 0; i < rows; ++i)
                    book.accounts.push_back(
                        {"conto-" + std::to_string(i), accountNames[i], "creditcard", dec("0"), std::nullopt});
            },
            [](RemovedRowKeysTest& t, LedgerViewModel& m, QWidget& w) { return t.show<ui::AccountsView>(m, w); },
            [](QWidget& window, Page page, int row) {
                tabToControl(window,
                    static_cast<ui::AccountsView*>(page)->row("conto-" + std::to_string(row))->deleteButton());
            },
            [](LedgerViewModel&, QWidget& window, Page, int) { pressAndConfirm(window); },
            // The main account is last once the only other goes: its "Elimina" is disabled.
            "«Elimina «Risparmi»»", "«Elimina «Contanti»»", "«Elimina «Risparmi»»", "«Modifica «Conto»»"},
        {"categories, expenses then income",
            [](LedgerData& book, int rows) {
                for (int i = 0; i < std::min(rows, 2); ++i)
                    book.customCategories.push_back(
                        custom(expenseNames[i], expenseNames[i], TransactionKind::expense));
                if (rows == 3)
                    book.customCategories.push_back(custom("regali", "Regali", TransactionKind::income));
            },
            [](RemovedRowKeysTest& t, LedgerViewModel& m, QWidget& w) { return t.show<ui::CategoriesView>(m, w); },
            [](QWidget& window, Page page, int row) {
                const std::string id = row == 2 ? "custom-regali" : std::string("custom-") + expenseNames[row];
                tabToControl(window, static_cast<ui::CategoriesView*>(page)->row(id)->deleteButton());
            },
            [](LedgerViewModel&, QWidget& window, Page, int) { pressAndConfirm(window); },
            // The last expense category goes: the income one below it has the keys.
            "«Elimina «Cinema»»", "«Elimina «Regali»»", "«Elimina «Cinema»»", "«Nuova categoria»"},
        {"budgets, whose categories go elsewhere",
            [](LedgerData& book, int rows) {
                for (int i = 0; i < rows; ++i)
                    book.customCategories.push_back(
                        custom(expenseNames[i], expenseNames[i], TransactionKind::expense));
            },
            [](RemovedRowKeysTest& t, LedgerViewModel& m, QWidget& w) { return t.show<ui::BudgetView>(m, w); },
            [](QWidget& window, Page page, int row) {
                tabToControl(window,
                    static_cast<ui::BudgetView*>(page)->row(std::string("custom-") + expenseNames[row])->field());
            },
            [](LedgerViewModel& model, QWidget&, Page, int row) {
                ASSERT_EQ(model.deleteCustomCategory(std::string("custom-") + expenseNames[row]), std::nullopt);
                settle();
            },
            "«Budget Cinema»", "«Budget Teatro»", "«Budget Cinema»", "«Budget Altre uscite»"},
        {"goals",
            [&](LedgerData& book, int rows) {
                for (int i = 0; i < rows; ++i)
                    book.savingsGoals.push_back(goal(goalNames[i]));
            },
            [](RemovedRowKeysTest& t, LedgerViewModel& m, QWidget& w) { return t.show<ui::GoalsView>(m, w); },
            [](QWidget& window, Page page, int row) {
                auto* goals = static_cast<ui::GoalsView*>(page);
                tabToControl(window, goals->card(goals->shownIDs().at(static_cast<std::size_t>(row)))->deleteButton());
            },
            [](LedgerViewModel&, QWidget& window, Page, int) { pressAndConfirm(window); },
            "«Elimina «Viaggio»»", "«Elimina «Casa»»", "«Elimina «Viaggio»»", "«Nuovo obiettivo»"},
        {"a goal's contributions",
            [&](LedgerData& book, int rows) {
                SavingsGoal holiday = goal("Vacanza");
                for (int i = 0; i < rows; ++i)
                    holiday.contributions.push_back({Uuid::random(), march(i + 2), dec("100"), notes[i]});
                book.savingsGoals = {holiday};
            },
            [](RemovedRowKeysTest& t, LedgerViewModel& m, QWidget& w) {
                auto* page = t.show<ui::GoalsView>(m, w);
                page->card(page->shownIDs().front())->setShowsHistory(true);
                settle();
                return page;
            },
            [](QWidget& window, Page page, int row) {
                auto* goals = static_cast<ui::GoalsView*>(page);
                tabToRow(window, goals->card(goals->shownIDs().front())->historyView(), row);
            },
            [](LedgerViewModel&, QWidget& window, Page, int) { pressDelete(window); },
            "Palestra", "Internet", "Palestra", "«Versa o ritira per «Vacanza»…»"},
        {"recurring movements",
            [&](LedgerData& book, int rows) {
                for (int i = 0; i < rows; ++i) {
                    RecurringRule rule;
                    rule.id = Uuid::random();
                    rule.amount = dec("40");
                    rule.categoryID = "casa";
                    rule.accountID = "principale";
                    rule.note = notes[i];
                    rule.frequency = RecurringRule::Frequency::monthly;
                    rule.startDate = calendar.date(2026, 5, 1, 12);
                    book.recurringRules.push_back(rule);
                }
            },
            [](RemovedRowKeysTest& t, LedgerViewModel& m, QWidget& w) { return t.show<ui::RecurringView>(m, w); },
            [](QWidget& window, Page page, int row) {
                tabToRow(window, static_cast<ui::RecurringView*>(page)->list(), row);
            },
            [](LedgerViewModel&, QWidget& window, Page, int) { pressDelete(window); },
            "Palestra", "Internet", "Palestra", "«Nuova ricorrenza»"},
        {"categorisation rules",
            [](LedgerData& book, int rows) {
                for (int i = 0; i < rows; ++i)
                    book.categoryRules.push_back({Uuid::random(), patterns[i], "spesa"});
            },
            [](RemovedRowKeysTest& t, LedgerViewModel& m, QWidget& w) { return t.show<ui::RulesView>(m, w); },
            [](QWidget& window, Page page, int row) {
                tabToRow(window, static_cast<ui::RulesView*>(page)->list(), row);
            },
            [](LedgerViewModel&, QWidget& window, Page, int) { pressDelete(window); },
            "netflix", "enel", "netflix", "«Nuova regola»"},
    };
    for (const List& list : lists)
        for (const Removed removed : {Removed::first, Removed::middle, Removed::last, Removed::only}) {
            SCOPED_TRACE(std::string(list.name) + ": the " + nameOf(removed) + " row removed");
            LedgerData book;
            const int rows = removed == Removed::only ? 1 : 3;
            list.book(book, rows);
            writeBook(book);
            auto model = makeModel();
            QWidget window;
            // Past the page's last control Qt hands the keys to what is beside it: the sidebar, in the program.
            auto* outside = new QPushButton(QStringLiteral("Fuori"), &window);
            outside->move(0, 0);
            QWidget* page = list.show(*this, *model, window);
            const int row = removed == Removed::first ? 0 : removed == Removed::middle ? 1 : rows - 1;
            list.reach(window, page, row);
            if (HasFatalFailure())
                return;
            list.remove(*model, window, page, row);
            QWidget* focus = QApplication::focusWidget();
            const char* expected = removed == Removed::first ? list.afterFirst
                : removed == Removed::middle                 ? list.afterMiddle
                : removed == Removed::last                   ? list.afterLast
                                                             : list.afterOnly;
            EXPECT_TRUE(heard(focus).contains(QString::fromUtf8(expected)))
                << "the keys are on " << heard(focus).toStdString();
            EXPECT_TRUE(page->isAncestorOf(focus) && ui::isTabStop(focus)) << heard(focus).toStdString();
        }
}

// Every list of widget rows on these pages is one the walk of the pages finds, with the control that
// adds a row where the page has one.
TEST_F(RemovedRowKeysTest, EveryListOfWidgetRowsIsFoundByNameWithItsAdder)
{
    auto model = makeModel();
    struct Page {
        const char* list;
        std::function<QWidget*(QWidget&)> show;
        std::function<QWidget*(QWidget*)> adder;
    };
    const Page pages[] = {
        {"accounts", [&](QWidget& w) { return show<ui::AccountsView>(*model, w); },
            [](QWidget* page) { return static_cast<ui::AccountsView*>(page)->newAccountButton(); }},
        {"categories", [&](QWidget& w) { return show<ui::CategoriesView>(*model, w); },
            [](QWidget* page) { return static_cast<ui::CategoriesView*>(page)->newCategoryButton(); }},
        {"budgets", [&](QWidget& w) { return show<ui::BudgetView>(*model, w); }, [](QWidget*) { return nullptr; }},
        {"goals", [&](QWidget& w) { return show<ui::GoalsView>(*model, w); },
            [](QWidget* page) { return static_cast<ui::GoalsView*>(page)->newGoalButton(); }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.list);
        QWidget window;
        QWidget* shown = page.show(window);
        const QList<ui::RowList*> lists = shown->findChildren<ui::RowList*>();
        ASSERT_EQ(lists.size(), 1);
        EXPECT_EQ(lists[0]->objectName(), QString::fromLatin1(page.list));
        EXPECT_EQ(lists[0]->adder(), page.adder(shown));
    }
}

} // namespace
