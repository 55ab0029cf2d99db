// The pages kept while another page is shown (movements, charts, search) open again as new pages do:
// nothing the user left on them comes back. And a page chosen in the sidebar (a click, Return, an
// assistive tool's press) may take the keyboard, while the arrows passing over it never let it.

#include "app/model/settings_store.h"
#include "app/ui/charts/category_breakdown.h"
#include "app/ui/charts/category_donut.h"
#include "app/ui/charts/charts_view.h"
#include "app/ui/charts/trend_chart.h"
#include "app/ui/charts/trend_plot_view.h"
#include "app/ui/charts/trend_table.h"
#include "app/ui/movements/transaction_list_model.h"
#include "app/ui/movements/transaction_table_view.h"
#include "app/ui/movements/transactions_page.h"
#include "app/ui/search/search_content.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_view.h"
#include "app/ui/shell/detail_column.h"
#include "app/ui/shell/shell_commands.h"
#include "app/ui/shell/sidebar_model.h"
#include "app/ui/shell/sidebar_view.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using Page = SidebarItem::Page;

namespace {

// Starts each test with a shell opened on a small book: four movements, two accounts and one saved
// search. The tests then move between pages through the sidebar selection, let the events drain
// and look at whichever page the window shows. Its helpers are public because the functions in
// choiceCases, which stand outside the class, reach the window and the sidebar's rows through a
// reference to the running test.
class KeptPagesTest : public test::ShellTest {
public:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        LedgerData book;
        book.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt},
            {"risparmi", "Risparmi", "banknote", Decimal(0), std::nullopt}};
        book.transactions = {marchExpense("Pane", 2, 2), marchExpense("Latte", 3, 3), marchExpense("Affitto", 700, 5)};
        Transaction fuel = marchExpense("Benzina", 60, 6);
        fuel.categoryID = "trasporti";
        book.transactions.push_back(fuel);
        // The same value goes into the book and stays in the fixture, so a test can later build
        // the sidebar item of this saved search from its id.
        saved.id = Uuid::random();
        saved.name = "Spesa";
        book.savedSearches = {saved};
        // The book has to be on disk before start(), so that the shell opens with these movements
        // and the saved search already in it.
        writeBook(book);
        start();
        // The tests compare QApplication::focusWidget(), which is null while no window of the
        // program is active.
        giveWindowTheKeyboard();
    }
    static void settle()
    {
        // Handling one event can post others, so a single pass may stop halfway; three passes let
        // such chains run out. processEvents() leaves deferred deletions alone, so they are sent
        // by hand: otherwise an object released with deleteLater() would still be there when a
        // test looks for it.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Null when the page on show is of another type, so callers check the result before using it.
    template <typename Screen> Screen* shown() const { return qobject_cast<Screen*>(window().detail()->page()); }
    // Another page shown, then this one again.
    void awayAndBack(const SidebarItem& back, Page away = Page::budgets)
    {
        // The events are drained after each of the two changes, so the first page has really been
        // left before it is chosen again. The page passed as away must differ from back, or
        // nothing is left at all.
        model().setSidebarSelection(SidebarItem(away));
        settle();
        model().setSidebarSelection(back);
        settle();
    }
    QModelIndex sidebarRow(const SidebarItem& item) const
    {
        SidebarView* sidebar = window().sidebar();
        // The item must have a row in the sidebar, since value() is taken without a check. The
        // index is meant for use at once: a change to the rows can make it stale.
        return sidebar->rows()->index(sidebar->rows()->row(item).value());
    }
    QLineEdit* searchField() const
    {
        auto* search = shown<SearchView>();
        // Null unless a search page is on show, which is why the tests assert on it before they
        // read the field or compare the focus with it.
        return search ? search->content()->filters()->searchField() : nullptr;
    }

    SavedSearch saved;
};

// Two rows chosen, a column widened and the question asked or not: after another page, the same list
// opens with nothing chosen, no question, every column at the width a new page gives it, and Delete in
// it deletes nothing.
TEST_F(KeptPagesTest, TheMovementsPageShownAnewHasNoSelectionQuestionOrWidthsLeftOver)
{
    // The widths to expect are measured on a page made just for this, rather than written down as
    // numbers. It lives only inside the lambda, so it is gone before the window's own page is
    // tried. The result is indexed by column.
    const std::vector<int> ownWidths = [&] {
        TransactionsPage fresh(model());
        std::vector<int> widths;
        for (int column = 0; column < TransactionListModel::columnTotal; ++column)
            widths.push_back(fresh.table()->header()->sectionSize(column));
        return widths;
    }();
    // Four rounds on the same shell: with and without the question, each with two different pages
    // in between. Every round makes its own selection again, because the one before should have
    // left none.
    for (const bool asked : {false, true}) {
        for (const Page away : {Page::charts, Page::budgets}) {
            SCOPED_TRACE(
                std::string(asked ? "question open, " : "") + "away on page " + std::to_string(static_cast<int>(away)));
            model().setSidebarSelection(SidebarItem(Page::transactions));
            settle();
            // The pointer turns null if the page is destroyed. The comparison after coming back
            // therefore fails before table, a plain pointer into that page, is touched, and it
            // proves that the page was kept and not made again.
            QPointer<TransactionsPage> page = shown<TransactionsPage>();
            ASSERT_TRUE(page);
            TransactionTableView* table = page->table();
            table->setFocus(Qt::TabFocusReason);
            // Select without Clear adds to what is chosen, so rows 0 and 2 end up selected
            // together with row 1 left out. These are the two movements counted in
            // pendingDeletion() below.
            for (const int row : {0, 2})
                table->selectionModel()->select(
                    table->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            table->header()->resizeSection(TransactionListModel::dateColumn, ownWidths.front() + 80);
            if (asked) {
                // The call returns with the question still open, so the test can leave the page
                // without answering it.
                page->deleteSelection();
                ASSERT_TRUE(page->deletionConfirmation());
                ASSERT_EQ(page->pendingDeletion().size(), 2u);
            }

            awayAndBack(SidebarItem(Page::transactions), away);
            ASSERT_EQ(shown<TransactionsPage>(), page.data());
            EXPECT_FALSE(table->selectionModel()->hasSelection());
            EXPECT_FALSE(table->currentIndex().isValid());
            EXPECT_TRUE(page->pendingDeletion().empty());
            EXPECT_FALSE(page->deletionConfirmation());
            EXPECT_TRUE(test::visibleTopLevels<QMessageBox>().empty());
            for (int column = 0; column < TransactionListModel::columnTotal; ++column) {
                // The note column is left out of the comparison, so a change in its width alone
                // does not fail the test.
                if (column != TransactionListModel::noteColumn) {
                    EXPECT_EQ(table->header()->sectionSize(column), ownWidths[static_cast<std::size_t>(column)])
                        << "column " << column;
                }
            }

            // The delete command is also off when the list lacks the focus. With the focus given
            // back, a disabled command can only be put down to the empty selection.
            table->setFocus(Qt::TabFocusReason);
            EXPECT_FALSE(shell->commands().deleteSelection()->isEnabled());
            QTest::keyClick(table, Qt::Key_Delete);
            settle();
            EXPECT_FALSE(page->deletionConfirmation());
            EXPECT_TRUE(page->pendingDeletion().empty());
        }
    }
    // Writes may still be under way, so the disk is read only once it is idle. All four movements
    // must be there after the four rounds: the open question was dropped, not taken as a yes.
    model().disk().waitUntilIdle();
    EXPECT_EQ(bookOnDisk().transactions.size(), 4u);
}

// The trend's table unfolded, a month and a category pointed at from the keyboard (no pointer leaves
// them) and the page scrolled down: after another page the charts open folded, nothing pointed at, at
// the top, in the style the user chose, which is a setting.
TEST_F(KeptPagesTest, TheChartsPageShownAnewIsFoldedPointsAtNothingAndStandsAtTheTop)
{
    model().setSidebarSelection(SidebarItem(Page::charts));
    settle();
    QPointer<ChartsView> page = shown<ChartsView>();
    ASSERT_TRUE(page);
    page->stylePicker()->setCurrentIndex(1); // "Torta"
    ASSERT_EQ(page->categoryStyle(), CategoryChartStyle::pie);
    TrendChart* trend = page->trend();
    // Each state is asserted as soon as it is set: the checks after coming back would prove
    // nothing if the table had never unfolded or no month had been pointed at.
    trend->disclosure()->click();
    ASSERT_TRUE(trend->showsTable());
    TrendPlotView* plot = trend->plot();
    plot->setFocus(Qt::TabFocusReason);
    QTest::keyClick(plot, Qt::Key_Left);
    ASSERT_TRUE(plot->hoveredMonth());
    CategoryDonut* donut = page->breakdown()->donut();
    donut->setFocus(Qt::TabFocusReason);
    QTest::keyClick(donut, Qt::Key_Right);
    ASSERT_TRUE(donut->hoveredID());
    // The unfolded table has to be laid out before the scroll range is read. The range must be
    // more than zero, or the bar would stand at 0 whatever the page did on return.
    settle();
    QScrollBar* scroll = page->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum());

    awayAndBack(SidebarItem(Page::charts));
    ASSERT_EQ(shown<ChartsView>(), page.data());
    EXPECT_FALSE(trend->showsTable());
    // Asked relative to the page, so the answer depends on what is hidden inside it and not on
    // whether the window itself is on screen.
    EXPECT_FALSE(trend->table()->isVisibleTo(page));
    EXPECT_FALSE(plot->hoveredMonth());
    EXPECT_FALSE(donut->hoveredID());
    EXPECT_EQ(scroll->value(), 0);
    EXPECT_EQ(page->categoryStyle(), CategoryChartStyle::pie);
    EXPECT_EQ(page->stylePicker()->currentIndex(), 1);
}

// How "Cerca" is reached decides whether its field takes the keyboard: chosen, it does; passed over
// by the arrows, or a saved search chosen, the focus stays where it was.
struct ChoiceCase {
    const char* name;
    // Tells which row is handed to choose: the saved search's when true, the plain search's when
    // false.
    bool savedSearch;
    bool takesField;
    // A plain function pointer, so the lambdas below can capture nothing and receive the test and
    // the row as arguments.
    void (*choose)(KeptPagesTest& test, const QModelIndex& row);
};

const ChoiceCase choiceCases[] = {
    {"a click on its row", false, true,
        [](KeptPagesTest& test, const QModelIndex& row) {
            SidebarView* sidebar = test.window().sidebar();
            // An item view takes its clicks on the viewport, and visualRect() is in the viewport's
            // coordinates.
            QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(row).center());
        }},
    {"a click on its row, already shown", false, true,
        [](KeptPagesTest& test, const QModelIndex& row) {
            SidebarView* sidebar = test.window().sidebar();
            // The row is already current when the click comes, so the click changes no selection:
            // the focus has to follow from the click itself.
            sidebar->setCurrentIndex(row);
            QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(row).center());
        }},
    {"Return on its row", false, true,
        [](KeptPagesTest& test, const QModelIndex& row) {
            SidebarView* sidebar = test.window().sidebar();
            sidebar->setCurrentIndex(row);
            QTest::keyClick(sidebar, Qt::Key_Return);
        }},
    {"an assistive tool's press", false, true,
        [](KeptPagesTest& test, const QModelIndex& row) {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(test.window().sidebar());
            // Children are looked up by row number, so the accessible list must number them as the
            // model does.
            list->child(row.row())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }},
    {"the menu's command", false, true,
        [](KeptPagesTest& test, const QModelIndex&) { test.shell->commands().searchMovements()->trigger(); }},
    {"Ctrl+F", false, true,
        [](KeptPagesTest& test, const QModelIndex&) {
            // The key goes to the sidebar, which has the focus at that point, so the shortcut has
            // to work from there too.
            QTest::keyClick(test.window().sidebar(), Qt::Key_F, Qt::ControlModifier);
        }},
    {"the arrows passing over it", false, false,
        [](KeptPagesTest& test, const QModelIndex&) {
            // "Avvisi" stands right above "Cerca".
            test.window().sidebar()->setCurrentIndex(test.sidebarRow(SidebarItem(Page::alerts)));
            QTest::keyClick(test.window().sidebar(), Qt::Key_Down);
        }},
    {"a click on a saved search", true, false,
        [](KeptPagesTest& test, const QModelIndex& row) {
            SidebarView* sidebar = test.window().sidebar();
            QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(row).center());
        }},
    {"Return on a saved search", true, false,
        [](KeptPagesTest& test, const QModelIndex& row) {
            SidebarView* sidebar = test.window().sidebar();
            sidebar->setCurrentIndex(row);
            QTest::keyClick(sidebar, Qt::Key_Return);
        }},
};

TEST_F(KeptPagesTest, TheSearchFieldTakesTheKeyboardWhenThePlainSearchIsChosen)
{
    for (const ChoiceCase& choice : choiceCases) {
        SCOPED_TRACE(choice.name);
        for (const Page from : {Page::transactions, Page::budgets}) {
            SCOPED_TRACE(static_cast<int>(from));
            model().setSidebarSelection(SidebarItem(from));
            settle();
            SidebarView* sidebar = window().sidebar();
            // Every round starts with the focus in the sidebar. This clears what the round before
            // left in the field, and gives the cases that must not take the field a known place to
            // compare with.
            sidebar->setFocus(Qt::TabFocusReason);
            const SidebarItem target
                = choice.savedSearch ? SidebarItem::savedSearch(saved.id) : SidebarItem(Page::search);
            choice.choose(*this, sidebarRow(target));
            settle();
            // Checks that the choice really landed: for the arrows, that one press of Down from
            // the row above reached the search.
            ASSERT_EQ(model().sidebarSelection(), target);
            ASSERT_TRUE(searchField());
            if (choice.takesField)
                EXPECT_EQ(QApplication::focusWidget(), searchField());
            else
                EXPECT_EQ(QApplication::focusWidget(), sidebar);
        }
    }
}

// Letters typed after the click go into the field, not to the sidebar's search by first letters.
TEST_F(KeptPagesTest, TypingAfterAClickOnCercaWritesInTheSearchField)
{
    SidebarView* sidebar = window().sidebar();
    const QModelIndex row = sidebarRow(SidebarItem(Page::search));
    QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(row).center());
    settle();
    // The letters go to whatever holds the focus, not to the field by name, so a click that left
    // the focus in the sidebar would send them there and leave the field empty.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("pane"));
    settle();
    ASSERT_TRUE(searchField());
    EXPECT_EQ(searchField()->text(), QStringLiteral("pane"));
    // Letters taken by the sidebar could have moved the selection to a row that begins with them.
    EXPECT_EQ(model().sidebarSelection(), SidebarItem(Page::search));
}

} // namespace
