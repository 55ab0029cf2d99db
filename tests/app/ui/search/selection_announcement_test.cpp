// With a screen reader listening, the movement lists announce a changed selection through its first
// cell selected and its first cell deselected, named by the child number a screen reader looks up:
// the movements list (a tree with a header row) and the search results (a table with both headers).

#include "app/ui/movements/transaction_list_model.h"
#include "app/ui/movements/transaction_table_view.h"
#include "app/ui/search/search_results_view.h"
#include "tests/app/ui/search/search_test_support.h"

#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QItemSelectionModel>
#include <functional>
#include <memory>

using namespace orvanta;

namespace {

struct Heard {
    QAccessible::Event kind;
    int child;
};

std::vector<Heard>* heard = nullptr;
QObject* listened = nullptr;

void listen(QAccessibleEvent* event)
{
    if (heard && event->object() == listened
        && (event->type() == QAccessible::SelectionAdd || event->type() == QAccessible::SelectionRemove))
        heard->push_back({event->type(), event->child()});
}

struct ListCase {
    const char* name;
    // The list over the model's book, with the five movements of March 2026 shown.
    std::function<QAbstractItemView*(LedgerViewModel&, std::vector<std::unique_ptr<QObject>>&)> make;
};

class SelectionAnnouncementTest : public test::SearchTest, public ::testing::WithParamInterface<ListCase> {
public:
    void SetUp() override
    {
        previous_ = QAccessible::installUpdateHandler(listen);
        QAccessible::setActive(true);
        heard = &events;
    }
    void TearDown() override
    {
        heard = nullptr;
        listened = nullptr;
        QAccessible::installUpdateHandler(previous_);
        QAccessible::setActive(false);
    }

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

    std::vector<Heard> events;

private:
    QAccessible::UpdateHandler previous_ = nullptr;
};

TEST_P(SelectionAnnouncementTest, TheFirstCellSelectedAndDeselectedAreAnnounced)
{
    writeBook(marchBook());
    auto model = makeModel();
    std::vector<std::unique_ptr<QObject>> owned;
    QAbstractItemView* view = GetParam().make(*model, owned);
    ASSERT_EQ(view->model()->rowCount(), 5);
    listened = view;
    const int lastColumn = view->model()->columnCount() - 1;
    const auto rows = [&](int top, int bottom) {
        return QItemSelection(view->model()->index(top, 0), view->model()->index(bottom, lastColumn));
    };

    view->selectionModel()->select(rows(1, 3), QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, QAccessible::SelectionAdd);
    EXPECT_EQ(cellAt(view, events[0].child), std::make_pair(1, 0));

    events.clear();
    view->selectionModel()->select(rows(4, 4), QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, QAccessible::SelectionAdd);
    EXPECT_EQ(cellAt(view, events[0].child), std::make_pair(4, 0));
    EXPECT_EQ(events[1].kind, QAccessible::SelectionRemove);
    EXPECT_EQ(cellAt(view, events[1].child), std::make_pair(1, 0));

    events.clear();
    view->selectionModel()->clearSelection();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, QAccessible::SelectionRemove);
    EXPECT_EQ(cellAt(view, events[0].child), std::make_pair(4, 0));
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
        }},
    {"SearchResults",
        [](LedgerViewModel& model, std::vector<std::unique_ptr<QObject>>& owned) -> QAbstractItemView* {
            auto* rows = new ui::SearchResultsModel(model);
            owned.emplace_back(rows);
            rows->resetRows(model.searchSnapshot(TransactionFilter()));
            auto* view = new ui::SearchResultsView(*rows);
            owned.emplace_back(view);
            return view;
        }},
};

INSTANTIATE_TEST_SUITE_P(Lists, SelectionAnnouncementTest, ::testing::ValuesIn(listCases),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

} // namespace
