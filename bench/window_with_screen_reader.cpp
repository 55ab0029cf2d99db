// The main window on a generated book (100,000 movements unless --movements says otherwise), measured
// the way the real window runs with a screen reader: the window shown on an X display, each step driven
// by an input event and timed until the event loop has nothing left (the repaints of the whole window
// and their trip to the X server included), with the desktop's accessibility bridge on and a client on
// the bus listening to the events a screen reader listens to. bench/screen_reader_session.py gives it
// that display and bus (scripts/bench runs it so); without them every figure is an error.
//
// Search: "echo" is a key in the search field until the field is painted; "settled" goes on until the
// results are answered and painted. The import sheet: the longest single turn of the loop while a
// 100,000-record statement is read and its sheet opened ("readingMs"), and while the sheet is closed
// ("closingMs"); and from "Importa" pressed on those rows until the summary's "OK" has closed the
// sheet, the book merged, its month shown and its save started ("committingMs").
#include "app/model/ledger_view_model.h"
#include "app/ui/import/import_view.h"
#include "app/ui/search/search_content.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_view.h"
#include "app/ui/shell/main_window.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_shell.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using namespace orvanta;

// The platform the session gives (xcb), not the offscreen one: the accessibility bridge comes with it.
QApplication& application()
{
    static QApplication& made = []() -> QApplication& {
        QApplication& app = bench::desktopApplication("bench_window_with_screen_reader");
        // The bridge turns on once it has spoken with the bus.
        QElapsedTimer waited;
        waited.start();
        while (!QAccessible::isActive() && waited.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return app;
    }();
    return made;
}

// Figures without a screen reader would pass for ones with it: every benchmark refuses them.
bool screenReaderOn(benchmark::State& state)
{
    if (QAccessible::isActive())
        return true;
    state.SkipWithError("accessibility is not active: run it under bench/screen_reader_session.py");
    return false;
}

struct Fixture {
    bench::ShellBooks books;
    std::unique_ptr<ui::Shell> shell;

    Fixture()
        : shell(books.makeShell())
    {
        window().show();
        window().activateWindow();
        runLoop();
    }
    QWidget& window() const { return shell->window(); }
    LedgerViewModel& model() const { return books.model(); }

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
    application();
    return bench::lastingFixture<Fixture>();
}

QToolButton* toolButton(const char* name)
{
    return fixture().window().findChild<QToolButton*>(QLatin1String(name));
}

void BM_MonthSwitch(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!screenReaderOn(state))
        return;
    f.show(SidebarItem::Page::transactions);
    // Into a month the generated book fills.
    for (int i = 0; i < 3; ++i)
        toolButton("previousMonth")->click();
    f.runLoop();
    bool back = false;
    for (auto _ : state) {
        back = !back;
        toolButton(back ? "previousMonth" : "nextMonth")->click();
        f.runLoop();
    }
}

void BM_PageSwitch(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!screenReaderOn(state))
        return;
    bool charts = false;
    for (auto _ : state) {
        charts = !charts;
        f.show(charts ? SidebarItem::Page::charts : SidebarItem::Page::transactions);
    }
}

// "Cerca" from the movements page, every movement found, through the repaint.
void BM_OpenSearchPage(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!screenReaderOn(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        f.show(SidebarItem::Page::transactions);
        state.ResumeTiming();
        f.show(SidebarItem::Page::search);
        // Rows the worker still searches for are part of the opening.
        const ui::SearchContent* page = f.window().findChild<ui::SearchView*>()->content();
        f.runLoop([&] { return !page->isSearching(); });
    }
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
    if (!screenReaderOn(state))
        return;
    ui::SearchContent& page = searchPage();
    QLineEdit* field = page.filters()->searchField();
    field->setFocus();
    f.runLoop([&] { return !page.isSearching(); });
    const QString word = QStringLiteral("spesa");
    int at = 0;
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
    if (!screenReaderOn(state))
        return;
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

double elapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// "Importa" pressed on a preview of the statement's rows, merged into the book in the background, then
// the summary's "OK": the longest single turn of the loop from the press until the sheet is gone. The
// book and its month are put back between runs, out of the figure.
void BM_ImportCommitLongestTurn(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!screenReaderOn(state))
        return;
    f.show(SidebarItem::Page::transactions);
    LedgerViewModel& model = f.model();
    const Ledger original = model.ledger();
    const Instant month = model.selectedMonth();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "orvanta-bench-window-commit.csv";
    std::ofstream(file, std::ios::binary) << statementText(static_cast<std::size_t>(state.range(0)));
    const auto sheet = [&] { return f.window().findChild<ui::ImportView*>(); };
    double committing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.beginImport(file);
        f.runLoop([&] { return !model.isReadingStatement() && sheet() && !sheet()->isConverting(); });
        auto* import = sheet()->findChild<QPushButton*>(QStringLiteral("import"));
        state.ResumeTiming();
        QElapsedTimer press;
        press.start();
        import->click();
        committing = std::max(committing, elapsedMs(press));
        committing = std::max(committing,
            f.runLoop([&] { return sheet()->findChild<QMessageBox*>(QStringLiteral("importSummary")) != nullptr; }));
        auto* summary = sheet()->findChild<QMessageBox*>(QStringLiteral("importSummary"));
        press.start();
        summary->button(QMessageBox::Ok)->click();
        committing = std::max(committing, elapsedMs(press));
        committing = std::max(committing, f.runLoop([&] { return !sheet(); }));
        state.PauseTiming();
        model.disk().waitUntilIdle();
        model.setLedger(original);
        model.setSelectedMonth(month);
        f.runLoop();
        state.ResumeTiming();
    }
    state.counters["committingMs"] = committing;
    std::filesystem::remove(file);
}

BENCHMARK(BM_MonthSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSearchPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeyEcho)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeySettled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLongestTurn)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportCommitLongestTurn)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
