// The wealth page on a generated book (100,000 movements unless --movements says otherwise) with 10 loans
// of 480 months and 20 assets of 100 valuations, offscreen, in a shown window that paints it through the
// event loop: the page opened to its first paint with the figures not yet computed for the book, an asset
// deleted through the repainted page, a plan of 1,200 instalments unfolded and painted, and one keystroke
// in the loan editor's rate field through its new preview.
#include "app/ui/wealth/loan_editor.h"
#include "app/ui/wealth/loan_row.h"
#include "app/ui/wealth/wealth_view.h"
#include "app/ui/widgets/plain_text.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_model.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace orvanta;

QApplication& application()
{
    return bench::offscreenApplication("bench_wealth_screen");
}

Loan benchLoan(const LedgerViewModel& model, int months)
{
    const Calendar& calendar = model.calendar();
    return Loan {Uuid::random(), "Mutuo", Decimal(250000), *Decimal::parse("3.4"), months,
        calendar.noonOfDay(calendar.addingMonths(model.now(), -60)), "principale", "casa", std::nullopt};
}

Asset benchAsset(const LedgerViewModel& model, int index)
{
    const Calendar& calendar = model.calendar();
    std::vector<Asset::Valuation> valuations;
    for (int i = 0; i < 100; ++i)
        valuations.push_back({calendar.noonOfDay(calendar.addingMonths(model.now(), -i)), Decimal(10000 + 50 * i + index)});
    return Asset(Uuid::random(), "Bene " + std::to_string(index), "house", std::move(valuations));
}

// The bench model with the loans and assets; put back as it was when the benchmark ends.
class WealthBook {
public:
    WealthBook()
        : model_(bench::benchModel())
        , before_(model_.ledger())
    {
        Ledger book = model_.ledger();
        for (int i = 0; i < 10; ++i)
            book.loans.push_back(benchLoan(model_, 480));
        for (int i = 0; i < 20; ++i)
            book.assets.push_back(benchAsset(model_, i));
        model_.setLedger(std::move(book));
        model_.disk().waitUntilIdle();
    }
    ~WealthBook()
    {
        model_.setLedger(before_);
        model_.disk().waitUntilIdle();
    }
    WealthBook(const WealthBook&) = delete;
    WealthBook& operator=(const WealthBook&) = delete;
    LedgerViewModel& model() { return model_; }

private:
    LedgerViewModel& model_;
    Ledger before_;
};

constexpr QSize pageSize(1000, 900);

QWidget& window()
{
    return bench::hostWindow(pageSize);
}

// The page is painted as the window paints it: through the event loop, what changed and nothing more (a
// full render of the page besides would paint it twice).
void paintThroughWindow()
{
    // Layouts settled in the first pass may post the repaint of what they moved.
    for (int pass = 0; pass < 2; ++pass)
        QCoreApplication::processEvents();
}

void BM_WealthPageOpenAndFirstPaint(benchmark::State& state)
{
    application();
    WealthBook book;
    LedgerViewModel& model = book.model();
    for (auto _ : state) {
        state.PauseTiming();
        // A new revision of the same book: nothing memoised for it yet, as after any change.
        model.setLedger(Ledger(model.ledger()));
        state.ResumeTiming();
        auto view = std::make_unique<ui::WealthView>(model, &window());
        view->resize(pageSize);
        view->show();
        paintThroughWindow();
        state.PauseTiming();
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        paintThroughWindow();
        state.ResumeTiming();
    }
}

void BM_AssetDeleteRepaint(benchmark::State& state)
{
    application();
    WealthBook book;
    LedgerViewModel& model = book.model();
    auto view = std::make_unique<ui::WealthView>(model, &window());
    view->resize(pageSize);
    view->show();
    paintThroughWindow();
    std::int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Asset asset = model.ledger().assets.front();
        state.ResumeTiming();
        model.deleteAsset(asset.id);
        paintThroughWindow();
        state.PauseTiming();
        if (view->assetRows().size() != 19)
            ++kept;
        model.saveAsset(asset);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        paintThroughWindow();
        state.ResumeTiming();
    }
    if (kept > 0)
        state.SkipWithError("a deleted asset stayed on the page");
    model.disk().waitUntilIdle();
}

void BM_PlanUnfold(benchmark::State& state)
{
    application();
    WealthBook book;
    LedgerViewModel& model = book.model();
    const Loan longest = benchLoan(model, 1200);
    auto view = std::make_unique<ui::WealthView>(model, &window());
    view->resize(pageSize);
    view->show();
    paintThroughWindow();
    for (auto _ : state) {
        state.PauseTiming();
        // A row made anew, folded, for the longest loan a book may hold.
        model.saveLoan(longest, false);
        paintThroughWindow();
        ui::LoanRow* row = view->loanRows().back();
        state.ResumeTiming();
        row->setShowsSchedule(true);
        paintThroughWindow();
        state.PauseTiming();
        if (!row->planModel() || row->planModel()->rowCount() != 1200)
            state.SkipWithError("the plan has not 1,200 instalments");
        model.deleteLoan(longest.id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        paintThroughWindow();
        state.ResumeTiming();
    }
    model.disk().waitUntilIdle();
}

void BM_EditorPreviewKeystroke(benchmark::State& state)
{
    application();
    LedgerViewModel& model = bench::benchModel();
    ui::LoanDraft draft = ui::LoanDraft::fresh(model.now());
    draft.principalText = QStringLiteral("250.000");
    draft.rateText = QStringLiteral("3,4");
    draft.months = 480;
    ui::LoanEditor editor(model, draft);
    editor.show();
    QCoreApplication::sendPostedEvents();
    const QString texts[] = {QStringLiteral("3,45"), QStringLiteral("3,4")};
    int turn = 0;
    QString shown;
    std::int64_t unchanged = 0;
    for (auto _ : state) {
        editor.rateField()->setText(texts[turn]);
        turn = 1 - turn;
        const QString now = editor.instalmentLabel()->text();
        if (now == shown)
            ++unchanged;
        shown = now;
    }
    if (unchanged > 0)
        state.SkipWithError("a keystroke left the preview as it was");
}

BENCHMARK(BM_WealthPageOpenAndFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssetDeleteRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanUnfold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorPreviewKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
