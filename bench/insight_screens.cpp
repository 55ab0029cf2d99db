// The subscriptions and alerts pages on a generated book (100,000 movements unless --movements says
// otherwise), offscreen: each page built and painted the first time after a change of the book (so the
// detection or the alerts run again), and a kind of alert switched off or on through the new alert list
// and the repainted page. It fails if a switch leaves the settings as they were.
#include "app/ui/insights/alerts_view.h"
#include "app/ui/insights/subscriptions_view.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace orvanta;

constexpr QSize pageSize(1100, 800);

QApplication& application()
{
    return bench::offscreenApplication("bench_insight_screens");
}

// The page made, its first turn of the event loop run and painted, after an edit of the book that the
// memo has not seen.
template <typename Page> void firstPaint(benchmark::State& state, const char* rowsCounter)
{
    application();
    LedgerViewModel& model = bench::benchModel();
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.applyChange([](Ledger&) {});
        model.disk().waitUntilIdle();
        state.ResumeTiming();
        auto page = std::make_unique<Page>(model);
        page->resize(pageSize);
        page->show();
        QCoreApplication::sendPostedEvents();
        page->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        rows = page->rows().size();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters[rowsCounter] = static_cast<double>(rows);
}

void BM_SubscriptionsPageFirstPaint(benchmark::State& state)
{
    firstPaint<ui::SubscriptionsView>(state, "subscriptions");
}

void BM_AlertsPageFirstPaint(benchmark::State& state)
{
    firstPaint<ui::AlertsView>(state, "alerts");
}

// Unusual spending off, then on again: every switch computes the alerts anew (the memo is keyed by the
// settings) and the page repaints with its rows.
void BM_AlertKindToggleToRepaint(benchmark::State& state)
{
    application();
    LedgerViewModel& model = bench::benchModel();
    model.setAlertSettings(AlertSettings());
    auto page = std::make_unique<ui::AlertsView>(model);
    page->resize(pageSize);
    page->show();
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    QCoreApplication::sendPostedEvents();
    page->render(&frame);
    QCheckBox* toggle = page->kindToggle(SmartAlert::Kind::unusualSpending);
    std::int64_t unchanged = 0;
    for (auto _ : state) {
        const AlertSettings before = model.alertSettings();
        toggle->click();
        QCoreApplication::sendPostedEvents();
        page->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        if (model.alertSettings() == before)
            ++unchanged;
        // A change of the book between switches, so the memo cannot answer from an earlier one.
        state.PauseTiming();
        model.applyChange([](Ledger&) {});
        model.disk().waitUntilIdle();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    if (unchanged > 0)
        state.SkipWithError("a switch left the settings as they were");
    state.counters["alerts"] = static_cast<double>(page->rows().size());
    page.reset();
    model.setAlertSettings(AlertSettings());
}

BENCHMARK(BM_SubscriptionsPageFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlertsPageFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlertKindToggleToRepaint)->Unit(benchmark::kMillisecond);

} // namespace
