// The what-if page on a generated book (100,000 movements unless --movements says otherwise), offscreen:
// a click on a row's percent stepper through the new result and the repainted page. Each click moves the
// percentage to a value the memo does not hold, so every iteration computes the scenario again. It fails
// if a click leaves the list of changes as it was.
#include "app/ui/scenarios/adjustment_row.h"
#include "app/ui/scenarios/percent_stepper.h"
#include "app/ui/scenarios/scenarios_view.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_model.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace orvanta;

QApplication& application()
{
    return bench::offscreenApplication("bench_scenarios_screen");
}

void BM_StepperClickRepaint(benchmark::State& state)
{
    application();
    LedgerViewModel& model = bench::benchModel();
    model.setScenarioAdjustments({{Uuid::random(), ScenarioAdjustment::Category {"spesa", -0.2}},
        {Uuid::random(), ScenarioAdjustment::Income {0.1}}});
    auto view = std::make_unique<ui::ScenariosView>(model);
    view->resize(1000, 900);
    view->show();
    QImage frame(QSize(1000, 900), QImage::Format_ARGB32_Premultiplied);
    QCoreApplication::sendPostedEvents();
    view->render(&frame);
    ui::PercentStepper* stepper = view->rows().at(0)->stepper();
    bool up = true;
    std::int64_t unchanged = 0;
    for (auto _ : state) {
        const std::vector<ScenarioAdjustment> before = model.scenarioAdjustments();
        QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(stepper, &press);
        up = !up;
        // The page's refresh runs at the next turn, then the window paints.
        QCoreApplication::sendPostedEvents();
        view->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        if (model.scenarioAdjustments() == before)
            ++unchanged;
    }
    if (unchanged > 0)
        state.SkipWithError("a click left the list of changes as it was");
    view.reset();
    model.setScenarioAdjustments({});
}

BENCHMARK(BM_StepperClickRepaint)->Unit(benchmark::kMillisecond);

} // namespace
