// The shared-expenses page on a generated book (100,000 movements unless --movements says otherwise)
// with 20 people, two of whom owe shares of 5,000 movements each, offscreen: the page built and painted
// the first time, the selection moved between those two people through the repaint, and an entry
// recorded in the detail through the repaint of the list and the history.
#include "app/model/ledger_view_model.h"
#include "app/model/settings_store.h"
#include "app/ui/people/person_detail.h"
#include "app/ui/people/shared_history_model.h"
#include "app/ui/people/shared_view.h"
#include "app/ui/theme/theme_manager.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_book.h"
#include "bench/support/engine_book.h"
#include "core/amount_parser.h"
#include "core/ledger_store.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace orvanta;

constexpr QSize pageSize(1100, 800);
constexpr std::size_t sharesEach = 5'000;

QApplication& application()
{
    return bench::offscreenApplication("bench_people_screens");
}

// The generated book with 20 people: the first two owe a share of 5,000 expenses each (fewer on a
// smaller book), the others of a few; each person has two entries.
struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<ui::ThemeManager> theme;
    std::unique_ptr<LedgerViewModel> model;
    std::vector<Person> people;

    Fixture()
    {
        application();
        const std::filesystem::path root = folder.path().toStdString();
        LedgerData book = bench::generatedBookData();
        for (int i = 0; i < 20; ++i)
            people.push_back({Uuid::random(), "Persona " + std::to_string(i + 1)});
        book.people = people;
        std::size_t given[2] = {0, 0};
        std::size_t expenses = 0;
        for (std::size_t i = 0; i < book.transactions.size(); ++i) {
            book.transactions.modify(i, [&](Transaction& t) {
                if (t.kind != TransactionKind::expense || t.transferToAccountID)
                    return;
                const std::size_t turn = expenses++;
                const std::size_t first = turn % 2;
                if (given[first] < sharesEach) {
                    const PersonShare share {people[first].id, roundedToCents(t.amount / Decimal(3))};
                    t.editExtras([&](TransactionExtras& e) { e.shares.push_back(share); });
                    ++given[first];
                } else if (turn % 997 == 0) {
                    const PersonShare share {people[2 + turn % 18].id, roundedToCents(t.amount / Decimal(3))};
                    t.editExtras([&](TransactionExtras& e) { e.shares.push_back(share); });
                }
            });
        }
        for (const Person& person : people)
            for (int k = 0; k < 2; ++k)
                book.sharedEntries.push_back({Uuid::random(), person.id,
                    k == 0 ? SharedEntry::Kind::paymentReceived : SharedEntry::Kind::theyPaidForMe, Decimal(10 + k),
                    engineBookNow(), ""});
        LedgerStore ledgerStore(root / "movimenti.json", fileio::Durability::unsynced);
        ledgerStore.save(book);
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        store = std::make_unique<SettingsStore>(*settings);
        theme = std::make_unique<ui::ThemeManager>(*store, ui::ThemeManager::SystemAppearanceSource::manual);
        model = std::make_unique<LedgerViewModel>(ledgerStore, AttachmentStore(root / "Allegati"), std::nullopt, *store,
            engineBookCalendar(), [] { return engineBookNow(); });
        model->disk().waitUntilIdle();
    }
};

Fixture& fixture()
{
    return bench::lastingFixture<Fixture>();
}

void paint(QWidget& page, QImage& frame)
{
    QCoreApplication::processEvents();
    page.render(&frame);
}

void BM_SharedPageFirstPaint(benchmark::State& state)
{
    LedgerViewModel& model = *fixture().model;
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        model.applyChange([](Ledger&) {});
        model.disk().waitUntilIdle();
        state.ResumeTiming();
        auto page = std::make_unique<ui::SharedView>(model);
        page->resize(pageSize);
        page->show();
        paint(*page, frame);
        state.PauseTiming();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// Between the two people with 5,000 shares each: the detail shows the other one's history.
void BM_SelectPersonWithFiveThousandShares(benchmark::State& state)
{
    Fixture& f = fixture();
    ui::SharedView page(*f.model);
    page.resize(pageSize);
    page.show();
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    page.select(f.people[1].id);
    paint(page, frame);
    bool first = false;
    for (auto _ : state) {
        first = !first;
        page.select(f.people[first ? 0 : 1].id);
        paint(page, frame);
    }
    state.counters["historyRows"] = static_cast<double>(page.detail()->history().rowCount());
}

// "Registra" with an amount: the entry added on a copy of the book and saved, then the list's balances
// and the history read again and painted.
void BM_RecordEntryToRepaint(benchmark::State& state)
{
    Fixture& f = fixture();
    ui::SharedView page(*f.model);
    page.resize(pageSize);
    page.show();
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    page.select(f.people[0].id);
    paint(page, frame);
    ui::PersonDetail* detail = page.detail();
    for (auto _ : state) {
        detail->amountField()->setText(QStringLiteral("1,50"));
        detail->record();
        paint(page, frame);
    }
    f.model->disk().waitUntilIdle();
}

BENCHMARK(BM_SharedPageFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectPersonWithFiveThousandShares)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordEntryToRepaint)->Unit(benchmark::kMillisecond);

} // namespace
