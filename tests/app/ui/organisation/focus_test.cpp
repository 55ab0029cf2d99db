// Where the keyboard goes on the pages whose rows are widgets: Tab visits the controls and never stops
// on a scroll area (which would show nothing), and a row button with the focus shows it.

#include "app/ui/charts/charts_view.h"
#include "app/ui/goals/goal_card.h"
#include "app/ui/goals/goals_view.h"
#include "app/ui/insights/alerts_view.h"
#include "app/ui/insights/subscriptions_view.h"
#include "app/ui/organisation/account_row.h"
#include "app/ui/organisation/accounts_view.h"
#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/budget_view.h"
#include "app/ui/organisation/categories_view.h"
#include "app/ui/organisation/recurring_view.h"
#include "app/ui/organisation/rule_list_model.h"
#include "app/ui/organisation/rules_view.h"
#include "app/ui/people/shared_view.h"
#include "app/ui/scenarios/scenarios_view.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/wealth/asset_row.h"
#include "app/ui/wealth/loan_row.h"
#include "app/ui/wealth/wealth_view.h"
#include "app/ui/work/work_view.h"
#include "tests/app/ui/organisation/organisation_test_support.h"
#include "tests/app/ui/widgets/tab_stops.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QToolButton>
#include <QPushButton>
#include <functional>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// The tests share two ways of looking: tabStops walks a window as the keyboard would, and
// accentEdgePixels measures whether a focus ring is really painted.
class FocusTest : public test::OrganisationTest {
public:
    void writeBook()
    {
        LedgerData book;
        book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt},
            {"carta", "Carta", "creditcard", dec("0"), std::nullopt}};
        book.customCategories = {custom("palestra", "Palestra", TransactionKind::expense)};
        ModelTest::writeBook(book);
    }

    // Every widget Tab stops on, from the first one, once round.
    static std::vector<QWidget*> tabStops(QWidget& window)
    {
        std::vector<QWidget*> stops;
        // Starting from the window itself, the first Tab lands on the first stop, whatever had the
        // focus before.
        window.setFocus();
        QTest::keyClick(&window, Qt::Key_Tab);
        QWidget* first = QApplication::focusWidget();
        // Ends when the walk is back at the first stop, when nothing has the focus, or after 200
        // stops. The limit is for a loop that doesn't pass through the first stop again and would
        // otherwise run for good.
        for (QWidget* at = first; at && stops.size() < 200;) {
            stops.push_back(at);
            // The key goes to the widget that has the focus, so one that handles Tab itself is
            // walked as a user would find it.
            QTest::keyClick(at, Qt::Key_Tab);
            at = QApplication::focusWidget();
            if (at == first)
                break;
        }
        return stops;
    }

    // How many pixels along the widget's edges are nearly the accent colour.
    static int accentEdgePixels(QWidget* widget)
    {
        // Paints the widget into an image as it stands now, focus ring included, so callers
        // compare a grab before with one after.
        const QImage image = widget->grab().toImage();
        const QColor accent = ui::themePalette().accent.color();
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            for (const int y : {0, 1, image.height() - 2, image.height() - 1}) {
                const QColor seen = image.pixelColor(x, y);
                // The differences of the three channels are added up: 20, 20 and 19 make 59 and
                // count as the accent, 20 more than that does not. The margin leaves room for
                // smoothed edges.
                if (std::abs(seen.red() - accent.red()) + std::abs(seen.green() - accent.green())
                        + std::abs(seen.blue() - accent.blue())
                    < 60)
                    ++count;
            }
        return count;
    }
};

TEST_F(FocusTest, TabNeverStopsOnAScrollArea)
{
    writeBook();
    auto model = makeModel();
    // The pages are made inside the loop and not here, since each needs a window of its own.
    const std::pair<const char*, std::function<QWidget*(QWidget&)>> pages[] = {
        {"accounts", [&](QWidget& w) { return show<ui::AccountsView>(*model, w); }},
        {"categories", [&](QWidget& w) { return show<ui::CategoriesView>(*model, w); }},
        {"budget", [&](QWidget& w) { return show<ui::BudgetView>(*model, w); }},
    };
    for (const auto& [name, make] : pages) {
        SCOPED_TRACE(name);
        QWidget window;
        make(window);
        const std::vector<QWidget*> stops = tabStops(window);
        // A walk that found next to nothing would pass the checks below without proving anything.
        EXPECT_GT(stops.size(), 2u);
        for (QWidget* stop : stops) {
            EXPECT_FALSE(qobject_cast<QAbstractScrollArea*>(stop)) << stop->objectName().toStdString();
            // A viewport is a child of its scroll area and isn't one itself, so it is recognised
            // by its parent.
            EXPECT_FALSE(qobject_cast<QAbstractScrollArea*>(stop->parentWidget()))
                << "a scroll area's viewport: " << stop->objectName().toStdString();
        }
    }
}

// The other pages of the sidebar with widgets of their own: a Tab stop is a control a reader can name,
// never the page's scroll area or form, which would take a stop that says nothing.
TEST_F(FocusTest, EveryPagesTabStopsAreNamedControls)
{
    // One person, one loan and one asset, so that the pages which list them have rows with buttons
    // to stop on.
    LedgerData book;
    book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt}};
    // Kept in a variable because the last page is opened on this person by id.
    const Person anna {Uuid::random(), "Anna"};
    book.people = {anna};
    book.loans = {{Uuid::random(), "Mutuo", dec("10000"), dec("6"), 12, calendar.date(2026, 1, 10, 12), "principale",
        "casa", std::nullopt}};
    book.assets = {Asset(Uuid::random(), "Auto", "car", {{march(1), dec("9000")}})};
    ModelTest::writeBook(book);
    auto model = makeModel();
    const std::pair<const char*, std::function<QWidget*(QWidget&)>> pages[] = {
        {"wealth", [&](QWidget& w) { return show<ui::WealthView>(*model, w); }},
        {"scenarios", [&](QWidget& w) { return show<ui::ScenariosView>(*model, w); }},
        {"alerts", [&](QWidget& w) { return show<ui::AlertsView>(*model, w); }},
        {"work", [&](QWidget& w) { return show<ui::WorkView>(*model, w); }},
        {"charts", [&](QWidget& w) { return show<ui::ChartsView>(*model, w); }},
        {"a person's detail", [&](QWidget& w) {
             auto* page = show<ui::SharedView>(*model, w);
             // The detail exists only once a person is selected, so this comes before the walk,
             // and settle lets it be built.
             page->select(anna.id);
             settle();
             return page;
         }},
    };
    for (const auto& [name, make] : pages) {
        SCOPED_TRACE(name);
        QWidget window;
        make(window);
        const std::vector<QWidget*> stops = tabStops(window);
        EXPECT_GE(stops.size(), 1u);
        for (QWidget* stop : stops) {
            const std::string what = stop->metaObject()->className() + std::string(" ")
                + stop->objectName().toStdString();
            // A list or table is a scroll area by inheritance, yet a control the keyboard works
            // in, so item views are let through.
            EXPECT_FALSE(qobject_cast<QAbstractScrollArea*>(stop) && !qobject_cast<QAbstractItemView*>(stop))
                << what;
            EXPECT_FALSE(qobject_cast<QAbstractScrollArea*>(stop->parentWidget())) << "a viewport: " << what;
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(stop);
            // An assertion, because the next line uses the interface and a null one would crash
            // the whole run.
            ASSERT_TRUE(reader) << what;
            // Trimmed, so a name made only of spaces counts as none.
            EXPECT_FALSE(reader->text(QAccessible::Name).trimmed().isEmpty()) << what;
        }
    }
}

// Every page of the sidebar with widgets of their own, on an empty book and on a full one: each Tab stop is
// a control the user sees, that a reader names, and that shows it has the focus. An empty list or a
// container taking a stop shows nothing.
TEST_F(FocusTest, EveryPagesTabStopsShowTheirFocus)
{
    // Both states are needed: an empty book shows placeholders and empty lists, a full one shows
    // rows with buttons, and either can hold a stop the other lacks.
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full book" : "empty book");
        LedgerData book;
        if (full) {
            book.accounts = {{"principale", "Conto", "building.columns", dec("0"), dec("100")}};
            book.customCategories = {custom("palestra", "Palestra", TransactionKind::expense)};
            const Person anna {Uuid::random(), "Anna"};
            book.people = {anna};
            book.loans = {{Uuid::random(), "Mutuo", dec("10000"), dec("6"), 12, calendar.date(2026, 1, 10, 12),
                "principale", "casa", std::nullopt}};
            book.assets = {Asset(Uuid::random(), "Auto", "car", {{march(1), dec("9000")}})};
            book.categoryRules = {CategoryRule {Uuid::random(), "esselunga", "spesa"}};
            book.budgets = {{"spesa", dec("300")}};
            // The same amount, category and note on the 5th of three months running, so the book
            // holds a charge that plainly repeats.
            for (int month : {1, 2, 3}) {
                Transaction charge = testing_support::expense("12.99", calendar.date(2026, month, 5, 12), "svago");
                charge.note = "Streaming";
                book.transactions.push_back(charge);
            }
            SavingsGoal goal;
            goal.id = Uuid::random();
            goal.name = "Vacanza";
            goal.symbol = "star";
            goal.target = dec("1000");
            goal.createdAt = march(1);
            goal.contributions = {{Uuid::random(), march(2), dec("100"), ""}};
            book.savingsGoals = {goal};
        }
        ModelTest::writeBook(book);
        // Made anew for each book, after it is written; the functions below refer to this round's
        // model.
        auto model = makeModel();
        const std::pair<const char*, std::function<QWidget*(QWidget&)>> pages[] = {
            {"accounts", [&](QWidget& w) { return show<ui::AccountsView>(*model, w); }},
            {"categories", [&](QWidget& w) { return show<ui::CategoriesView>(*model, w); }},
            {"budget", [&](QWidget& w) { return show<ui::BudgetView>(*model, w); }},
            {"recurring", [&](QWidget& w) { return show<ui::RecurringView>(*model, w); }},
            {"rules", [&](QWidget& w) { return show<ui::RulesView>(*model, w); }},
            {"goals", [&](QWidget& w) { return show<ui::GoalsView>(*model, w); }},
            {"wealth", [&](QWidget& w) { return show<ui::WealthView>(*model, w); }},
            {"scenarios", [&](QWidget& w) { return show<ui::ScenariosView>(*model, w); }},
            {"alerts", [&](QWidget& w) { return show<ui::AlertsView>(*model, w); }},
            {"subscriptions", [&](QWidget& w) { return show<ui::SubscriptionsView>(*model, w); }},
            {"shared", [&](QWidget& w) { return show<ui::SharedView>(*model, w); }},
            {"work", [&](QWidget& w) { return show<ui::WorkView>(*model, w); }},
        };
        for (const auto& [name, make] : pages) {
            SCOPED_TRACE(name);
            QWidget window;
            make(window);
            // The walk gathers its faults instead of stopping at the first, so one failure lists
            // all that is wrong with the page.
            const test::TabWalk walk = test::walkTabStops(window);
            EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A row's own button takes the row away ("Elimina"): the keyboard stays on the page, on the next control,
// never going to what lies outside it (the sidebar, in the main window).
TEST_F(FocusTest, RemovingTheFocusedRowKeepsTheFocusOnThePage)
{
    LedgerData book;
    // Two accounts, so that one remains on the page when the other is deleted.
    book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt},
        {"carta", "Carta", "creditcard", dec("0"), std::nullopt}};
    book.loans = {{Uuid::random(), "Mutuo", dec("10000"), dec("6"), 12, calendar.date(2026, 1, 10, 12), "principale",
        "casa", std::nullopt}};
    book.assets = {Asset(Uuid::random(), "Auto", "car", {{march(1), dec("9000")}})};
    SavingsGoal goal;
    goal.id = Uuid::random();
    goal.name = "Vacanza";
    goal.target = dec("1000");
    goal.createdAt = march(1);
    book.savingsGoals = {goal};
    // The button is fetched through a function because it exists only once the page has been made.
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget&)> make;
        std::function<QWidget*(QWidget*)> button;
    };
    // The cases are built once, but each run has its own model. They hold this pointer by
    // reference and read it when called, so it must be set before make is.
    LedgerViewModel* model_ = nullptr;
    const Case cases[] = {
        {"the last asset", [&](QWidget& w) { return show<ui::WealthView>(*model_, w); },
            [](QWidget* page) { return static_cast<ui::WealthView*>(page)->assetRows().back()->deleteButton(); }},
        {"the only loan", [&](QWidget& w) { return show<ui::WealthView>(*model_, w); },
            [](QWidget* page) { return static_cast<ui::WealthView*>(page)->loanRows().back()->deleteButton(); }},
        {"the only goal", [&](QWidget& w) { return show<ui::GoalsView>(*model_, w); },
            [&](QWidget* page) { return static_cast<ui::GoalsView*>(page)->card(goal.id)->deleteButton(); }},
        {"the last account", [&](QWidget& w) { return show<ui::AccountsView>(*model_, w); },
            [](QWidget* page) {
                return static_cast<ui::AccountsView*>(page)->row("carta")->deleteButton();
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run before deleted something, so the full book is written again.
        ModelTest::writeBook(book);
        auto model = makeModel();
        model_ = model.get();
        QWidget window;
        // Past the page's last control Qt would hand the focus to this, as to the sidebar.
        auto* outside = new QPushButton(QStringLiteral("Fuori"), &window);
        QWidget* page = c.make(window);
        QWidget* button = c.button(page);
        window.setFocus();
        // The button is reached by Tab, as a user would, and not with setFocus. With no focus at
        // all the key goes to the window; after 100 presses the search gives up and the assertion
        // below reports it.
        for (int i = 0; i < 100 && QApplication::focusWidget() != button; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button);
        // Pressed from the keyboard, so the button has the focus at the moment its row goes.
        QTest::keyClick(button, Qt::Key_Space);
        settle();
        // A deletion that asks first is confirmed here; one that happens at once has no box and
        // skips this part.
        if (auto* question = window.findChild<QMessageBox*>()) {
            // The answer is chosen by its role, so the wording of the button doesn't matter.
            for (QAbstractButton* answer : question->buttons())
                if (question->buttonRole(answer) == QMessageBox::DestructiveRole)
                    answer->click();
            settle();
            // The window has the keyboard again once the question is gone, as a window manager gives it back.
            window.activateWindow();
            // Focus is read from the application, which has a focus widget only while one of its
            // windows is active.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
        QWidget* focus = QApplication::focusWidget();
        // Losing the focus altogether is a failure of its own, and the checks below need a widget.
        ASSERT_NE(focus, nullptr);
        EXPECT_NE(focus, outside);
        // A widget is not its own ancestor, so focus parked on the page itself fails too.
        EXPECT_TRUE(page->isAncestorOf(focus)) << test::describeStop(focus).toStdString();
        // Being inside the page is not enough: the focus must rest on something Tab itself would
        // stop on.
        EXPECT_TRUE(ui::isTabStop(focus)) << test::describeStop(focus).toStdString();
    }
}

// An empty list page offers its "new" action once to the keyboard: the placeholder's button, not a second
// stop of the same name in the header; with a row in the list the header's button is the stop.
TEST_F(FocusTest, AnEmptyListPageHasOneTabStopForItsNewAction)
{
    // No book is written, so both lists start empty. The two pages can share the model, since each
    // adds a row only to its own list.
    auto model = makeModel();
    struct Page {
        const char* name;
        QString action;
        std::function<QWidget*(QWidget&)> make;
        // Adds the row through the model while the page is open, so the page has to change over by
        // itself.
        std::function<void()> addRow;
    };
    const Page pages[] = {
        {"recurring", QStringLiteral("Nuova ricorrenza"),
            [&](QWidget& w) { return show<ui::RecurringView>(*model, w); },
            [&] {
                RecurringRule rule;
                rule.id = Uuid::random();
                rule.amount = dec("700");
                rule.categoryID = "casa";
                rule.accountID = "principale";
                rule.frequency = RecurringRule::Frequency::monthly;
                rule.startDate = calendar.date(2026, 5, 1, 12);
                // The save gives back its refusal, so nullopt means that the row is really there.
                EXPECT_EQ(model->saveRecurring(rule), std::nullopt);
            }},
        {"rules", QStringLiteral("Nuova regola"), [&](QWidget& w) { return show<ui::RulesView>(*model, w); },
            [&] {
                EXPECT_EQ(model->saveRule(CategoryRule {Uuid::random(), "esselunga", "spesa"}), std::nullopt);
            }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        QWidget window;
        page.make(window);
        // The widgets Tab can stop on that a reader names so.
        const auto stopsNamed = [&](const QString& name) {
            // Judged by properties and not by walking: visible, enabled, open to Tab and carrying
            // the name. Two buttons of one name then show up as two.
            std::vector<QWidget*> named;
            for (QWidget* stop : window.findChildren<QWidget*>())
                if (stop->isVisible() && stop->isEnabled() && (stop->focusPolicy() & Qt::TabFocus)
                    && QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name) == name)
                    named.push_back(stop);
            return named;
        };
        std::vector<QWidget*> named = stopsNamed(page.action);
        ASSERT_EQ(named.size(), 1u);
        // Both buttons carry the same name for a reader, so the object name tells which one was
        // found. "emptyNew" does not begin with "new", so the two checks exclude each other.
        EXPECT_TRUE(named[0]->objectName().startsWith(QStringLiteral("emptyNew")))
            << named[0]->objectName().toStdString();
        // Space on it opens the sheet.
        QTest::keyClick(named[0], Qt::Key_Space);
        settle();
        QDialog* sheet = window.findChild<QDialog*>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->isVisible());
        // Closed without saving: the list must still be empty when the row is added below.
        sheet->reject();
        settle();

        page.addRow();
        settle();
        // Collected again, because the row changes which of the two buttons can be reached.
        named = stopsNamed(page.action);
        ASSERT_EQ(named.size(), 1u);
        EXPECT_TRUE(named[0]->objectName().startsWith(QStringLiteral("new"))) << named[0]->objectName().toStdString();
    }
}

TEST_F(FocusTest, ARowButtonWithTheFocusIsRingedInTheAccent)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::AccountsView>(*model, window);
    QPushButton* edit = page->row("carta")->editButton();
    // Measured first, because the button may have accent pixels of its own along the edges.
    const int before = accentEdgePixels(edit);
    // The reason is given as Tab, so the button takes the focus as it would from the keyboard.
    edit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    // A ring one pixel thick adds about twice the width, top and bottom together. Asking for more
    // than one width tolerates rounded corners but not a mark on a single edge.
    EXPECT_GT(accentEdgePixels(edit), before + edit->width());
}

TEST_F(FocusTest, TheKeyboardsRowOfAListIsRingedWhenNotSelected)
{
    LedgerData book;
    // Two rules, so that the row with the ring can be compared with one without.
    book.categoryRules = {{Uuid::random(), "esselunga", "spesa"}, {Uuid::random(), "netflix", "abbonamenti"}};
    ModelTest::writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RulesView>(*model, window);
    ui::ActionListView* list = page->list();
    list->setFocus(Qt::TabFocusReason);
    // NoUpdate moves the current row without selecting it, and clearSelection leaves the current
    // row where it is. Together they give the state under test: a current row that isn't selected.
    list->selectionModel()->setCurrentIndex(page->listModel()->index(1, 0), QItemSelectionModel::NoUpdate);
    list->clearSelection();
    settle();
    const QRect current = list->visualRect(page->listModel()->index(1, 0));
    const QRect other = list->visualRect(page->listModel()->index(0, 0));
    // The viewport is grabbed and not the list, because visualRect counts from the viewport's
    // corner; a frame around it would shift the points.
    const QImage image = list->viewport()->grab().toImage();
    const QColor accent = ui::themePalette().accent.color();
    // The same measure of closeness as in accentEdgePixels, here for a single point.
    const auto accentAt = [&](QPoint at) {
        const QColor seen = image.pixelColor(at);
        return std::abs(seen.red() - accent.red()) + std::abs(seen.green() - accent.green())
            + std::abs(seen.blue() - accent.blue())
            < 60;
    };
    // Along the left edge of the row, past the corner's rounding.
    EXPECT_TRUE(accentAt(QPoint(current.left() + 3, current.center().y())));
    // The same spot in the other row: without this check an accent drawn along the whole list
    // would pass.
    EXPECT_FALSE(accentAt(QPoint(other.left() + 3, other.center().y())));
}

} // namespace
