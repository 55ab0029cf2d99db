// The charts page on a generated book (100,000 movements unless --movements says otherwise), offscreen:
// building the page and painting it the first time with the memo cold, a month switch (figures read
// again and the page repainted), one hover move over the trend repainted, and a resize between 700 and
// 1,200 points laid out and painted. The hover benchmark fails if a move computes any figure.
#include "app/ui/charts/charts_view.h"
#include "app/ui/charts/trend_chart.h"
#include "app/ui/charts/trend_plot_view.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_model.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QStyleFactory>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

using namespace orvanta;

QApplication& application()
{
    return bench::offscreenApplication("bench_charts_screen");
}

struct Page {
    std::unique_ptr<ui::ChartsView> view;
    QImage frame;

    explicit Page(LedgerViewModel& model, int width = 1000)
        : view(std::make_unique<ui::ChartsView>(model))
        , frame(QSize(1200, 900), QImage::Format_ARGB32_Premultiplied)
    {
        view->resize(width, 900);
        view->show();
        paint();
    }

    // Lays out what is pending and paints the page into the frame, as the next frame would.
    void paint()
    {
        QCoreApplication::sendPostedEvents();
        view->render(&frame);
    }
};

void BM_ChartsPageFirstPaint(benchmark::State& state)
{
    application();
    LedgerViewModel& model = bench::benchModel();
    int step = 1;
    for (auto _ : state) {
        // Another month: every figure the page reads is computed again.
        state.PauseTiming();
        step = -step;
        model.stepMonth(step);
        state.ResumeTiming();
        Page page(model);
        benchmark::DoNotOptimize(page.frame.constBits());
        state.PauseTiming();
        page.view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_ChartsMonthSwitch(benchmark::State& state)
{
    application();
    LedgerViewModel& model = bench::benchModel();
    Page page(model);
    int step = 1;
    for (auto _ : state) {
        step = -step;
        model.stepMonth(step);
        page.view->refreshNow();
        page.paint();
    }
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void BM_ChartsHoverMove(benchmark::State& state)
{
    application();
    LedgerViewModel& model = bench::benchModel();
    Page page(model);
    ui::TrendPlotView& plot = *page.view->trend()->plot();
    PaintCounter counter;
    plot.installEventFilter(&counter);
    const QRectF area = plot.plotRect();
    const std::uint64_t computed = model.memoComputations();
    int month = 0;
    for (auto _ : state) {
        month = (month + 1) % 12;
        const QPointF at(area.left() + area.width() * (month + 0.5) / 12, area.center().y());
        QMouseEvent move(QEvent::MouseMove, at, plot.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&plot, &move);
        // The window paints what the move left to update, as its next frame.
        QCoreApplication::processEvents();
    }
    plot.removeEventFilter(&counter);
    if (model.memoComputations() != computed)
        state.SkipWithError("a hover move computed a figure again");
    else if (counter.paints < static_cast<int>(state.iterations()))
        state.SkipWithError("the hover moves were not painted");
}

void BM_ChartsResize(benchmark::State& state)
{
    application();
    LedgerViewModel& model = bench::benchModel();
    Page page(model, 700);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        page.view->resize(wide ? 1200 : 700, 900);
        page.paint();
    }
}

BENCHMARK(BM_ChartsPageFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartsMonthSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartsHoverMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartsResize)->Unit(benchmark::kMillisecond);

} // namespace
