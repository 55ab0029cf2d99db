// The movement lists tell a screen reader of a changed selection through its first cell, named by its
// number among the list's accessible children (Qt's views would list every selected cell to find it).
// That number must name the cell a screen reader finds there: the movements list (a tree with a header
// row) and the search results (a table with both headers, the rows' one hidden).
//
// Offscreen, accessibility cannot be turned on, so the events themselves are not heard here:
// bench_window_with_screen_reader runs these lists with the desktop's bridge on.

#include "app/ui/movements/transaction_list_model.h"
#include "app/ui/movements/transaction_table_view.h"
#include "app/ui/search/search_results_view.h"
#include "tests/app/ui/search/search_test_support.h"

#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <functional>
#include <memory>

using namespace orvanta;

namespace {

struct ListCase {
    const char* name;
    // The list over the model's book, with the five movements of March 2026 shown.
    std::function<QAbstractItemView*(LedgerViewModel&, std::vector<std::unique_ptr<QObject>>&)> make;
    // The list's number of the cell at that index.
    std::function<int(QAbstractItemView*, const QModelIndex&)> childOf;
};

class SelectionAnnouncementTest : public test::SearchTest, public ::testing::WithParamInterface<ListCase> {
public:
    // The row and column of the cell a screen reader finds at that child of the list.
    static std::pair<int, int> cellAt(QAbstractItemView* view, int child)
    {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
        QAccessibleInterface* cell = list ? list->child(child) : nullptr;
        if (!cell || !cell->tableCellInterface())
            return {-1, -1};
        return {cell->tableCellInterface()->rowIndex(), cell->tableCellInterface()->columnIndex()};
    }

    // Five movements in the model clock's month.
    LedgerData marchBook() const
    {
        LedgerData data;
        data.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt}};
        for (int date = 1; date <= 5; ++date)
            data.transactions.push_back(
                movement(Uuid::random(), TransactionKind::expense, "4", day(2026, 3, date), "spesa", "Spesa"));
        return data;
    }
};

TEST_P(SelectionAnnouncementTest, TheNumberOfACellNamesThatCell)
{
    writeBook(marchBook());
    auto model = makeModel();
    std::vector<std::unique_ptr<QObject>> owned;
    QAbstractItemView* view = GetParam().make(*model, owned);
    ASSERT_EQ(view->model()->rowCount(), 5);
    // The rows a shown list has laid out (a tree's accessible cells are found through them).
    view->doItemsLayout();
    const int lastColumn = view->model()->columnCount() - 1;
    const std::pair<int, int> cells[] = {{0, 0}, {0, lastColumn}, {2, 1}, {4, 0}, {4, lastColumn}};
    for (const auto& [row, column] : cells)
        EXPECT_EQ(cellAt(view, GetParam().childOf(view, view->model()->index(row, column))), std::make_pair(row, column))
            << "row " << row << ", column " << column;
    // The view before its rows.
    while (!owned.empty())
        owned.pop_back();
}

const ListCase listCases[] = {
    {"MovementsList",
        [](LedgerViewModel& model, std::vector<std::unique_ptr<QObject>>& owned) -> QAbstractItemView* {
            auto* rows = new ui::TransactionListModel(model);
            owned.emplace_back(rows);
            auto* view = new ui::TransactionTableView(*rows);
            owned.emplace_back(view);
            return view;
        },
        [](QAbstractItemView* view, const QModelIndex& index) {
            return static_cast<ui::TransactionTableView*>(view)->accessibleChildOf(index);
        }},
    // A hidden column is still counted among the children.
    {"MovementsListWithoutTheAccountColumn",
        [](LedgerViewModel& model, std::vector<std::unique_ptr<QObject>>& owned) -> QAbstractItemView* {
            auto* rows = new ui::TransactionListModel(model);
            owned.emplace_back(rows);
            auto* view = new ui::TransactionTableView(*rows);
            view->setAccountColumnShown(false);
            owned.emplace_back(view);
            return view;
        },
        [](QAbstractItemView* view, const QModelIndex& index) {
            return static_cast<ui::TransactionTableView*>(view)->accessibleChildOf(index);
        }},
    {"SearchResults",
        [](LedgerViewModel& model, std::vector<std::unique_ptr<QObject>>& owned) -> QAbstractItemView* {
            auto* rows = new ui::SearchResultsModel(model);
            owned.emplace_back(rows);
            rows->resetRows(model.searchSnapshot(TransactionFilter()));
            auto* view = new ui::SearchResultsView(*rows);
            owned.emplace_back(view);
            return view;
        },
        [](QAbstractItemView* view, const QModelIndex& index) {
            return static_cast<ui::SearchResultsView*>(view)->accessibleChildOf(index);
        }},
};

INSTANTIATE_TEST_SUITE_P(Lists, SelectionAnnouncementTest, ::testing::ValuesIn(listCases),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

} // namespace
