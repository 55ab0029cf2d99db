// The import sheet and the quick-add form on the generated book (100,000 movements unless --movements
// says otherwise), offscreen: opening the sheet on a 10,000-record statement and painting it the first
// time; an option changed until the new preview is painted; the longest step of the main thread while
// a 100,000-record statement is read, converted, cancelled and closed (counters in ms); merging 10,000 rows
// into the book; one quick-add submission with the repaint of the form and the movements page.
#include "app/model/ledger_view_model.h"
#include "app/ui/import/import_view.h"
#include "app/ui/movements/transactions_page.h"
#include "app/ui/quick_add/quick_add_view.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_model.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QStyleFactory>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using namespace orvanta;

QApplication& application()
{
    return bench::offscreenApplication("bench_import_screen");
}

LedgerViewModel& model()
{
    application();
    return bench::benchModel();
}

// A statement of `count` records after its header, as a bank writes one.
std::string statementText(std::size_t count)
{
    std::string text = "Data operazione;Importo;Descrizione;Categoria\n";
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t day = 1 + i % 28;
        const std::size_t month = 1 + (i / 28) % 12;
        // snprintf rather than a chain of string additions, which GCC 12 at -O3 flags with a false
        // -Wrestrict.
        char line[128];
        const int length
            = std::snprintf(line, sizeof line, "%02zu/%02zu/2025;-%zu,%zu;Pagamento POS %zu negozio;Spesa alimentare\n",
                day, month, 1 + i % 300, 10 + i % 90, i);
        text.append(line, static_cast<std::size_t>(length));
    }
    return text;
}

ImportSession session(std::size_t count)
{
    return ImportSession {
        Uuid::random(), "estratto.csv", std::make_shared<const CSVRecords>(CSV::readRecords(statementText(count)))};
}

// Runs what the event loop holds until `done`, answering the longest single turn in ms.
double pumpUntil(const std::function<bool()>& done)
{
    double longest = 0;
    QElapsedTimer step;
    while (!done()) {
        step.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, static_cast<double>(step.nsecsElapsed()) / 1e6);
    }
    return longest;
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer step;
    step.start();
    work();
    return static_cast<double>(step.nsecsElapsed()) / 1e6;
}

void paint(QWidget& widget, QImage& frame)
{
    QCoreApplication::processEvents();
    widget.render(&frame);
}

void BM_SheetOpenAndFirstPaint(benchmark::State& state)
{
    LedgerViewModel& book = model();
    book.setImportSession(session(static_cast<std::size_t>(state.range(0))));
    QImage frame(ui::ImportView::sheetWidth, ui::ImportView::sheetHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto sheet = std::make_unique<ui::ImportView>(book);
        sheet->show();
        paint(*sheet, frame);
        state.PauseTiming();
        sheet.reset();
        state.ResumeTiming();
    }
    book.setImportSession(std::nullopt);
}

void BM_OptionChangeToNewPreview(benchmark::State& state)
{
    LedgerViewModel& book = model();
    book.setImportSession(session(static_cast<std::size_t>(state.range(0))));
    QImage frame(ui::ImportView::sheetWidth, ui::ImportView::sheetHeight, QImage::Format_ARGB32_Premultiplied);
    ui::ImportView sheet(book);
    sheet.show();
    pumpUntil([&] { return !sheet.isConverting(); });
    auto* order = sheet.findChild<QComboBox*>(QStringLiteral("dateOrder"));
    int index = 0;
    for (auto _ : state) {
        index = index == 0 ? 2 : 0;
        order->setCurrentIndex(index);
        Q_EMIT order->activated(index);
        pumpUntil([&] { return !sheet.isConverting(); });
        paint(sheet, frame);
    }
    book.setImportSession(std::nullopt);
}

// Reading a statement file on the worker, opening the sheet, a conversion, two cancels (an option
// changed and the sheet closed while converting, a read dropped at once) and a close after the preview.
void BM_LongestMainThreadStep(benchmark::State& state)
{
    LedgerViewModel& book = model();
    const std::string file = (std::filesystem::temp_directory_path() / "orvanta-bench-estratto.csv").string();
    std::ofstream(file, std::ios::binary) << statementText(static_cast<std::size_t>(state.range(0)));
    double reading = 0;
    double converting = 0;
    double cancelling = 0;
    double closing = 0;
    for (auto _ : state) {
        reading = std::max(reading, timed([&] { book.beginImport(file); }));
        reading = std::max(reading, pumpUntil([&] { return !book.isReadingStatement(); }));
        std::unique_ptr<ui::ImportView> sheet;
        converting = std::max(converting, timed([&] {
            sheet = std::make_unique<ui::ImportView>(book);
            sheet->show();
        }));
        converting = std::max(converting, pumpUntil([&] { return !sheet->isConverting(); }));
        auto* order = sheet->findChild<QComboBox*>(QStringLiteral("dateOrder"));
        cancelling = std::max(cancelling, timed([&] {
            order->setCurrentIndex(1);
            Q_EMIT order->activated(1);
        }));
        cancelling = std::max(cancelling, timed([&] { sheet.reset(); }));
        // Closed as the window closes it once its preview is shown: the session goes, then the sheet.
        sheet = std::make_unique<ui::ImportView>(book);
        sheet->show();
        pumpUntil([&] { return !sheet->isConverting(); });
        closing = std::max(closing, timed([&] { book.setImportSession(std::nullopt); }));
        closing = std::max(closing, timed([&] { sheet.reset(); }));
        cancelling = std::max(cancelling, timed([&] {
            book.beginImport(file);
            book.cancelStatementRead();
        }));
    }
    state.counters["readingMs"] = reading;
    state.counters["convertingMs"] = converting;
    state.counters["cancellingMs"] = cancelling;
    state.counters["closingMs"] = closing;
    std::filesystem::remove(file);
}

void BM_MergeTenThousandRowsIntoTheBook(benchmark::State& state)
{
    LedgerViewModel& book = model();
    const Ledger original = book.ledger();
    const ImportSession statement = session(10'000);
    const std::vector<Transaction> rows = book.previewImport(
        CSVImporter::importRows(*statement.rows, CSVImporter::suggestOptions(*statement.rows, book.calendar()),
            original.allCategories(), book.calendar())
            .transactions(),
        "principale");
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.commitImport(rows, true));
        state.PauseTiming();
        book.setLedger(original);
        state.ResumeTiming();
    }
    book.disk().waitUntilIdle();
}

void BM_QuickAddSubmitAndRepaint(benchmark::State& state)
{
    LedgerViewModel& book = model();
    ui::TransactionsPage page(book);
    page.resize(1000, 800);
    page.show();
    ui::QuickAddView form(book, {});
    form.show();
    QImage pageFrame(1000, 800, QImage::Format_ARGB32_Premultiplied);
    QImage formFrame(ui::QuickAddView::width, 400, QImage::Format_ARGB32_Premultiplied);
    paint(page, pageFrame);
    auto* amount = form.findChild<QLineEdit*>(QStringLiteral("amount"));
    for (auto _ : state) {
        amount->setText(QStringLiteral("12,50"));
        form.submit();
        paint(form, formFrame);
        page.render(&pageFrame);
    }
    book.disk().waitUntilIdle();
}

BENCHMARK(BM_SheetOpenAndFirstPaint)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptionChangeToNewPreview)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestMainThreadStep)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeTenThousandRowsIntoTheBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickAddSubmitAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace
