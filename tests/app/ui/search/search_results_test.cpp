// The results of the search page: the totals line, the placeholder without results, the context menu,
// opening a movement by Return or double-click, a category the book no longer has, and the selection
// kept across changes of the criteria.

#include "app/ui/search/result_totals.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_results_view.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/empty_state_view.h"
#include "app/ui/widgets/plain_text.h"
#include "core/core_texts.h"
#include "tests/app/ui/search/screen_checks.h"
#include "tests/app/ui/search/search_test_support.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <functional>

using namespace orvanta;

namespace {

// The tests on this fixture write a book, build the model from it and show the page in a window of
// their own. The window is declared after the model, so it is destroyed first and the page in it
// does not outlive the model it was given.
class SearchResultsTest : public test::SearchTest {
public:
    // Selects the rows of these movements as a user would: a click, then Ctrl+clicks.
    static void select(ui::SearchContent& content, const std::vector<Uuid>& ids)
    {
        ui::SearchResultsView* table = content.resultsView();
        bool first = true;
        for (const Uuid& id : ids) {
            // Read again for each movement, so the row is right even if a click has changed the
            // list.
            const std::vector<Uuid> shown = shownIDs(content);
            const auto row = static_cast<int>(std::find(shown.begin(), shown.end(), id) - shown.begin());
            // A movement not in the list gives a row equal to the size and fails here. The ASSERT
            // leaves this helper alone: the calling test goes on with what was selected so far.
            ASSERT_LT(row, static_cast<int>(shown.size()));
            const QRect cell = table->visualRect(content.results()->index(row, 0));
            // visualRect is in the viewport's coordinates, so the click goes to the viewport and
            // not to the table. The plain first click drops an earlier selection. A Ctrl+click on
            // a selected row would unselect it, so the ids must not repeat.
            QTest::mouseClick(
                table->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier, cell.center());
            first = false;
        }
    }
};

TEST_F(SearchResultsTest, TotalsCountTransfersAsExpenses)
{
    LedgerData data;
    data.accounts = {{"principale", "Conto", "building.columns", Decimal(0), std::nullopt},
        {"conto-carta", "Carta", "creditcard", Decimal(0), std::nullopt}};
    data.transactions.push_back(movement(salary, TransactionKind::income, "100", day(2026, 3, 1), "stipendio", "Paga"));
    Transaction moved = movement(transfer, TransactionKind::expense, "40", day(2026, 3, 2), "giroconto", "");
    // The destination account is what makes this expense a transfer. Its 40 still counts among the
    // expenses: 100 - 40 leaves a balance of 60.
    moved.transferToAccountID = "conto-carta";
    data.transactions.push_back(moved);
    writeBook(data);
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    ui::ResultTotals* totals = content->totals();
    EXPECT_EQ(totals->countLabel()->text(), QStringLiteral("2 movimenti"));
    // A no-break space stands before the euro sign, here and in the other amounts; an ordinary
    // space would not match.
    EXPECT_EQ(totals->incomeLabel()->text(), QStringLiteral("100,00\u00a0€"));
    EXPECT_EQ(totals->expensesLabel()->text(), QStringLiteral("40,00\u00a0€"));
    EXPECT_EQ(totals->balanceLabel()->text(), QStringLiteral("60,00\u00a0€"));
    EXPECT_EQ(totals->incomeLabel()->palette().color(QPalette::WindowText), ui::themePalette().income.color());
    EXPECT_EQ(totals->expensesLabel()->palette().color(QPalette::WindowText), ui::themePalette().expense.color());
}

TEST_F(SearchResultsTest, AReaderHearsEachTotalOnceWithItsAmount)
{
    writeBook(book());
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    // One name for each total, in reading order, so an amount heard a second time on its own would
    // make the list longer and fail. The balance is 1.500,00 - 312,50 = 1.187,50.
    EXPECT_EQ(test::heardNames(content->totals()),
        QStringList({QStringLiteral("5 movimenti"), QStringLiteral("Entrate, 1.500,00\u00a0€"),
            QStringLiteral("Uscite, 312,50\u00a0€"), QStringLiteral("Saldo, 1.187,50\u00a0€")}));

    // The names follow the results.
    QTest::keyClicks(content->filters()->searchField(), "pane");
    // The names are read after the refresh. Bread alone is left, so the income is zero and the
    // balance turns negative.
    settle();
    EXPECT_EQ(test::heardNames(content->totals()),
        QStringList({QStringLiteral("1 movimento"), QStringLiteral("Entrate, 0,00\u00a0€"),
            QStringLiteral("Uscite, 12,50\u00a0€"), QStringLiteral("Saldo, -12,50\u00a0€")}));
}

TEST_F(SearchResultsTest, TheCountReadsInTheSingularForOneMovementInEitherLanguage)
{
    struct Case {
        const char* language;
        const char* text;
        const char* count;
    };
    // An empty text leaves the criteria empty, which gives the plural with all five movements.
    const Case cases[] = {
        {"it", "pane", "1 movimento"},
        {"it", "", "5 movimenti"},
        {"en", "pane", "1 movement"},
        {"en", "", "5 movements"},
    };
    writeBook(book());
    auto model = makeModel();
    // The language holds for the whole process, so it is put back at the end or later tests would
    // read their texts in English. The loop uses EXPECT and no ASSERT, because an early return
    // would skip that last step.
    const std::string language = textLanguage();
    for (const Case& c : cases) {
        setTextLanguage(c.language);
        // A new window for each case, so that the page is built after the language is set; the
        // model is shared by all four.
        QWidget window;
        ui::SearchContent* content = show(*model, window)->content();
        type(content->filters()->searchField(), QString::fromUtf8(c.text));
        settle();
        EXPECT_EQ(content->totals()->countLabel()->text(), QString::fromUtf8(c.count))
            << c.language << " «" << c.text << "»";
    }
    setTextLanguage(language);
}

TEST_F(SearchResultsTest, NothingFoundShowsZeroTotalsAndThePlaceholderNamingTheText)
{
    writeBook(book());
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    type(content->filters()->searchField(), QStringLiteral("zucchero"));
    settle();
    EXPECT_EQ(content->totals()->countLabel()->text(), QStringLiteral("0 movimenti"));
    for (QLabel* amount :
        {content->totals()->incomeLabel(), content->totals()->expensesLabel(), content->totals()->balanceLabel()})
        EXPECT_EQ(amount->text(), QStringLiteral("0,00\u00a0€"));
    // The placeholder takes the list's place, so the two are checked together.
    EXPECT_TRUE(content->noResults()->isVisible());
    EXPECT_FALSE(content->resultsView()->isVisible());
    EXPECT_EQ(content->noResults()->accessibleName(), QStringLiteral("Nessun risultato per «zucchero»"));

    // Clearing the field from code must move the criterion just as typing does, and the list comes
    // back with all five rows.
    content->filters()->searchField()->clear();
    settle();
    EXPECT_TRUE(content->resultsView()->isVisible());
    EXPECT_EQ(content->totals()->countLabel()->text(), QStringLiteral("5 movimenti"));
}

TEST_F(SearchResultsTest, TheContextMenuEditsOneRowAndOffersNothingForTwo)
{
    writeBook(book());
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    ui::SearchResultsView* table = content->resultsView();

    // Row 3 is dinner. Nothing is selected yet, so the menu has to work from the index it is given
    // and not from the selection.
    QMenu* menu = table->makeContextMenu(content->results()->index(3, 2));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Modifica…"));
    menu->actions().front()->trigger();
    ASSERT_TRUE(model->draft());
    EXPECT_EQ(model->draft()->id(), dinner);
    // Cleared so that the last check can tell whether the second call opened anything.
    model->setDraft(std::nullopt);
    // The test deletes the menu itself, after its action has run.
    delete menu;

    select(*content, {bread, salary});
    // The index is on bread, one of the two selected rows. With several rows chosen there is no
    // menu at all, not an empty one.
    EXPECT_EQ(table->makeContextMenu(content->results()->index(0, 0)), nullptr);
    EXPECT_FALSE(model->draft());
}

TEST_F(SearchResultsTest, ReturnOpensTheFirstSelectedRowShown)
{
    writeBook(book());
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    ui::SearchResultsView* table = content->resultsView();

    // Salary chosen first, then gift, which becomes the current row: the list shows salary first.
    select(*content, {salary, gift});
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(model->draft());
    // Salary is row 2 and gift row 4: the topmost selected row wins over the current one.
    EXPECT_EQ(model->draft()->id(), salary);
    // Without this the next check could pass on the draft left from here.
    model->setDraft(std::nullopt);

    // Dinner chosen, then filtered out while still chosen, and bread added: Return opens the chosen
    // row still shown, never one the list no longer holds.
    select(*content, {dinner});
    type(content->filters()->searchField(), QStringLiteral("pane"));
    settle();
    ASSERT_EQ(shownIDs(*content), std::vector {bread});
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
        table->visualRect(content->results()->index(0, 0)).center());
    // The page's selection holds ids and not rows, so dinner stays chosen while the filter hides
    // it, and the Ctrl+click adds bread to it.
    ASSERT_EQ(content->selection(), (std::set<Uuid> {dinner, bread}));
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(model->draft());
    EXPECT_EQ(model->draft()->id(), bread);
    model->setDraft(std::nullopt);

    // A plain click chooses that row alone, also among rows no longer shown.
    content->filters()->searchField()->clear();
    // All five rows must be back before gift can be found and clicked.
    settle();
    select(*content, {gift});
    EXPECT_EQ(content->selection(), std::set<Uuid> {gift});

    // A double-click: the first click chooses the row, the second opens it.
    const QRect cell = table->visualRect(content->results()->index(0, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(model->draft());
    // Row 0 is not the gift chosen before, so this shows that the double-clicked row opens and not
    // the earlier choice.
    EXPECT_EQ(model->draft()->id(), shownIDs(*content).front());
}

TEST_F(SearchResultsTest, TheSelectionComesBackWhenAFilterIsUndone)
{
    writeBook(book());
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    select(*content, {dinner, gift});
    type(content->filters()->searchField(), QStringLiteral("pane"));
    settle();
    EXPECT_EQ(shownIDs(*content), std::vector {bread});
    // The view can select only rows it has, so it has nothing selected now; the page remembers the
    // two ids and gives them back to the view once their rows return.
    EXPECT_FALSE(content->resultsView()->selectionModel()->hasSelection());
    EXPECT_EQ(content->selection(), (std::set<Uuid> {dinner, gift}));

    content->filters()->searchField()->clear();
    settle();
    QStringList selected;
    // selectedRows gives indexes in the first column, so the note is fetched from column 2 of the
    // same row.
    for (const QModelIndex& row : content->resultsView()->selectionModel()->selectedRows())
        selected << content->results()->index(row.row(), 2).data().toString();
    // The order of the selected rows is not guaranteed, so the notes are sorted before they are
    // compared.
    selected.sort();
    EXPECT_EQ(selected, (QStringList {"Cena fuori", "Regalo"}));
}

TEST_F(SearchResultsTest, RowsShowTheirCellsAndACategoryTheBookLacks)
{
    LedgerData data = book();
    Transaction orphan
        = movement(Uuid::random(), TransactionKind::expense, "7", day(2026, 3, 12), "custom-gone", "Giornale");
    // Dated 12 March, it is newer than the rest of the book and becomes row 0. The others move
    // down by one: the transfer is row 2 and the salary row 3.
    data.transactions.push_back(orphan);
    writeBook(data);
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    QAbstractItemModelTester tester(content->results(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(shownIDs(*content).front(), orphan.id);
    const auto cell = [&](int row, int column) { return content->results()->index(row, column).data().toString(); };
    EXPECT_EQ(cell(0, 0), QStringLiteral("12 mar 2026"));
    // The category's id is not in the book, and the cell says so in words instead of staying empty
    // or showing the id.
    EXPECT_EQ(cell(0, 1), QStringLiteral("Senza categoria"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("Giornale"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("-7,00\u00a0€"));
    // The transfer has no sign in front of its amount, while an expense has a minus and an income
    // a plus.
    EXPECT_EQ(cell(2, 1), QStringLiteral("Giroconto"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("40,00\u00a0€"));
    EXPECT_EQ(cell(3, 3), QStringLiteral("+1.500,00\u00a0€"));
}

} // namespace

// The colour at a point of a widget as drawn.
QColor drawnAt(QWidget* widget, QPoint at)
{
    // The grabbed image is in device pixels and the point in logical ones: on a screen with ratio
    // 2, the point (2, 10) is read at pixel (4, 20).
    return widget->grab().toImage().pixelColor(at * widget->devicePixelRatioF());
}

// Each channel may differ by up to 23, which leaves room for blending when the ring is drawn: 100
// and 123 are near, 100 and 124 are not. Alpha is not compared.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
        && std::abs(a.blue() - b.blue()) < 24;
}

TEST_F(SearchResultsTest, TheRowHoldingTheFocusIsRingedSelectedOrNot)
{
    writeBook(book());
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    ui::SearchResultsView* table = content->resultsView();
    const QColor accent = ui::themePalette().accent.color();

    // Reached with Tab: the first row holds the focus, nothing chosen yet.
    table->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(table->hasFocus());
    // The focus alone makes the first row current, which is what the ring follows.
    ASSERT_EQ(table->currentIndex().row(), 0);
    const QRect first = table->rowRect(0);
    // The ring runs along the row's ends, beyond the cells' own padding, in the accent.
    EXPECT_TRUE(near(drawnAt(table->viewport(), {first.left() + 2, first.center().y()}), accent));
    // Both ends are checked: a ring around the first cell alone would pass on the left and fail
    // here.
    EXPECT_TRUE(near(drawnAt(table->viewport(), {first.right() - 2, first.center().y()}), accent));

    // Down moves the ring (and the choice) to the next row, drawn on the selection's fill.
    QTest::keyClick(table, Qt::Key_Down);
    settle();
    const QRect second = table->rowRect(1);
    // The fill is sampled near the top of the row and halfway along it, away from the end where
    // the ring is looked for.
    const QColor fill = drawnAt(table->viewport(), {second.center().x(), second.top() + 6});
    const QColor ring = drawnAt(table->viewport(), {second.left() + 2, second.center().y()});
    // The ring has to stand out from the fill; its exact colour on a selected row is left open.
    EXPECT_FALSE(near(ring, fill));
    EXPECT_FALSE(near(drawnAt(table->viewport(), {first.left() + 2, first.center().y()}), accent));

    // Without the focus there is no ring.
    content->filters()->searchField()->setFocus();
    settle();
    // The same two points as before now match. The fill is sampled again instead of reusing the
    // earlier colour, because a selection may be drawn differently once the list has lost the
    // focus.
    EXPECT_TRUE(near(drawnAt(table->viewport(), {second.left() + 2, second.center().y()}),
        drawnAt(table->viewport(), {second.center().x(), second.top() + 6})));
}

TEST_F(SearchResultsTest, ALongNoteElidesAndIsWholeInItsTooltipAndForReaders)
{
    LedgerData data = book();
    // Long enough to be cut, with markup at the end: Qt would read the tags in a tooltip as
    // formatting, and the user must see them as typed.
    const std::string note = std::string(100, 'x') + " <b>fine</b>";
    data.transactions.push_back(
        movement(Uuid::random(), TransactionKind::expense, "7", day(2026, 3, 12), "spesa", note.c_str()));
    writeBook(data);
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    const QModelIndex cell = content->results()->index(0, ui::SearchResultsModel::noteColumn);
    EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(), QString::fromStdString(note));
    // The expected text goes through plainToolTip, so the tags have to arrive as characters.
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), ui::plainToolTip(QString::fromStdString(note)));
    // The page keeps to its window.
    EXPECT_LE(content->resultsView()->horizontalHeader()->length(), content->resultsView()->viewport()->width());
}

namespace {

// The warnings Qt prints while alive.
class QtWarnings {
public:
    // The list is shared by the whole process, so it is emptied here, or one case would see the
    // warnings of the case before.
    QtWarnings()
    {
        seen().clear();
        // The handler is process-wide, so the earlier one is kept and put back by the destructor.
        // In between, messages come here and are not passed on to it.
        previous_ = qInstallMessageHandler(&QtWarnings::take);
    }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    // Qt takes a plain function as its handler, with no object attached, so the list has to be
    // reachable without one.
    static QStringList& seen()
    {
        static QStringList all;
        return all;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Debug and info messages are dropped, since they are no sign of a bad request.
        if (type == QtWarningMsg || type == QtCriticalMsg)
            seen() << message;
    }
    QtMessageHandler previous_;
};

// The change receives both the model and the page, because some cases alter the criteria and
// others the book or the sidebar's selection.
struct ReaderWalkCase {
    // Also the last part of the test's name, so it must be unique and hold just letters, digits or
    // underscores.
    const char* name;
    // Changes the results shown on the plain page of the book.
    std::function<void(LedgerViewModel&, ui::SearchContent&)> change;
};

class ReaderWalkTest : public test::SearchTest, public ::testing::WithParamInterface<ReaderWalkCase> { };

// A reader counts the table's children, then asks for each over the bus; the results change meanwhile.
// The table answers for the rows there are, and none beyond, without a word from Qt.
TEST_P(ReaderWalkTest, TheTableAnswersOnlyForRowsThatExist)
{
    LedgerData data = book();
    TransactionFilter incomeOnly;
    incomeOnly.kind = TransactionKind::income;
    // Used by the case that moves to a saved search, but written for every case so that all of
    // them start from the same book.
    data.savedSearches = {saved("Entrate", incomeOnly)};
    writeBook(data);
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    ui::SearchResultsView* table = content->resultsView();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(table);
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->tableInterface());

    // Started once the page is up and the reader is found, so messages from the setup do not
    // count. It is declared after the window and ends before it, so those from closing the window
    // do not count either.
    QtWarnings warnings;
    // Taken before the change on purpose: this is the outdated count that a reader still works
    // through.
    const int counted = reader->childCount();
    GetParam().change(*model, *content);
    settle();
    const int rows = content->results()->rowCount();
    // The change must really have removed rows, or no child asked for below would be out of date.
    ASSERT_LT(rows, 5);
    for (int child = 0; child < counted; ++child) {
        QAccessibleInterface* answer = reader->child(child);
        // The table must answer exactly for the children it has now. For an index past the present
        // count it gives null, not a cell of a row that is gone.
        EXPECT_EQ(answer != nullptr, child < reader->childCount()) << child;
        // A child without the cell interface has no row to check and is passed over.
        if (answer && answer->tableCellInterface()) {
            EXPECT_LT(answer->tableCellInterface()->rowIndex(), rows);
        }
    }
    // Five is the number of rows before the change. With one row left, row 0 answers in every
    // column and rows 1 to 4 give null.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < ui::SearchResultsModel::columnTotal; ++column)
            EXPECT_EQ(reader->tableInterface()->cellAt(row, column) != nullptr, row < rows);
    // Null answers are not enough: asking for rows that are gone must not make Qt complain either.
    EXPECT_EQ(QtWarnings::seen(), QStringList());
}

// The rows left are none in the first case and one in each of the others: bread, then salary, then
// the movement that was not deleted.
const ReaderWalkCase readerWalkCases[] = {
    {"NothingFound",
        [](LedgerViewModel&, ui::SearchContent& content) {
            test::SearchTest::type(content.filters()->searchField(), QStringLiteral("zzz"));
        }},
    {"FewerFound",
        [](LedgerViewModel&, ui::SearchContent& content) {
            test::SearchTest::type(content.filters()->searchField(), QStringLiteral("pane"));
        }},
    {"AnotherSavedSearch",
        [](LedgerViewModel& model, ui::SearchContent&) {
            // The page already shown takes on the income-only criteria, so its list changes under
            // the reader instead of a new page being built.
            model.setSidebarSelection(SidebarItem::savedSearch(model.ledger().savedSearches.front().id));
        }},
    {"MovementsDeleted",
        [](LedgerViewModel& model, ui::SearchContent&) {
            model.applyChange([](Ledger& book) {
                // All deletions are made inside one change of the book. It stops at one movement,
                // so the table shrinks without being replaced by the placeholder.
                while (book.transactions.size() > 1)
                    book.deleteTransaction(book.transactions.front().id);
            });
        }},
};

// The generator makes the names readable and lets a single case be run by name, such as
// Changes/ReaderWalkTest.TheTableAnswersOnlyForRowsThatExist/NothingFound.
INSTANTIATE_TEST_SUITE_P(Changes, ReaderWalkTest, ::testing::ValuesIn(readerWalkCases),
    [](const ::testing::TestParamInfo<ReaderWalkCase>& info) { return std::string(info.param.name); });

} // namespace

// Another search's rows are laid out as they arrive, not on the list's timer: the list paints them in
// the repaint that shows the new totals, not again (the whole list) a turn later.
TEST_F(SearchResultsTest, AnotherSearchsRowsAreLaidOutAsTheyArrive)
{
    LedgerData data = book();
    // Enough rows to overflow the list. The day runs from 1 to 28 and starts again, so each date
    // exists in January. Every sixth note is "Pane", which makes 10 of the 60.
    for (int i = 0; i < 60; ++i)
        data.transactions.push_back(movement(Uuid::random(), TransactionKind::expense, "3", day(2026, 1, 1 + i % 28),
            "spesa", i % 6 == 0 ? "Pane" : "Frutta"));
    writeBook(data);
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    const QScrollBar& scroll = *content->resultsView()->verticalScrollBar();
    // The list must scroll at first, or its range could stay at zero throughout and the comparison
    // below would prove nothing.
    ASSERT_GT(scroll.maximum(), 0);
    type(content->filters()->searchField(), QStringLiteral("Pane"));
    // The page's refresh alone, no timer and no repaint: the list is laid out for the found rows already.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // The 10 added here and the book's own bread.
    ASSERT_EQ(content->results()->rowCount(), 11);
    // Taken before any timer can run. A list still waiting for its layout would report the range
    // of all 65 rows here.
    const int found = scroll.maximum();
    settle();
    // Gives a layout left on a timer the time to happen, so that a late one would change the range
    // and fail the comparison.
    QTest::qWait(10);
    EXPECT_EQ(found, scroll.maximum());
}
