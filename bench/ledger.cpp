// The application copies the book for every change the user makes: copying a book of 100,000
// movements and adding one to the copy must stay well under a millisecond. The book size comes from
// --movements.

#include "core/ledger.h"

#include "bench/main/bench_size.h"
#include "bench/support/book_generator.h"
#include "core/custom_categories.h"

#include <benchmark/benchmark.h>

using namespace orvanta;

namespace {

// The default shape with only the number of movements replaced. The number is read at each call,
// so it has to be asked after main has parsed the flags, as the benchmarks below do.
BookShape shape()
{
    BookShape shape;
    shape.movements = bench::movements();
    return shape;
}

// Built at the first call and shared by the benchmarks after it, which is why they change copies
// and never the book itself. They ask for it before their loop, so building it is not timed.
const Ledger& bigBook()
{
    static const Ledger book(generateBook(shape()));
    return book;
}

// Needs a book with at least one movement, since the date is taken from the last one in the list.
Transaction newExpense(const Ledger& book)
{
    Transaction t;
    t.id = Uuid::random();
    t.kind = TransactionKind::expense;
    t.amount = *Decimal::parse("23.40");
    t.date = book.transactions.back().date;
    t.categoryID = "spesa";
    t.note = "PAGAMENTO POS ESSELUNGA MILANO 28/02";
    return t;
}

// Times the generator alone: the Ledger that bigBook makes from its result is not built here.
void BM_GenerateBook(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(generateBook(shape()));
    }
}
BENCHMARK(BM_GenerateBook)->Unit(benchmark::kMillisecond);

void BM_CopyBook(benchmark::State& state)
{
    const Ledger& book = bigBook();
    for (auto _ : state) {
        // The copy dies at the end of each iteration, so the figure holds its destruction as well
        // as its making.
        Ledger copy = book;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyBook)->Unit(benchmark::kMicrosecond);

void BM_CopyAndAddOneMovement(benchmark::State& state)
{
    const Ledger& book = bigBook();
    // Made once, so drawing the id and parsing the amount stay out of the timing. The same id can
    // be added each time because every iteration starts from a fresh copy.
    const Transaction t = newExpense(book);
    for (auto _ : state) {
        Ledger copy = book;
        copy.addTransaction(t);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyAndAddOneMovement)->Unit(benchmark::kMicrosecond);

void BM_CopyAndUpdateMiddleMovement(benchmark::State& state)
{
    const Ledger& book = bigBook();
    // Of 100,000 movements this is the one at index 50,000. It keeps its id and changes only its
    // note.
    Transaction t = book.transactions[book.transactions.size() / 2];
    t.note = "changed";
    for (auto _ : state) {
        Ledger copy = book;
        copy.updateTransaction(t);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyAndUpdateMiddleMovement)->Unit(benchmark::kMicrosecond);

void BM_CompareChangedCopy(benchmark::State& state)
{
    const Ledger& book = bigBook();
    Ledger copy = book;
    // One added movement makes the two books differ, so the comparison never ends in equality.
    copy.addTransaction(newExpense(book));
    for (auto _ : state) {
        benchmark::DoNotOptimize(copy == book);
    }
}
BENCHMARK(BM_CompareChangedCopy)->Unit(benchmark::kMicrosecond);

void BM_DeleteCustomCategoryOnCopy(benchmark::State& state)
{
    const Ledger& book = bigBook();
    for (auto _ : state) {
        // A fresh copy each time, so the category is there to be deleted again. The generated book
        // must have at least two custom categories.
        Ledger copy = book;
        benchmark::DoNotOptimize(deleteCustomCategory(copy, copy.customCategories[1].id));
    }
}
BENCHMARK(BM_DeleteCustomCategoryOnCopy)->Unit(benchmark::kMillisecond);

// One pass over every movement reading what the period and category reports read: date, kind,
// amount, category and the transfer flag.
void BM_ScanCategoryTotals(benchmark::State& state)
{
    const Ledger& book = bigBook();
    // The date of the movement a third of the way into the list, index 33,333 of 100,000.
    const Instant from = book.transactions[book.transactions.size() / 3].date;
    for (auto _ : state) {
        long long cents = 0;
        std::size_t groceries = 0;
        book.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
            for (const Transaction& t : chunk) {
                if (t.date >= from && !t.transferToAccountID && t.kind == TransactionKind::expense
                    && t.categoryID == "spesa") {
                    ++groceries;
                    cents += static_cast<long long>(t.amount.coefficient());
                }
            }
        });
        benchmark::DoNotOptimize(cents);
        benchmark::DoNotOptimize(groceries);
    }
    // Three iterations over 100,000 movements count as 300,000 items, so the reported rate is
    // movements per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * book.transactions.size()));
}
BENCHMARK(BM_ScanCategoryTotals)->Unit(benchmark::kMicrosecond);

// The balance scan also reads the accounts of every movement.
void BM_ScanAccountBalances(benchmark::State& state)
{
    const Ledger& book = bigBook();
    for (auto _ : state) {
        long long mainCents = 0;
        for (const Transaction& t : book.transactions) {
            const auto value = static_cast<long long>(t.amount.coefficient());
            if (t.accountID == "principale") {
                mainCents += t.kind == TransactionKind::income ? value : -value;
            }
            // A separate test, not an else: a transfer is one movement with two accounts. An
            // expense of 50 moved out of this account subtracts 50 above, one moved into it adds
            // 50 here, and one from the account to itself does both and leaves the balance
            // unchanged.
            if (t.transferToAccountID && *t.transferToAccountID == "principale") {
                mainCents += value;
            }
        }
        benchmark::DoNotOptimize(mainCents);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * book.transactions.size()));
}
BENCHMARK(BM_ScanAccountBalances)->Unit(benchmark::kMicrosecond);

void BM_FindMovementById(benchmark::State& state)
{
    const Ledger& book = bigBook();
    // A fresh random id that no movement has, so the figure is that of a lookup that finds
    // nothing.
    const Uuid missing = Uuid::random();
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.transactionIndex(missing));
    }
}
BENCHMARK(BM_FindMovementById)->Unit(benchmark::kMicrosecond);

} // namespace
