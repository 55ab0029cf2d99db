// The movement editor offscreen on a generated book (100,000 movements unless --movements says
// otherwise) with 200 custom categories, three people and one movement carrying 20 attachments:
// opening the editor on that movement and painting it the first time (thumbnails come later), one
// keystroke in the amount with three shares, and the thumbnail of a 40-megapixel JPEG (counter
// "peakMB": the resident memory it added at its highest).
#include "app/model/ledger_view_model.h"
#include "app/model/settings_store.h"
#include "app/model/thread_handoff.h"
#include "app/ui/editor/attachment_thumbnail.h"
#include "app/ui/editor/transaction_editor.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_book.h"
#include "bench/main/process_memory.h"
#include "bench/support/engine_book.h"
#include "core/ledger_store.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>

namespace {

using namespace orvanta;

// Times the movement editor against a book prepared on disk. Fixture writes the book, its
// attachment pictures and one large JPEG, then makes the model on that folder, and the benchmarks
// reach all of it through fixture(). The two editor benchmarks put a draft into the model, build a
// TransactionEditor from it and destroy the editor before they clear the draft. The thumbnail
// benchmark uses only the JPEG's path. Widgets need a QApplication, so the Fixture constructor
// asks for it before anything else.
QApplication& application()
{
    return bench::offscreenApplication("bench_movement_editor");
}

// Members are destroyed in reverse order: the model before the store it was made on, the store
// before its QSettings, the folder last. A new member has to keep to that order.
struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<LedgerViewModel> model;
    Uuid withAttachments = Uuid::random();
    std::filesystem::path jpeg;

    Fixture()
    {
        application();
        const std::filesystem::path root = folder.path().toStdString();
        LedgerData book = bench::generatedBookData();
        // Even numbers become expense categories and odd ones income, 100 of each.
        for (int i = 0; i < 200; ++i)
            book.customCategories.push_back({"custom-" + std::to_string(i), "Categoria numero " + std::to_string(i),
                "tag", i % 2 ? TransactionKind::income : TransactionKind::expense});
        for (const char* name : {"Anna", "Bruno", "Carla"})
            book.people.push_back({Uuid::random(), name});
        std::filesystem::create_directories(root / "Allegati");
        // A copy under its own id, so the first movement stays in the book as it was. Kind,
        // transfer and category are overwritten because the copied movement may be of another
        // kind.
        Transaction movement = *book.transactions.begin();
        movement.id = withAttachments;
        movement.kind = TransactionKind::expense;
        movement.transferToAccountID.reset();
        movement.categoryID = "spesa";
        for (int i = 0; i < 20; ++i) {
            QImage picture(800, 600, QImage::Format_RGB32);
            picture.fill(QColor(i * 10, 100, 200 - i * 5));
            const std::string stored = "foto" + std::to_string(i) + ".jpg";
            picture.save(QString::fromStdString((root / "Allegati" / stored).string()), "JPEG");
            movement.editExtras([&](TransactionExtras& e) {
                // The 50'000 is a fixed size written into the record, not measured from the file
                // just saved.
                e.attachments.push_back({Uuid::random(), stored, stored, 50'000, engineBookNow()});
            });
        }
        book.transactions.push_back(movement);
        // makeDefault is given the folder and not the book, so the book must be saved before the
        // model is made.
        LedgerStore(root / "movimenti.json", fileio::Durability::unsynced).save(book);
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        store = std::make_unique<SettingsStore>(*settings);
        model = LedgerViewModel::makeDefault(
            std::nullopt, root, *store, engineBookCalendar(), [] { return engineBookNow(); });
        jpeg = root / "grande.jpg";
        // 8000 x 5000 is 40 million pixels. Decoded whole at four bytes a pixel it takes 160 MB,
        // the figure to compare "peakMB" with.
        QImage big(8000, 5000, QImage::Format_RGB32);
        big.fill(QColor(30, 90, 140));
        big.save(QString::fromStdString(jpeg.string()), "JPEG", 80);
    }
};

Fixture& fixture()
{
    return bench::lastingFixture<Fixture>();
}

// A round runs from setting the draft to the end of the first render; the frame is allocated once,
// outside the loop.
void BM_EditorOpenAndFirstPaint(benchmark::State& state)
{
    Fixture& f = fixture();
    QImage frame(ui::TransactionEditor::sheetWidth, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        f.model->editTransaction(f.withAttachments);
        auto editor = std::make_unique<ui::TransactionEditor>(*f.model, *f.model->draft());
        editor->show();
        editor->render(&frame);
        state.PauseTiming();
        editor.reset();
        f.model->setDraft(std::nullopt);
        // Background work and the events it queued are finished off the clock, so nothing from
        // this round runs into the next one's time.
        orvanta::backgroundPool().waitForDone();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The shares are switched on before the loop. No events are processed inside it, so a round counts
// what setText does before it returns, without a repaint.
void BM_AmountKeystrokeWithThreeShares(benchmark::State& state)
{
    Fixture& f = fixture();
    f.model->newTransaction(TransactionEditorMode::expense);
    auto editor = std::make_unique<ui::TransactionEditor>(*f.model, *f.model->draft());
    editor->show();
    for (const Person& person : f.model->ledger().people)
        editor->toggleShare(person.id, true);
    auto* amount = editor->findChild<QLineEdit*>(QStringLiteral("amountField"));
    bool longer = false;
    for (auto _ : state) {
        // The text alternates between "123,4" and "123,45" because QLineEdit signals no change
        // when it is set to the text it already holds.
        amount->setText(longer ? QStringLiteral("123,45") : QStringLiteral("123,4"));
        longer = !longer;
    }
    editor.reset();
    f.model->setDraft(std::nullopt);
}

void BM_ThumbnailOfFortyMegapixels(benchmark::State& state)
{
    Fixture& f = fixture();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0); // freed pages of the last round must not hide this one's
        // The peak drops to the current resident size here, after the trim and before VmRSS is
        // read, so both figures start from the same level.
        bench::resetPeak();
        const double before = bench::statusMB("VmRSS");
        state.ResumeTiming();
        QImage image = ui::AttachmentThumbnail::makeThumbnail(f.jpeg, 64);
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        // With 200 MB resident before and a high mark of 260, the round counts 60. The largest
        // round is reported.
        peak = std::max(peak, bench::statusMB("VmHWM") - before);
        state.ResumeTiming();
    }
    state.counters["peakMB"] = peak;
}

BENCHMARK(BM_EditorOpenAndFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmountKeystrokeWithThreeShares)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailOfFortyMegapixels)->Unit(benchmark::kMillisecond);

} // namespace
