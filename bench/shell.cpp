// The main window on a generated book (100,000 movements unless --movements says otherwise), offscreen:
// making the window and painting it the first time, switching the page or the month and painting
// again, painting after one change of the book (the alerts badge recounted), switching to another
// profile's book of the same size and back. Counter "windowMB": the heap the window holds once painted.
#include "app/ui/shell/shell.h"

#include "app/ui/shell/main_window.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_shell.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

using namespace orvanta;

bench::ShellBooks& fixture()
{
    bench::offscreenApplication("bench_shell");
    static bench::ShellBooks made;
    return made;
}

// Paints the whole window into an image, as the first or the next frame would.
void paint(QWidget& window, QImage& frame)
{
    QCoreApplication::processEvents();
    window.render(&frame);
}

struct Window {
    std::unique_ptr<ui::Shell> shell;
    QImage frame {ui::MainWindow::defaultSize, QImage::Format_ARGB32_Premultiplied};

    Window()
    {
        shell = fixture().makeShell();
        shell->window().show();
        paint(shell->window(), frame);
    }
};

void BM_WindowAndFirstPaint(benchmark::State& state)
{
    fixture();
    double heap = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto window = std::make_unique<Window>();
        heap = static_cast<double>(mallinfo2().uordblks - before) / 1e6;
        state.PauseTiming();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["windowMB"] = heap;
}

void BM_PageSwitch(benchmark::State& state)
{
    Window window;
    LedgerViewModel& model = fixture().model();
    bool charts = false;
    for (auto _ : state) {
        charts = !charts;
        model.setSidebarSelection(SidebarItem(charts ? SidebarItem::Page::charts : SidebarItem::Page::transactions));
        paint(window.shell->window(), window.frame);
    }
}

void BM_MonthSwitch(benchmark::State& state)
{
    Window window;
    LedgerViewModel& model = fixture().model();
    int step = 1;
    for (auto _ : state) {
        step = -step;
        model.stepMonth(step);
        paint(window.shell->window(), window.frame);
    }
}

void BM_RepaintAfterOneChange(benchmark::State& state)
{
    Window window;
    LedgerViewModel& model = fixture().model();
    for (auto _ : state) {
        model.applyChange([](Ledger& book) {
            Transaction movement;
            movement.id = Uuid::random();
            movement.amount = Decimal(12);
            movement.date = engineBookNow();
            movement.categoryID = "spesa";
            book.addTransaction(movement);
        });
        // The badge's recount runs on this turn of the loop.
        paint(window.shell->window(), window.frame);
    }
    fixture().live->profiles->waitForPendingWrites();
}

void BM_ProfileSwitch(benchmark::State& state)
{
    Window window;
    bench::ShellBooks& f = fixture();
    bool toOther = false;
    for (auto _ : state) {
        toOther = !toOther;
        f.live->profiles->switchToProfile(toOther ? std::optional<Uuid>(f.other.id) : std::nullopt);
        paint(window.shell->window(), window.frame);
    }
    f.live->profiles->switchToProfile(std::nullopt);
}

BENCHMARK(BM_WindowAndFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAfterOneChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileSwitch)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
