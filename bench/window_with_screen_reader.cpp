// The main window on a generated book (100,000 movements unless --movements says otherwise), measured
// the way the real window runs with a screen reader: the window shown, each step driven by an input
// event and timed until the event loop has nothing left (the repaints of the whole window included),
// with accessibility on and an update handler that does for every event what the desktop's
// accessibility bridge does (the event's object made an accessible with its id, its role, state and
// name read). Counter "events": accessibility events of one step.
//
// Search: "echo" is a key in the search field until the field is painted; "settled" goes on until the
// results are answered and painted. The import sheet: the longest single turn of the loop while a
// 100,000-record statement is read and its sheet opened ("readingMs"), and while the sheet is closed
// ("closingMs").
#include "app/model/application_session.h"
#include "app/model/ledger_view_model.h"
#include "app/model/profiles_controller.h"
#include "app/ui/import/import_view.h"
#include "app/ui/search/search_content.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_view.h"
#include "app/ui/shell/file_panels.h"
#include "app/ui/shell/main_window.h"
#include "app/ui/shell/shell.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_book.h"
#include "bench/main/bench_profiles.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using namespace orvanta;

class NoPanels : public ui::FilePanels {
public:
    void chooseStatement(QWidget*, Answer answer) override { answer(std::nullopt); }
    void chooseExportFile(QWidget*, const QString&, Answer answer) override { answer(std::nullopt); }
};

long long heardEvents = 0;

// What the bridge does with an event before it sends it on: the accessible of its object (or of the
// item a view names), registered under an id, and what a listening screen reader reads of it.
void bridge(QAccessibleEvent* event)
{
    ++heardEvents;
    QAccessibleInterface* source = event->accessibleInterface();
    if (!source || !source->isValid())
        return;
    benchmark::DoNotOptimize(QAccessible::uniqueId(source));
    benchmark::DoNotOptimize(source->role());
    benchmark::DoNotOptimize(source->state());
    switch (event->type()) {
    case QAccessible::ObjectCreated:
        if (QAccessibleInterface* parent = source->parent())
            benchmark::DoNotOptimize(parent->childCount());
        break;
    case QAccessible::Focus:
    case QAccessible::NameChanged:
    case QAccessible::ValueChanged:
    case QAccessible::StateChanged:
        benchmark::DoNotOptimize(source->text(QAccessible::Name));
        break;
    default:
        break;
    }
}

QApplication& application()
{
    static QApplication& made = [&]() -> QApplication& {
        QApplication& app = bench::offscreenApplication("bench_window_with_screen_reader");
        QAccessible::installUpdateHandler(bridge);
        QAccessible::setActive(true);
        return app;
    }();
    return made;
}

struct Fixture {
    QTemporaryDir folder;
    NoPanels panels;
    std::unique_ptr<bench::LiveProfiles> live;
    std::unique_ptr<ApplicationSession> session;
    std::unique_ptr<ui::Shell> shell;

    Fixture()
    {
        application();
        ManagedProfile none;
        none.id = Uuid::random();
        none.kind = ManagedProfile::Kind::household;
        none.lastName = "Rossi";
        none.createdAt = engineBookNow();
        bench::saveProfileBooks(folder.path().toStdString(), bench::generatedBookData(), {none}, none);
        live = std::make_unique<bench::LiveProfiles>(folder);
        session = std::make_unique<ApplicationSession>(*live->profiles);
        session->setQuitAction([] {});
        live->profiles->waitForPendingWrites();
        shell = std::make_unique<ui::Shell>(*live->profiles, *session, panels);
        window().show();
        window().activateWindow();
        runLoop();
    }
    QWidget& window() const { return shell->window(); }
    LedgerViewModel& model() const { return live->profiles->model(); }

    // Runs the loop until a turn finds nothing to do; the longest turn in ms.
    static double runLoop(const std::function<bool()>& until = [] { return true; })
    {
        double longest = 0;
        QElapsedTimer turn;
        for (int idle = 0; idle < 3 || !until();) {
            turn.start();
            const bool worked = QCoreApplication::instance()->eventDispatcher()->processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            longest = std::max(longest, static_cast<double>(turn.nsecsElapsed()) / 1e6);
            idle = worked ? 0 : idle + 1;
        }
        return longest;
    }

    void show(SidebarItem::Page page)
    {
        model().setSidebarSelection(SidebarItem(page));
        runLoop();
    }
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

QAction* action(const char* name)
{
    return fixture().window().findChild<QAction*>(QLatin1String(name));
}

void countEvents(benchmark::State& state, long long before)
{
    state.counters["events"] = static_cast<double>(heardEvents - before)
        / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_MonthSwitch(benchmark::State& state)
{
    Fixture& f = fixture();
    f.show(SidebarItem::Page::transactions);
    // Into a month the generated book fills.
    for (int i = 0; i < 3; ++i)
        action("previousMonth")->trigger();
    f.runLoop();
    const long long before = heardEvents;
    bool back = false;
    for (auto _ : state) {
        back = !back;
        action(back ? "previousMonth" : "nextMonth")->trigger();
        f.runLoop();
    }
    countEvents(state, before);
}

void BM_PageSwitch(benchmark::State& state)
{
    Fixture& f = fixture();
    const long long before = heardEvents;
    bool charts = false;
    for (auto _ : state) {
        charts = !charts;
        f.show(charts ? SidebarItem::Page::charts : SidebarItem::Page::transactions);
    }
    countEvents(state, before);
}

// "Cerca" from the movements page, every movement found, through the repaint.
void BM_OpenSearchPage(benchmark::State& state)
{
    Fixture& f = fixture();
    const long long before = heardEvents;
    for (auto _ : state) {
        state.PauseTiming();
        f.show(SidebarItem::Page::transactions);
        state.ResumeTiming();
        f.show(SidebarItem::Page::search);
    }
    countEvents(state, before);
}

ui::SearchContent& searchPage()
{
    Fixture& f = fixture();
    f.show(SidebarItem::Page::search);
    auto* page = f.window().findChild<ui::SearchView*>();
    return *page->content();
}

// Letters of a word typed one by one, then taken back with Backspace: each key through the paint of the
// field ("echo"), or until the results are answered and painted.
void typing(benchmark::State& state, bool settled)
{
    Fixture& f = fixture();
    ui::SearchContent& page = searchPage();
    QLineEdit* field = page.filters()->searchField();
    field->setFocus();
    f.runLoop([&] { return !page.isSearching(); });
    const QString word = QStringLiteral("spesa");
    int at = 0;
    const long long before = heardEvents;
    for (auto _ : state) {
        const bool typingOn = at < word.size();
        QKeyEvent press(QEvent::KeyPress, typingOn ? 0 : Qt::Key_Backspace, Qt::NoModifier,
            typingOn ? QString(word[at]) : QString());
        QApplication::sendEvent(field, &press);
        at = (at + 1) % (2 * word.size());
        if (settled) {
            f.runLoop([&] { return !page.isSearching(); });
        } else {
            // One turn paints the field; the rest of the search is left out of the figure.
            QCoreApplication::processEvents();
            state.PauseTiming();
            f.runLoop([&] { return !page.isSearching(); });
            state.ResumeTiming();
        }
    }
    countEvents(state, before);
    field->clear();
    f.runLoop([&] { return !page.isSearching(); });
}

void BM_SearchKeyEcho(benchmark::State& state)
{
    typing(state, false);
}

void BM_SearchKeySettled(benchmark::State& state)
{
    typing(state, true);
}

std::string statementText(std::size_t count)
{
    std::string text = "Data operazione;Importo;Descrizione\n";
    for (std::size_t i = 0; i < count; ++i) {
        char line[96];
        const int length = std::snprintf(line, sizeof line, "%02zu/%02zu/2025;-%zu,%02zu;Pagamento POS %zu\n",
            1 + i % 28, 1 + (i / 28) % 12, 1 + i % 300, i % 100, i);
        text.append(line, static_cast<std::size_t>(length));
    }
    return text;
}

// A statement read and its sheet opened with the preview converted, then the sheet cancelled: the
// longest single turn of the loop in each part.
void BM_ImportLongestTurn(benchmark::State& state)
{
    Fixture& f = fixture();
    f.show(SidebarItem::Page::transactions);
    LedgerViewModel& model = f.model();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "orvanta-bench-window-estratto.csv";
    std::ofstream(file, std::ios::binary) << statementText(static_cast<std::size_t>(state.range(0)));
    double reading = 0;
    double closing = 0;
    for (auto _ : state) {
        model.beginImport(file);
        reading = std::max(reading, f.runLoop([&] {
            auto* sheet = f.window().findChild<ui::ImportView*>();
            return !model.isReadingStatement() && sheet && !sheet->isConverting();
        }));
        auto* cancel = f.window().findChild<ui::ImportView*>()->findChild<QPushButton*>(QStringLiteral("cancel"));
        QElapsedTimer click;
        click.start();
        cancel->click();
        closing = std::max(closing, static_cast<double>(click.nsecsElapsed()) / 1e6);
        closing = std::max(closing, f.runLoop([&] { return !f.window().findChild<ui::ImportView*>(); }));
    }
    state.counters["readingMs"] = reading;
    state.counters["closingMs"] = closing;
    std::filesystem::remove(file);
}

BENCHMARK(BM_MonthSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSearchPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeyEcho)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeySettled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLongestTurn)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
