// The movements page offscreen, on the generated book (100,000 movements unless --movements says
// otherwise): opening the page and painting it the first time, switching the month or the account
// filter and painting again. Then the same number of movements all in one month: the first paint, one
// scroll step of the list and its paint, and Ctrl+A, Delete, "Elimina" and the repaint. Counter
// "pageMB": the heap the painted page holds beyond the model's own (its memo warmed before).
#include "app/model/ledger_view_model.h"
#include "app/model/settings_store.h"
#include "app/ui/movements/transaction_list_model.h"
#include "app/ui/movements/transaction_table_view.h"
#include "app/ui/movements/transactions_page.h"
#include "app/ui/theme/theme_manager.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_book.h"
#include "bench/support/engine_book.h"
#include "core/ledger_store.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace {

using namespace orvanta;

const QSize pageSize(1000, 760);

QApplication& application()
{
    return bench::offscreenApplication("bench_movements_page");
}

// The generated book, or the same movements moved into the month of "now", saved in a folder of its
// own; models are made on it as often as a benchmark needs a fresh one.
struct Book {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<ui::ThemeManager> theme;
    LedgerData book;

    explicit Book(bool oneMonth)
        : book(bench::generatedBookData())
    {
        application();
        if (oneMonth) {
            const Calendar& calendar = engineBookCalendar();
            const Instant first = calendar.monthInterval(engineBookNow()).start;
            for (std::size_t i = 0; i < book.transactions.size(); ++i)
                book.transactions.modify(i, [&](Transaction& t) {
                    t.date = calendar.noonOfDay(calendar.addingDays(first, static_cast<int>(i % 28)));
                });
        }
        restore();
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        store = std::make_unique<SettingsStore>(*settings);
        theme = std::make_unique<ui::ThemeManager>(*store, ui::ThemeManager::SystemAppearanceSource::manual);
    }

    // Writes the book again, as a benchmark that deletes found it.
    void restore() const { ledgerStore().save(book); }

    LedgerStore ledgerStore() const
    {
        // Unsynced, so the disk's flush speed does not load the machine.
        return LedgerStore(
            std::filesystem::path(folder.path().toStdString()) / "movimenti.json", fileio::Durability::unsynced);
    }

    std::unique_ptr<LedgerViewModel> model() const
    {
        auto made = std::make_unique<LedgerViewModel>(ledgerStore(),
            AttachmentStore(std::filesystem::path(folder.path().toStdString()) / "Allegati"), std::nullopt, *store,
            engineBookCalendar(), [] { return engineBookNow(); });
        made->disk().waitUntilIdle();
        return made;
    }
};

Book& generatedBook()
{
    static Book book(false);
    return book;
}

Book& oneMonthBook()
{
    static Book book(true);
    return book;
}

// Paints the page into an image, as the next frame would, after the turn of the loop that refreshes it.
void paint(QWidget& widget, QImage& frame)
{
    QCoreApplication::processEvents();
    widget.render(&frame);
}

struct Page {
    std::unique_ptr<ui::TransactionsPage> page;
    QImage frame {pageSize, QImage::Format_ARGB32_Premultiplied};

    explicit Page(LedgerViewModel& model)
        : page(std::make_unique<ui::TransactionsPage>(model))
    {
        page->resize(pageSize);
        page->show();
        paint(*page, frame);
    }
};

double heapMB(std::size_t before)
{
    return static_cast<double>(mallinfo2().uordblks - before) / 1e6;
}

// Opens the page and paints it; the first page warms the model's memo, so the counter holds the page's
// own heap.
void openAndPaint(benchmark::State& state, LedgerViewModel& model)
{
    {
        const Page warm(model);
    }
    double heap = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto page = std::make_unique<Page>(model);
        heap = heapMB(before);
        state.PauseTiming();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["pageMB"] = heap;
    state.counters["rows"] = static_cast<double>(model.monthTransactions().size());
}

void BM_PageOpenAndFirstPaint(benchmark::State& state)
{
    const std::unique_ptr<LedgerViewModel> model = generatedBook().model();
    openAndPaint(state, *model);
}

void BM_MonthSwitch(benchmark::State& state)
{
    const std::unique_ptr<LedgerViewModel> model = generatedBook().model();
    Page page(*model);
    int step = 1;
    for (auto _ : state) {
        step = -step;
        model->stepMonth(step);
        paint(*page.page, page.frame);
    }
}

void BM_AccountFilterSwitch(benchmark::State& state)
{
    const std::unique_ptr<LedgerViewModel> model = generatedBook().model();
    Page page(*model);
    const std::string first = model->ledger().accounts.front().id;
    bool filtered = false;
    for (auto _ : state) {
        filtered = !filtered;
        model->setSelectedAccountID(filtered ? std::optional<std::string>(first) : std::nullopt);
        paint(*page.page, page.frame);
    }
}

void BM_OneMonthFirstPaint(benchmark::State& state)
{
    const std::unique_ptr<LedgerViewModel> model = oneMonthBook().model();
    openAndPaint(state, *model);
}

// One step of the mouse wheel (three rows), down the list and back up at its end; the list repaints.
void BM_OneMonthScrollStep(benchmark::State& state)
{
    const std::unique_ptr<LedgerViewModel> model = oneMonthBook().model();
    Page page(*model);
    ui::TransactionTableView& table = *page.page->table();
    QImage frame(table.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar& bar = *table.verticalScrollBar();
    int direction = 1;
    for (auto _ : state) {
        if (bar.value() >= bar.maximum())
            direction = -1;
        else if (bar.value() <= bar.minimum())
            direction = 1;
        bar.setValue(bar.value() + direction * 3 * bar.singleStep());
        paint(table, frame);
    }
    state.counters["rows"] = static_cast<double>(page.page->listModel().rowCount());
}

void sendKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&widget, &release);
}

// Ctrl+A and Delete in the focused list, "Elimina" in the confirmation, and the page painted again:
// the month is empty then. Every round starts from the whole book, written again.
void BM_OneMonthSelectAllDeleteConfirm(benchmark::State& state)
{
    std::size_t deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        oneMonthBook().restore();
        std::unique_ptr<LedgerViewModel> model = oneMonthBook().model();
        auto page = std::make_unique<Page>(*model);
        ui::TransactionTableView& table = *page->page->table();
        table.setFocus();
        deleted = model->monthTransactions().size();
        state.ResumeTiming();

        sendKey(table, Qt::Key_A, Qt::ControlModifier);
        sendKey(table, Qt::Key_Delete);
        QMessageBox* confirmation = page->page->deletionConfirmation();
        if (!confirmation) {
            state.SkipWithError("no confirmation");
            return;
        }
        confirmation->findChild<QPushButton*>(QStringLiteral("confirm"))->click();
        paint(*page->page, page->frame);

        state.PauseTiming();
        if (!model->monthTransactions().empty())
            state.SkipWithError("the month kept movements");
        model->disk().waitUntilIdle();
        page.reset();
        model.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["deleted"] = static_cast<double>(deleted);
}

BENCHMARK(BM_PageOpenAndFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccountFilterSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneMonthFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneMonthScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneMonthSelectAllDeleteConfirm)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
