// Period figures read only the blocks of movements whose dates meet the period. Whatever order the
// movements come in and however the book changes, they must equal a plain walk over every movement.

#include "core/period_reports.h"
#include "core/unemployment_period.h"
#include "engine_test_support.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;

// Holds the book under test and two reference calculations that know nothing of blocks. They visit
// each movement in turn, so a block wrongly skipped by the period functions shows up as a
// difference.
class PeriodBlocks : public ::testing::Test {
protected:
    Calendar calendar = zone("Europe/Rome");
    Ledger ledger;
    // Initialised from calendar, which therefore has to be declared before it.
    DateInterval march = calendar.monthInterval(at(calendar, 2026, 3, 15));

    // Enough movements for several blocks, in date order like a loaded book, with a salary in March.
    void fillInDateOrder()
    {
        // Ten movements share each date: i / 10 runs from 0 to 149, which spans 1 November 2025 to
        // 30 March 2026. The salary of 27 March is appended after them, so the last block is
        // slightly out of order.
        for (int i = 0; i < 1500; ++i) {
            const Instant day = calendar.addingDays(at(calendar, 2025, 11, 1), i / 10);
            ledger.transactions.push_back(i % 7 == 0 ? income("100", day) : expense("3", day));
        }
        ledger.transactions.push_back(income("1500", at(calendar, 2026, 3, 27), "stipendio"));
    }

    PeriodTotals plainTotals(const DateInterval& interval) const
    {
        PeriodTotals totals;
        for (const Transaction& t : ledger.transactions) {
            if (interval.contains(t.date) && !t.isTransfer())
                (t.kind == TransactionKind::income ? totals.income : totals.expenses) += t.amount;
        }
        return totals;
    }

    std::vector<Transaction> plainMovements(const DateInterval& interval) const
    {
        std::vector<Transaction> kept;
        std::copy_if(ledger.transactions.begin(), ledger.transactions.end(), std::back_inserter(kept),
            [&](const Transaction& t) { return interval.contains(t.date); });
        // Newest first, and the sort must be stable: the ten movements of one day have equal dates
        // and are expected in book order.
        std::stable_sort(
            kept.begin(), kept.end(), [](const Transaction& a, const Transaction& b) { return a.date > b.date; });
        return kept;
    }
};

TEST_F(PeriodBlocks, FiguresOfAMonthEqualAWalkOverEveryMovementAfterEachChange)
{
    fillInDateOrder();
    struct Change {
        const char* what;
        std::function<void(Ledger&)> apply;
    };
    const Instant inMarch = at(calendar, 2026, 3, 10);
    // The changes are applied one after another to the same ledger, so each starts from the result
    // of those before it and their order matters.
    const Change changes[] {
        {"none", [](Ledger&) {}},
        // A block far from March now holds a March date: its span of dates must follow.
        {"the first movement moved into March",
            [&](Ledger& book) { book.transactions.modify(0, [&](Transaction& t) { t.date = inMarch; }); }},
        {"a March movement inserted at the front",
            [&](Ledger& book) { book.transactions.insert(0, expense("9", inMarch)); }},
        {"an old movement replaced by one in March",
            [&](Ledger& book) { book.transactions.replace(300, income("11", inMarch)); }},
        {"every March movement moved out",
            [&](Ledger& book) {
                // Walking by index works because modify changes a movement in place and leaves the
                // size alone. The salary leaves March too.
                for (std::size_t i = 0; i < book.transactions.size(); ++i) {
                    if (march.contains(book.transactions[i].date))
                        book.transactions.modify(i, [&](Transaction& t) { t.date = at(calendar, 2027, 1, 5); });
                }
            }},
        {"a March movement added at the end",
            [&](Ledger& book) { book.transactions.push_back(expense("4", inMarch)); }},
        {"all but the March movements erased",
            [&](Ledger& book) {
                // March was emptied two steps earlier and then got one expense of 4, so that
                // single movement is what remains and February becomes empty.
                book.transactions.eraseIf([&](const Transaction& t) { return !march.contains(t.date); });
            }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(ledger);
        // February is checked along with March, so a change must also leave the figures of a
        // neighbouring month right.
        for (const DateInterval& interval : {march, calendar.monthInterval(at(calendar, 2026, 2, 15))}) {
            EXPECT_EQ(periodTotals(ledger, interval), plainTotals(interval));
            EXPECT_EQ(transactions(ledger, interval), plainMovements(interval));
        }
        const bool salary = std::any_of(ledger.transactions.begin(), ledger.transactions.end(),
            [&](const Transaction& t) { return march.contains(t.date) && isSalary(t); });
        // Takes any moment of the month, not an interval, and must find the same month by itself.
        EXPECT_EQ(hasSalary(ledger, inMarch, calendar), salary);
    }
}

} // namespace
} // namespace orvanta
