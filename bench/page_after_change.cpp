// The movements page after one change: the user adds a movement, the application adds it to a copy
// of the book and recomputes every figure the page shows. The whole must fit in one frame (16 ms) on
// a book of 100,000 movements.
#include "bench/main/bench_size.h"
#include "bench/support/engine_book.h"
#include "core/accounts.h"
#include "core/budget_status.h"
#include "core/month_forecast.h"
#include "core/period_reports.h"
#include "core/smart_alerts.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvanta;

const Ledger& book()
{
    static const Ledger ledger = engineBook(bench::movements());
    return ledger;
}

Transaction newExpense()
{
    Transaction t;
    t.id = *Uuid::parse("6F1C2B9E-3D4A-4C5B-8E7F-0A1B2C3D4E5F");
    t.kind = TransactionKind::expense;
    t.amount = *Decimal::parse("23.40");
    t.date = engineBookCalendar().noonOfDay(engineBookNow());
    t.categoryID = "spesa";
    t.note = "PAGAMENTO POS ESSELUNGA MILANO 15/02";
    return t;
}

// What the page reads: the month's movements, its totals against the previous month's, the category
// totals, the budget statuses (the over-budget banner), the forecast tile, the smart alerts and the
// account balances.
struct Page {
    std::vector<Transaction> movements;
    PeriodTotals month;
    PeriodTotals previousMonth;
    std::vector<CategoryTotal> categories;
    std::vector<BudgetStatus> budgets;
    MonthForecast forecast;
    std::vector<SmartAlert> alerts;
    BalanceDictionary balances;
};

Page page(const Ledger& ledger, Instant now, const Calendar& calendar)
{
    const DateInterval month = calendar.monthInterval(now);
    const DateInterval previous = calendar.monthInterval(calendar.addingMonths(month.start, -1));
    Page p;
    p.movements = transactions(ledger, month);
    p.month = periodTotals(ledger, month);
    p.previousMonth = periodTotals(ledger, previous);
    p.categories = categoryTotals(ledger, month);
    p.budgets = budgetStatuses(ledger, month);
    p.forecast = monthForecast(ledger, now, calendar, 3);
    p.alerts = smartAlerts(ledger, now, calendar);
    p.balances = accountBalances(ledger, now);
    return p;
}

void BM_PageAfterOneChange(benchmark::State& state)
{
    const Ledger& base = book();
    const Transaction added = newExpense();
    for (auto _ : state) {
        Ledger copy = base;
        copy.addTransaction(added);
        Page p = page(copy, engineBookNow(), engineBookCalendar());
        benchmark::DoNotOptimize(p);
    }
    state.counters["movements"] = static_cast<double>(base.transactions.size() + 1);
}
BENCHMARK(BM_PageAfterOneChange)->Unit(benchmark::kMillisecond);

} // namespace
