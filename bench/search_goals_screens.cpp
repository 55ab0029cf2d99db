// The search page and the goals page offscreen. Search: a generated book (100,000 movements unless
// --movements says otherwise) with every movement found, the page opened and first painted, a keystroke,
// a period and a category changed through the repaint (the search included), a scroll step, and the
// page's own heap beyond the model's memo (the page opens in a window already shown, and paints into a
// canvas of the bench's, as it does in the main window). Goals: 50 goals of 500 contributions each, the page opened
// in the window and first painted, and a contribution made in the card's form through the window's repaint.
#include "app/model/ledger_view_model.h"
#include "app/ui/goals/contribution_form.h"
#include "app/ui/goals/goal_card.h"
#include "app/ui/goals/goals_view.h"
#include "app/ui/search/category_filter_button.h"
#include "app/ui/search/search_content.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_results_model.h"
#include "app/ui/search/search_results_view.h"
#include "app/ui/search/search_view.h"
#include "app/ui/widgets/segmented_control.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_model.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

using namespace orvanta;

constexpr QSize pageSize(1000, 900);

LedgerViewModel& model()
{
    bench::offscreenApplication("bench_search_goals_screens");
    LedgerViewModel& made = bench::benchModel();
    made.setSidebarSelection(SidebarItem(SidebarItem::Page::search));
    return made;
}

void paint(QWidget& page, QImage& frame)
{
    QCoreApplication::processEvents();
    page.render(&frame);
}

QWidget& window()
{
    return bench::hostWindow(pageSize);
}

struct SearchPage {
    std::unique_ptr<ui::SearchView> page;

    SearchPage(LedgerViewModel& model, QImage& frame)
        : page(std::make_unique<ui::SearchView>(model, &window()))
    {
        page->resize(pageSize);
        page->show();
        // A large book the memo holds no answer for is searched on the worker: open means with its rows.
        while (content().isSearching())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        paint(*page, frame);
    }
    ui::SearchContent& content() const { return *page->content(); }
};

QImage searchFrame()
{
    return QImage(pageSize, QImage::Format_ARGB32_Premultiplied);
}

void BM_SearchPageOpenAndFirstPaint(benchmark::State& state)
{
    LedgerViewModel& book = model();
    // The bench's own canvas, outside the page's heap.
    QImage frame = searchFrame();
    {
        // Warms the memo: the figure measured is the page's own work over the memoised list.
        const SearchPage warm(book, frame);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    double heap = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto page = std::make_unique<SearchPage>(book, frame);
        heap = static_cast<double>(mallinfo2().uordblks - before) / 1e6;
        rows = static_cast<std::size_t>(page->content().results()->rowCount());
        state.PauseTiming();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["pageMB"] = heap;
    state.counters["rows"] = static_cast<double>(rows);
}

// A change of the criteria through the repaint; each one is a filter the memo does not hold.
template <typename Change> void criteriaChange(benchmark::State& state, Change change)
{
    QImage frame = searchFrame();
    SearchPage page(model(), frame);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        change(page.content(), flip);
        paint(*page.page, frame);
    }
    state.counters["rows"] = static_cast<double>(page.content().results()->rowCount());
}

void BM_SearchKeystroke(benchmark::State& state)
{
    criteriaChange(state, [](ui::SearchContent& content, bool flip) {
        content.filters()->searchField()->setText(flip ? QStringLiteral("s") : QStringLiteral("sp"));
    });
}

void BM_SearchPeriodChange(benchmark::State& state)
{
    criteriaChange(state, [](ui::SearchContent& content, bool flip) {
        content.filters()->periodPicker()->setCurrentIndex(flip ? 3 : 0);
    });
}

void BM_SearchCategoryChange(benchmark::State& state)
{
    criteriaChange(state,
        [](ui::SearchContent& content, bool) { content.filters()->categoryButton()->action("spesa")->trigger(); });
}

void BM_SearchScrollStep(benchmark::State& state)
{
    QImage frame = searchFrame();
    SearchPage page(model(), frame);
    QScrollBar* bar = page.content().resultsView()->verticalScrollBar();
    int step = bar->pageStep();
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        paint(*page.page, frame);
    }
}

// 50 goals of 500 contributions each in a model without stores.
LedgerViewModel& goalsModel()
{
    static std::unique_ptr<LedgerViewModel> made = [] {
        LedgerViewModel& source = model();
        auto goals = std::make_unique<LedgerViewModel>(std::nullopt, std::nullopt, std::nullopt, source.defaults(),
            source.calendar(), [now = source.now()] { return now; });
        Ledger book;
        const Calendar& calendar = source.calendar();
        for (int g = 0; g < 50; ++g) {
            SavingsGoal goal;
            goal.id = Uuid::random();
            goal.name = "Obiettivo " + std::to_string(g);
            goal.symbol = "star";
            goal.target = Decimal(100'000);
            goal.createdAt = calendar.addingDays(source.now(), -1000);
            if (g % 2 == 0)
                goal.deadline = calendar.addingMonths(source.now(), g - 10);
            for (int c = 0; c < 500; ++c)
                goal.contributions.push_back({Uuid::random(), calendar.addingDays(goal.createdAt, c * 2),
                    Decimal(c % 7 == 6 ? -5 : 20), c % 3 == 0 ? "Versamento" : ""});
            book.savingsGoals.push_back(std::move(goal));
        }
        goals->setLedger(std::move(book));
        return goals;
    }();
    return *made;
}

// The goals page opens in the window and is painted as the window paints it: through the event loop, what
// changed and nothing more (a full render of the page besides would paint it twice).
void paintThroughWindow()
{
    // Layouts settled in the first pass may post the repaint of what they moved.
    for (int pass = 0; pass < 2; ++pass)
        QCoreApplication::processEvents();
}

void BM_GoalsPageOpenAndFirstPaint(benchmark::State& state)
{
    LedgerViewModel& book = goalsModel();
    for (auto _ : state) {
        auto page = std::make_unique<ui::GoalsView>(book, &window());
        page->resize(pageSize);
        page->show();
        paintThroughWindow();
        state.PauseTiming();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        paintThroughWindow();
        state.ResumeTiming();
    }
}

// A deposit and then a withdrawal of the same amount, each made in a fresh form with its history open.
void BM_GoalContribution(benchmark::State& state)
{
    LedgerViewModel& book = goalsModel();
    ui::GoalsView page(book, &window());
    page.resize(pageSize);
    page.show();
    ui::GoalCard* card = page.card(book.ledger().savingsGoals.front().id);
    card->setShowsHistory(true);
    paintThroughWindow();
    bool withdraw = false;
    for (auto _ : state) {
        card->openContributionForm();
        ui::ContributionForm* form = card->contributionForm();
        if (withdraw)
            form->kindControl()->setCurrentIndex(1);
        form->amountField()->setText(QStringLiteral("12,50"));
        form->submit();
        withdraw = !withdraw;
        paintThroughWindow();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_SearchPageOpenAndFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPeriodChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCategoryChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoalsPageOpenAndFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoalContribution)->Unit(benchmark::kMillisecond);

} // namespace
