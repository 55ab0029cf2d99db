// The categories and budgets pages on a generated book (100,000 movements unless --movements says
// otherwise) with 30 categories of the user's own, offscreen: either page built and painted the first
// time, a budget committed through the repaint, and a month switch on the budgets page repainted.
#include "app/model/ledger_view_model.h"
#include "app/model/settings_store.h"
#include "app/ui/organisation/budget_row.h"
#include "app/ui/organisation/budget_view.h"
#include "app/ui/organisation/categories_view.h"
#include "app/ui/theme/theme_manager.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_book.h"
#include "bench/support/engine_book.h"
#include "core/ledger_store.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace orvanta;

// Times the categories and budgets pages over one prepared model. Fixture extends the generated
// book, saves it and opens a LedgerViewModel on it; each benchmark builds its page on that model
// and renders it into an image of this size. The first-paint benchmarks share a template that
// makes a new page every round, while the other two keep one page and change the model under it.
// Budget commits and month steps stay in the model after the benchmark's page is gone.
constexpr QSize pageSize(900, 1000);

QApplication& application()
{
    return bench::offscreenApplication("bench_organisation_screens");
}

// The generated book with 30 custom expense and income categories, a tenth of the movements moved into
// them, and budgets on the built-in expense categories, in a model of its own folder.
struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<ui::ThemeManager> theme;
    std::unique_ptr<LedgerViewModel> model;

    // The order matters: the application first, then the finished book saved to disk, then the
    // model, which is given the store and not the book.
    Fixture()
    {
        application();
        const std::filesystem::path root = folder.path().toStdString();
        LedgerData book = bench::generatedBookData();
        for (int i = 0; i < 30; ++i) {
            // Every third category is income (2, 5, 8 and so on), which makes 20 expense and 10
            // income categories.
            const TransactionKind kind = i % 3 == 2 ? TransactionKind::income : TransactionKind::expense;
            // The symbol is indexed by i without wrapping, so symbols() must hold at least 30
            // entries.
            book.customCategories.push_back({"custom-bench-" + std::to_string(i), "Categoria " + std::to_string(i),
                TransactionCategory::symbols()[static_cast<std::size_t>(i)], kind});
        }
        for (std::size_t i = 0; i < book.transactions.size(); i += 10) {
            book.transactions.modify(i, [&](Transaction& t) {
                if (t.transferToAccountID)
                    return;
                // Movement 0 is offered category 0, movement 10 category 1, and movement 300
                // category 0 again.
                const std::size_t custom = (i / 10) % 30;
                // A movement changes category only when both sides are income or neither is.
                // Movement 20 is offered category 2, an income one, so an expense there keeps its
                // category; fewer than a tenth may therefore move.
                if ((book.customCategories[custom].kind == TransactionKind::income)
                    == (t.kind == TransactionKind::income))
                    t.categoryID = book.customCategories[custom].id;
            });
        }
        // Replaces a budget the generated book may already have for the category, so all six start
        // at 300.
        for (const char* id : {"spesa", "casa", "bollette", "trasporti", "ristoranti", "svago"})
            book.budgets.insert_or_assign(id, Decimal(300));
        LedgerStore ledgerStore(root / "movimenti.json", fileio::Durability::unsynced);
        ledgerStore.save(book);
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        store = std::make_unique<SettingsStore>(*settings);
        theme = std::make_unique<ui::ThemeManager>(*store, ui::ThemeManager::SystemAppearanceSource::manual);
        model = std::make_unique<LedgerViewModel>(ledgerStore, AttachmentStore(root / "Allegati"), std::nullopt, *store,
            engineBookCalendar(), [] { return engineBookNow(); });
        // Writes started by opening the model end here, before any timing begins.
        model->disk().waitUntilIdle();
    }
};

Fixture& fixture()
{
    return bench::lastingFixture<Fixture>();
}

// Events are processed first so that refreshes the page has queued are done before it is rendered,
// and their cost counts in the round.
void paint(QWidget& page, QImage& frame)
{
    QCoreApplication::processEvents();
    page.render(&frame);
}

// The clock covers construction, layout, queued events and the render. The change before it and
// the teardown after it are untimed.
template <typename Page> void firstPaint(benchmark::State& state)
{
    LedgerViewModel& model = *fixture().model;
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A new revision, as when the page is opened after a change: nothing memoised helps it.
        state.PauseTiming();
        model.applyChange([](Ledger&) {});
        // The empty change may start a save; waiting keeps that disk work from overlapping the
        // timed part.
        model.disk().waitUntilIdle();
        state.ResumeTiming();
        auto page = std::make_unique<Page>(model);
        page->resize(pageSize);
        page->show();
        paint(*page, frame);
        state.PauseTiming();
        page.reset();
        // processEvents outside a running event loop leaves deleteLater objects pending, so they
        // are deleted explicitly here and do not pile up over the rounds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_CategoriesPageFirstPaint(benchmark::State& state)
{
    firstPaint<ui::CategoriesView>(state);
}

void BM_BudgetsPageFirstPaint(benchmark::State& state)
{
    firstPaint<ui::BudgetView>(state);
}

// The row is looked up once and used in every round, so this relies on the page keeping the same
// row object after a commit.
void BM_BudgetCommit(benchmark::State& state)
{
    LedgerViewModel& model = *fixture().model;
    ui::BudgetView page(model);
    page.resize(pageSize);
    page.show();
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    paint(page, frame);
    ui::BudgetRow* row = page.row("spesa");
    bool high = false;
    for (auto _ : state) {
        high = !high;
        // The two amounts differ from each other and from the starting 300, so each commit changes
        // the budget. The comma is the decimal separator: "400,5" is 400.5.
        row->field()->setText(high ? QStringLiteral("450") : QStringLiteral("400,5"));
        row->commit();
        paint(page, frame);
    }
    // The loop does not wait for the disk; pending writes finish here, before another benchmark
    // uses the model.
    model.disk().waitUntilIdle();
}

void BM_BudgetsMonthSwitch(benchmark::State& state)
{
    LedgerViewModel& model = *fixture().model;
    ui::BudgetView page(model);
    page.resize(pageSize);
    page.show();
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    paint(page, frame);
    int step = 1;
    for (auto _ : state) {
        // The sign flips before the step, so the first round goes back a month and the second
        // returns, and the page swings between two neighbouring months.
        step = -step;
        model.stepMonth(step);
        paint(page, frame);
    }
}

// Benchmarks run in the order registered by default, so the first paints come before the commits
// and month steps that alter the model.
BENCHMARK(BM_CategoriesPageFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BudgetsPageFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BudgetCommit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BudgetsMonthSwitch)->Unit(benchmark::kMillisecond);

} // namespace
