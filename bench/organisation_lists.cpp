// The accounts, recurring movements and categorisation rules pages on a generated book (100,000
// movements unless --movements says otherwise) with 20 accounts, 1,000 recurring movements and 1,000
// rules, offscreen: each page built and painted the first time, a frame of the rule list scrolled, a
// rule moved and an account saved, each through the repaint.
#include "app/model/ledger_view_model.h"
#include "app/model/settings_store.h"
#include "app/ui/organisation/account_editor.h"
#include "app/ui/organisation/accounts_view.h"
#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/recurring_view.h"
#include "app/ui/organisation/rules_view.h"
#include "app/ui/theme/theme_manager.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_book.h"
#include "bench/support/engine_book.h"
#include "core/ledger_store.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace orvanta;

constexpr QSize pageSize(900, 1000);

QApplication& application()
{
    return bench::offscreenApplication("bench_organisation_lists");
}

// The generated book grown to 20 accounts, with 1,000 recurring movements that fall due only after the
// book's now (opening it posts nothing) and 1,000 rules, in a model of its own folder.
struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<ui::ThemeManager> theme;
    std::unique_ptr<LedgerViewModel> model;

    Fixture()
    {
        application();
        const std::filesystem::path root = folder.path().toStdString();
        LedgerData book = bench::generatedBookData();
        const Calendar& calendar = engineBookCalendar();
        for (int i = 0; book.accounts.size() < 20; ++i)
            book.accounts.push_back({"conto-bench-" + std::to_string(i), "Conto " + std::to_string(i),
                Account::symbols()[static_cast<std::size_t>(i) % Account::symbols().size()], Decimal(100 * i),
                std::nullopt});
        const std::vector<TransactionCategory> expenses = Ledger(book).categories(TransactionKind::expense);
        for (int i = 0; i < 1000; ++i) {
            RecurringRule rule;
            rule.id = Uuid::random();
            rule.amount = Decimal(10 + i % 90);
            rule.categoryID = expenses[static_cast<std::size_t>(i) % expenses.size()].id;
            rule.accountID = book.accounts[static_cast<std::size_t>(i) % book.accounts.size()].id;
            rule.note = "Ricorrenza " + std::to_string(i);
            rule.frequency = RecurringRule::allFrequencies[static_cast<std::size_t>(i) % 3];
            rule.startDate = calendar.addingDays(engineBookNow(), 1 + i % 300);
            book.recurringRules.push_back(rule);
            book.categoryRules.push_back({Uuid::random(), "negozio " + std::to_string(i), rule.categoryID});
        }
        LedgerStore ledgerStore(root / "movimenti.json", fileio::Durability::unsynced);
        ledgerStore.save(book);
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        store = std::make_unique<SettingsStore>(*settings);
        theme = std::make_unique<ui::ThemeManager>(*store, ui::ThemeManager::SystemAppearanceSource::manual);
        model = std::make_unique<LedgerViewModel>(ledgerStore, AttachmentStore(root / "Allegati"), std::nullopt, *store,
            calendar, [] { return engineBookNow(); });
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

template <typename Page> void firstPaint(benchmark::State& state)
{
    LedgerViewModel& model = *fixture().model;
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A new revision, as when the page is opened after a change: nothing memoised helps it.
        state.PauseTiming();
        model.applyChange([](Ledger&) {});
        model.disk().waitUntilIdle();
        state.ResumeTiming();
        auto page = std::make_unique<Page>(model);
        page->resize(pageSize);
        page->show();
        paint(*page, frame);
        state.PauseTiming();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_AccountsPageFirstPaint(benchmark::State& state)
{
    firstPaint<ui::AccountsView>(state);
}

void BM_RecurringPageFirstPaint(benchmark::State& state)
{
    firstPaint<ui::RecurringView>(state);
}

void BM_RulesPageFirstPaint(benchmark::State& state)
{
    firstPaint<ui::RulesView>(state);
}

void BM_RulesScrollFrame(benchmark::State& state)
{
    LedgerViewModel& model = *fixture().model;
    ui::RulesView page(model);
    page.resize(pageSize);
    page.show();
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    paint(page, frame);
    QScrollBar* bar = page.list()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // A wheel's worth of pixels each frame, back to the top at the end.
        step = bar->value() >= bar->maximum() ? -bar->value() : 120;
        bar->setValue(bar->value() + step);
        paint(page, frame);
    }
}

void BM_RuleMove(benchmark::State& state)
{
    LedgerViewModel& model = *fixture().model;
    ui::RulesView page(model);
    page.resize(pageSize);
    page.show();
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    paint(page, frame);
    bool down = true;
    for (auto _ : state) {
        // The second rule goes down and back up again.
        page.list()->trigger(down ? 1 : 2, down ? ui::RowAction::moveDown : ui::RowAction::moveUp);
        down = !down;
        paint(page, frame);
    }
    model.disk().waitUntilIdle();
}

void BM_AccountSave(benchmark::State& state)
{
    LedgerViewModel& model = *fixture().model;
    ui::AccountsView page(model);
    page.resize(pageSize);
    page.show();
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    paint(page, frame);
    // One editor saved again and again, with the opening balance changed each time.
    ui::AccountEditor editor(model, ui::AccountDraft::of(model.ledger().accounts[1]));
    bool high = false;
    for (auto _ : state) {
        high = !high;
        editor.openingField()->setText(high ? QStringLiteral("1250,50") : QStringLiteral("-300"));
        editor.save();
        paint(page, frame);
    }
    model.disk().waitUntilIdle();
}

BENCHMARK(BM_AccountsPageFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecurringPageFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulesPageFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulesScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuleMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccountSave)->Unit(benchmark::kMillisecond);

} // namespace
