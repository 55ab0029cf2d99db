#include "core/accounts.h"
#include "tests/app/model/model_test_support.h"

#include <functional>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// A list figure's snapshot as a view holds it: the shared value, told apart by its address, and the
// movements it shows, read from it when asked.
struct Movements {
    std::shared_ptr<const void> snapshot;
    std::function<std::vector<Transaction>()> rows;

    template <typename List>
    Movements(std::shared_ptr<const List> list)
        : snapshot(list)
        , rows([list] { return std::vector<Transaction>(list->begin(), list->end()); })
    { }
};

TransactionFilter atLeast(std::string_view amount)
{
    TransactionFilter filter;
    filter.minAmount = dec(amount);
    return filter;
}

// A list figure read with the key a view holds on to, and with another key of the same figure.
struct SnapshotCase {
    const char* name;
    std::function<Movements(LedgerViewModel&)> read;
    std::function<Movements(LedgerViewModel&)> readWithAnotherKey;
    // The other key differs only in the account filter: both entries stay in the slot.
    bool keptSideBySide = false;
};

void PrintTo(const SnapshotCase& c, std::ostream* out)
{
    *out << c.name;
}

class MemoSnapshots : public test::ModelTest, public ::testing::WithParamInterface<SnapshotCase> {
protected:
    // Two accounts, movements in February and March 2026 on both.
    void SetUp() override
    {
        LedgerData book;
        book.accounts.push_back({"principale", "Conto principale", "building.columns", dec("0"), std::nullopt});
        book.accounts.push_back({"carta", "Carta", "creditcard", dec("0"), std::nullopt});
        book.transactions.push_back(expense("10", calendar.date(2026, 3, 2, 12)));
        book.transactions.push_back(expense("20", calendar.date(2026, 3, 3, 12), "spesa", "carta"));
        book.transactions.push_back(expense("40", calendar.date(2026, 3, 4, 12)));
        book.transactions.push_back(expense("30", calendar.date(2026, 2, 27, 12)));
        writeBook(book);
    }
};

// A held snapshot never changes: not when the figure is read with another key, not when the book
// changes. The same key hands out the same rows without computing them again.
TEST_P(MemoSnapshots, AHeldSnapshotKeepsItsRows)
{
    const SnapshotCase& c = GetParam();
    auto model = makeModel();

    const Movements held = c.read(*model);
    ASSERT_GE(held.rows().size(), 2u);
    const std::vector<Transaction> rows = held.rows();
    const auto computations = model->memoComputations();
    EXPECT_EQ(c.read(*model).snapshot, held.snapshot);
    EXPECT_EQ(model->memoComputations(), computations);

    const Movements other = c.readWithAnotherKey(*model);
    EXPECT_NE(other.rows(), rows);
    EXPECT_EQ(held.rows(), rows);
    // Otherwise the slot keeps only the newest key: back to the first, the rows are computed again, equal.
    const auto beforeReturn = model->memoComputations();
    const Movements again = c.read(*model);
    EXPECT_EQ(again.snapshot == held.snapshot, c.keptSideBySide);
    EXPECT_EQ(model->memoComputations() == beforeReturn, c.keptSideBySide);
    EXPECT_EQ(again.rows(), rows);

    model->deleteTransactions({rows.front().id});
    const Movements afterChange = c.read(*model);
    EXPECT_EQ(afterChange.rows().size(), rows.size() - 1);
    EXPECT_EQ(held.rows(), rows);
    EXPECT_EQ(again.rows(), rows);
}

INSTANTIATE_TEST_SUITE_P(Figures, MemoSnapshots,
    ::testing::Values(SnapshotCase {"MonthMovements",
                          [](LedgerViewModel& m) {
                              m.setSelectedMonth(m.calendar().date(2026, 3, 1));
                              return m.monthTransactionsSnapshot();
                          },
                          [](LedgerViewModel& m) {
                              m.setSelectedMonth(m.calendar().date(2026, 2, 1));
                              return m.monthTransactionsSnapshot();
                          }},
        SnapshotCase {"MonthMovementsOfAnAccount",
            [](LedgerViewModel& m) {
                m.setSelectedAccountID(std::nullopt);
                return m.monthTransactionsSnapshot();
            },
            [](LedgerViewModel& m) {
                m.setSelectedAccountID("carta");
                return m.monthTransactionsSnapshot();
            },
            true},
        SnapshotCase {"SearchResults", [](LedgerViewModel& m) { return m.searchSnapshot(atLeast("15")); },
            [](LedgerViewModel& m) { return m.searchSnapshot(atLeast("35")); }}),
    [](const ::testing::TestParamInfo<SnapshotCase>& info) { return info.param.name; });

// The reference-returning names read the same stored rows, not a copy.
TEST_F(MemoSnapshots, ReferenceReadsShareTheSnapshot)
{
    auto model = makeModel();
    EXPECT_EQ(&model->monthTransactions(), model->monthTransactionsSnapshot().get());
    EXPECT_EQ(&model->search(atLeast("15")), model->searchSnapshot(atLeast("15")).get());
}

// A search reads the clock only through its period: the answer stays while the period does, across
// minutes, and a period that moves on with the clock is searched again.
TEST_F(MemoSnapshots, ASearchIsKeptWhileItsPeriodStays)
{
    auto model = makeModel();
    TransactionFilter thisMonth;
    thisMonth.period = TransactionFilter::Period::thisMonth;
    const Snapshot<FoundTransactions> all = model->searchSnapshot(TransactionFilter {});
    clock += std::chrono::minutes(7);
    EXPECT_EQ(model->searchSnapshot(TransactionFilter {}), all);

    const Snapshot<FoundTransactions> march = model->searchSnapshot(thisMonth);
    EXPECT_EQ(march->size(), 3u);
    clock += std::chrono::hours(24);
    EXPECT_EQ(model->searchSnapshot(thisMonth), march);
    // Into April: no movement is of this month any more.
    clock = calendar.date(2026, 4, 1, 0, 1);
    EXPECT_EQ(model->memoisedSearch(thisMonth), nullptr);
    EXPECT_TRUE(model->searchSnapshot(thisMonth)->empty());
}

// A list searched elsewhere is what later reads take while the book stays; one searched over a book
// that has changed since is not kept.
TEST_F(MemoSnapshots, ASearchMadeElsewhereIsKeptOnlyForTheBookItRead)
{
    auto model = makeModel();
    const TransactionFilter filter = atLeast("15");
    EXPECT_EQ(model->memoisedSearch(filter), nullptr);
    const auto found = [&] {
        return std::make_shared<const FoundTransactions>(
            findTransactions(model->ledger(), filter, model->now(), model->calendar()));
    };

    const std::int64_t before = model->ledgerRevision();
    const Snapshot<FoundTransactions> old = found();
    model->deleteTransactions({model->ledger().transactions.front().id});
    model->keepSearch(before, filter, model->now(), old);
    EXPECT_EQ(model->memoisedSearch(filter), nullptr);
    EXPECT_NE(model->searchSnapshot(filter), old);

    const Snapshot<FoundTransactions> current = found();
    model->keepSearch(model->ledgerRevision(), filter, model->now(), current);
    EXPECT_EQ(model->memoisedSearch(filter), current);
    const auto computations = model->memoComputations();
    EXPECT_EQ(model->searchSnapshot(filter), current);
    EXPECT_EQ(model->memoComputations(), computations);
}

} // namespace
