/*
 * Runs the movements list model and its table over a live LedgerViewModel and checks the rows, the
 * model's signals, the selection and what gets painted. Changes go in through the view model,
 * which does not touch the rows at once: settle() lets the pending refresh run, and refreshNow()
 * forces it. The fixture's book holds ten March expenses and a February one, so one step back in
 * time goes from ten rows to one. Rows run newest first and day N costs N, so row r of the
 * untouched March shows 10 - r.
 */
#include "app/ui/movements/transaction_list_model.h"
#include "app/ui/movements/transaction_table_view.h"
#include "tests/app/support/paint_counter.h"
#include "tests/app/ui/movements/movements_test_support.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace orvanta;
using namespace orvanta::testing_support;
using Column = ui::TransactionListModel::Column;

namespace {

class TransactionListModelTest : public test::MovementsTest {
protected:
    void SetUp() override
    {
        LedgerData book;
        book.accounts = {account("principale", "Conto principale", "building.columns"), account("carta", "Carta")};
        // The amount repeats the day, so a row's amount tells which day it holds and the tests can
        // read the order from it.
        for (int day = 1; day <= 10; ++day)
            book.transactions.push_back(expense(std::to_string(day), march(day)));
        // Alone in its month and on the second account: February shows one row, and March filtered
        // on the card shows none.
        book.transactions.push_back(expense("99", february(20), "spesa", "carta"));
        writeBook(book);
        model = makeModel();
        rows = std::make_unique<ui::TransactionListModel>(*model);
        // In Fatal mode a row signal that does not match the model's real contents aborts the test
        // program, so the tests below also check the order of the insert and remove calls.
        tester = std::make_unique<QAbstractItemModelTester>(
            rows.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // Members are destroyed in reverse order: the tester goes first, then the rows it watches,
    // then the view model the rows refer to. Keep this order.
    std::unique_ptr<LedgerViewModel> model;
    std::unique_ptr<ui::TransactionListModel> rows;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(TransactionListModelTest, RowsFollowTheMonthNewestFirst)
{
    ASSERT_EQ(rows->rowCount(), 10);
    EXPECT_EQ(rows->transactionAt(0).amount, dec("10"));
    EXPECT_EQ(rows->transactionAt(9).amount, dec("1"));
    model->stepMonth(-1);
    test::MovementsTest::settle();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->transactionAt(0).amount, dec("99"));
}

// Six changes happen before the event loop runs again: four deletions and two changes of filter.
// The first is read back before the next, so front() names a new movement at each pass, and 10 - 4
// leaves 6 rows.
TEST_F(TransactionListModelTest, ManyChangesInOneTurnRefreshOnce)
{
    QSignalSpy refreshed(rows.get(), &ui::TransactionListModel::refreshed);
    // One deletion per revision, as a long deletion raises it once per movement.
    for (int i = 0; i < 4; ++i)
        model->deleteTransactions({model->monthTransactions().front().id});
    // The card has no movement in March, so a refresh at this point would empty the list before
    // the next line fills it again.
    model->setSelectedAccountID("carta");
    model->setSelectedAccountID(std::nullopt);
    EXPECT_EQ(refreshed.count(), 0);
    test::MovementsTest::settle();
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(rows->rowCount(), 6);
}

TEST_F(TransactionListModelTest, ASaveKeepsTheSelectionAndChangesOnlyTheEditedRow)
{
    ui::TransactionTableView view(*rows);
    view.selectionModel()->select(rows->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Kept as an id, since a row number would not show whether the selection stayed on the same
    // movement.
    const Uuid selected = rows->transactionAt(3).id;
    QSignalSpy removed(rows.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(rows.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(rows.get(), &QAbstractItemModel::dataChanged);

    // Row 5 is edited while row 3 is selected, so the changed row and the selected one cannot be
    // confused.
    TransactionDraft draft(*model->ledger().transaction(rows->transactionAt(5).id));
    draft.note = "modificato";
    model->saveDraft(draft, std::nullopt);
    test::MovementsTest::settle();

    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    // Stops here when nothing was signalled, because first() on an empty list is undefined.
    ASSERT_GE(changed.count(), 1);
    const QModelIndex first = changed.first().at(0).value<QModelIndex>();
    EXPECT_EQ(first.row(), 5);
    EXPECT_EQ(rows->transactionAt(5).note, "modificato");
    // A model reset raises neither of the row signals counted above but clears the selection, so
    // this check rules it out too.
    EXPECT_EQ(view.selectedIDs(), std::set<Uuid> {selected});
}

TEST_F(TransactionListModelTest, AMovedRowTakesItsNewPlaceAndTheOthersKeepTheirSelection)
{
    ui::TransactionTableView view(*rows);
    view.selectAll();
    const Uuid moved = rows->transactionAt(9).id; // the 1st of March
    TransactionDraft draft(*model->ledger().transaction(moved));
    // Later than the newest row, the 10th, so the movement goes from the last row to the first.
    draft.date = march(12);
    model->saveDraft(draft, std::nullopt);
    test::MovementsTest::settle();

    ASSERT_EQ(rows->rowCount(), 10);
    EXPECT_EQ(rows->transactionAt(0).id, moved);
    // The others slide down by one: row 1 holds 11 - 1 = 10 and row 9 holds 11 - 9 = 2.
    for (int row = 1; row < 10; ++row)
        EXPECT_EQ(rows->transactionAt(row).amount, dec(std::to_string(11 - row)));
    std::set<Uuid> others = view.selectedIDs();
    // The moved row comes back unselected, which leaves nine of the ten ids.
    EXPECT_EQ(others.size(), 9u);
    EXPECT_FALSE(others.contains(moved));
}

TEST_F(TransactionListModelTest, AnotherMonthDropsTheSelectionOfRowsNoLongerShown)
{
    ui::TransactionTableView view(*rows);
    view.selectAll();
    model->stepMonth(-1);
    test::MovementsTest::settle();
    EXPECT_TRUE(view.selectedIDs().empty());
    // Going back to March must not bring the old selection back.
    model->stepMonth(1);
    test::MovementsTest::settle();
    EXPECT_TRUE(view.selectedIDs().empty());
}

// Ctrl+A selects what the tree's own select-all would (every column of every row, a hidden column too)
// and a screen reader hears of the same first cell; the ids come sorted, as a set is built from them.
TEST_F(TransactionListModelTest, SelectAllSelectsWhatTheTreeWould)
{
    // selectedIndexes() follows the order of the selected ranges, so the cells are sorted before
    // two selections are compared.
    const auto cells = [](const QItemSelectionModel& selection) {
        QModelIndexList indexes = selection.selectedIndexes();
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    };
    for (const bool accountShown : {true, false}) {
        SCOPED_TRACE(accountShown ? "account column shown" : "account column hidden");
        ui::TransactionTableView view(*rows);
        view.setAccountColumnShown(accountShown);
        QSignalSpy changed(view.selectionModel(), &QItemSelectionModel::selectionChanged);
        // The qualified call runs the base class's version whatever the view does in its own, and
        // gives the reference to compare with.
        view.QTreeView::selectAll();
        const QModelIndexList byTree = cells(*view.selectionModel());
        view.clearSelection();
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);

        EXPECT_EQ(byTree.size(), 10 * ui::TransactionListModel::columnTotal);
        EXPECT_EQ(cells(*view.selectionModel()), byTree);
        // One signal per step: 0 is the tree's select-all, 1 the clearing, 2 the shortcut. The
        // lookups below rely on these positions.
        ASSERT_EQ(changed.count(), 3);
        const auto firstSelected
            = [&](int signal) { return changed.at(signal).at(0).value<QItemSelection>().first().topLeft(); };
        EXPECT_EQ(firstSelected(2), firstSelected(0));
        std::vector<Uuid> ids;
        for (int row = 0; row < rows->rowCount(); ++row)
            ids.push_back(rows->transactionAt(row).id);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(view.sortedSelectedIDs(), ids);
    }
}

TEST_F(TransactionListModelTest, InsertedRowsLandInOrderBetweenTheKeptOnes)
{
    // The 20th goes on top; the other two share a day with an existing row, so the time of day
    // decides their place.
    model->applyChange([&](Ledger& book) {
        book.addTransaction(expense("5.5", calendar.date(2026, 3, 5, 18)));
        book.addTransaction(expense("0.5", calendar.date(2026, 3, 1, 6)));
        book.addTransaction(expense("20", march(20)));
    });
    test::MovementsTest::settle();
    ASSERT_EQ(rows->rowCount(), 13);
    std::vector<Instant> dates;
    for (int row = 0; row < rows->rowCount(); ++row)
        dates.push_back(rows->transactionAt(row).date);
    // Read backwards the dates must rise, so from the top they fall; equal dates are allowed.
    EXPECT_TRUE(std::is_sorted(dates.rbegin(), dates.rend()));
    EXPECT_EQ(rows->transactionAt(0).amount, dec("20"));
}

} // namespace

TEST_F(TransactionListModelTest, TheRowsAreTheModelsOwnMonthNotACopy)
{
    model->deleteTransactions({model->monthTransactions().back().id});
    test::MovementsTest::settle();
    ASSERT_EQ(rows->rowCount(), 9);
    const Snapshot<std::vector<Transaction>> month = model->monthTransactionsSnapshot();
    // Compares addresses, not values: an equal copy would fail. Rows 0 and 8 are the first and
    // last of the nine left.
    for (int row : {0, 8})
        EXPECT_EQ(&rows->transactionAt(row), &(*month)[static_cast<std::size_t>(row)]);
}

TEST_F(TransactionListModelTest, ANameChangedOutsideTheRowsRepaintsThem)
{
    ASSERT_EQ(model->addCustomCategory("Gite", "car", TransactionKind::expense), std::nullopt);
    const std::string gite = model->ledger().customCategories.back().id;
    model->applyChange([&](Ledger& book) {
        Transaction t = *book.transaction(rows->transactionAt(0).id);
        t.categoryID = gite;
        book.updateTransaction(t);
    });
    test::MovementsTest::settle();
    ASSERT_EQ(rows->data(rows->index(0, Column::categoryColumn)).toString(), QStringLiteral("Gite"));

    // The movements stay as they were: only the name they point at changes.
    QSignalSpy changed(rows.get(), &QAbstractItemModel::dataChanged);
    ASSERT_EQ(model->renameCustomCategory(gite, "Escursioni", "car"), std::nullopt);
    test::MovementsTest::settle();
    // A signal counts when its range starts at row 0 and spans the category column, so one for the
    // whole row is accepted as well.
    const bool repainted = std::any_of(changed.begin(), changed.end(), [](const QList<QVariant>& signal) {
        const auto first = signal.at(0).value<QModelIndex>();
        const auto last = signal.at(1).value<QModelIndex>();
        return first.row() == 0 && first.column() <= Column::categoryColumn && last.column() >= Column::categoryColumn;
    });
    EXPECT_TRUE(repainted);
    EXPECT_EQ(rows->data(rows->index(0, Column::categoryColumn)).toString(), QStringLiteral("Escursioni"));
}

// Another month's rows are laid out as they arrive, not on the list's timer: they then paint in the
// repaint that shows the month's figures, not in one of their own that the window waits for after it.
TEST_F(TransactionListModelTest, AnotherMonthsRowsAreLaidOutAsTheyArrive)
{
    ui::TransactionTableView view(*rows);
    view.resize(600, 200);
    view.show();
    test::MovementsTest::settle();
    ASSERT_GT(view.verticalScrollBar()->maximum(), 0); // March's ten rows do not fit
    model->stepMonth(-1);
    // No event loop turn passes between the step and the checks, so a layout left to a timer would
    // still show March's scroll range.
    rows->refreshNow();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

// The header's stretched column is fitted to another month's rows before the header paints, not while
// it paints (which asks for one more repaint of it a turn later).
TEST_F(TransactionListModelTest, AnotherMonthRepaintsTheHeaderOnce)
{
    ui::TransactionTableView view(*rows);
    view.resize(600, 500); // either month fits: the header keeps its width
    view.show();
    test::MovementsTest::settle();
    test::PaintCounter header;
    // A header paints in its viewport, so the filter goes there, and after the first settle() so
    // that the opening paints are not counted.
    view.header()->viewport()->installEventFilter(&header);
    model->stepMonth(-1);
    test::MovementsTest::settle();
    // Leaves time for a second repaint asked a turn later, which would make the count 2.
    QTest::qWait(5);
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(header.paints, 1);
}
