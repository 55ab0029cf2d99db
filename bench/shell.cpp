// The main window on a generated book (100,000 movements unless --movements says otherwise), offscreen:
// making the window and painting it the first time, switching the page or the month and painting
// again, painting after one change of the book (the alerts badge recounted), switching to another
// profile's book of the same size and back. Counter "windowMB": the heap the window holds once painted.
#include "app/ui/shell/shell.h"

#include "app/model/application_session.h"
#include "app/model/profiles_controller.h"
#include "app/ui/shell/file_panels.h"
#include "app/ui/shell/main_window.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_book.h"
#include "bench/main/bench_profiles.h"
#include "bench/support/engine_book.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace {

using namespace orvanta;

class NoPanels : public ui::FilePanels {
public:
    void chooseStatement(QWidget*, Answer answer) override { answer(std::nullopt); }
    void chooseExportFile(QWidget*, const QString&, Answer answer) override { answer(std::nullopt); }
};

QApplication& application()
{
    return bench::offscreenApplication("bench_shell");
}

// The own book and one managed profile's book, both the generated book, and the controller over them.
struct Fixture {
    QTemporaryDir folder;
    NoPanels panels;
    ManagedProfile other;
    std::unique_ptr<bench::LiveProfiles> live;
    std::unique_ptr<ApplicationSession> session;

    Fixture()
    {
        application();
        other.id = Uuid::random();
        other.kind = ManagedProfile::Kind::household;
        other.lastName = "Rossi";
        other.createdAt = engineBookNow();
        bench::saveProfileBooks(folder.path().toStdString(), bench::generatedBookData(), {other}, other);
        live = std::make_unique<bench::LiveProfiles>(folder);
        session = std::make_unique<ApplicationSession>(*live->profiles);
        session->setQuitAction([] {});
        live->profiles->waitForPendingWrites();
    }
};

Fixture& fixture()
{
    static Fixture made;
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
        Fixture& f = fixture();
        shell = std::make_unique<ui::Shell>(*f.live->profiles, *f.session, f.panels);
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
    LedgerViewModel& model = fixture().live->profiles->model();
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
    LedgerViewModel& model = fixture().live->profiles->model();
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
    LedgerViewModel& model = fixture().live->profiles->model();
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
    Fixture& f = fixture();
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
