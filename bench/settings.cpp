// The settings window on a generated book (100,000 movements unless --movements says otherwise), with
// 10 backups of the open book and 50 managed profiles, offscreen: opening the window on each tab and
// painting it, switching tabs and painting, how long "Esegui un backup ora" holds the main thread
// (the backup itself runs on the writer's queue, outside the timing), and "Apri" of another book of
// the same size in the "Gestioni" tab, painted.
#include "app/model/profiles_controller.h"
#include "app/ui/profiles/profile_row_view.h"
#include "app/ui/profiles/profiles_settings.h"
#include "app/ui/settings/settings_tab.h"
#include "app/ui/settings/settings_window.h"
#include "bench/main/bench_application.h"
#include "bench/main/bench_book.h"
#include "bench/main/bench_profiles.h"
#include "bench/support/engine_book.h"
#include "core/backup_store.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

using namespace orvanta;

QApplication& application()
{
    return bench::offscreenApplication("bench_settings");
}

constexpr int profileCount = 50;

// Members are destroyed in reverse order, so live goes before the temporary folder it was built
// on.
struct Fixture {
    QTemporaryDir folder;
    ManagedProfile other; // the first profile, whose book is as large as the own one
    std::unique_ptr<bench::LiveProfiles> live;

    Fixture()
    {
        application();
        const std::filesystem::path root = folder.path().toStdString();
        std::vector<ManagedProfile> listed;
        for (int i = 0; i < profileCount; ++i) {
            ManagedProfile profile;
            profile.id = Uuid::random();
            // Indices 0, 3, up to 48 become households, 17 of the 50, and the other 33 are
            // persons. The first profile is therefore a household with an empty first name.
            profile.kind = i % 3 == 0 ? ManagedProfile::Kind::household : ManagedProfile::Kind::person;
            profile.firstName = profile.kind == ManagedProfile::Kind::person ? "Persona" : "";
            profile.lastName = "Numero " + std::to_string(i + 1);
            profile.createdAt = engineBookNow() + std::chrono::minutes(i);
            listed.push_back(profile);
        }
        other = listed.front();
        // The books are saved before the backups are made, because createBackup is given the path
        // of movimenti.json under root, and before live is built over the same folder.
        bench::saveProfileBooks(root, bench::generatedBookData(), listed, other);
        // The own book's 10 backups, the last one recent enough that no daily backup is due at start.
        const BackupStore backups(root / "Backup", engineBookCalendar());
        // Counts down so that the oldest backup is made first. They lie 24 hours apart: day 2 is
        // dated 47 hours before the bench's now and day 1, the last, 23 hours before.
        for (int day = BackupStore::keepCount; day >= 1; --day)
            backups.createBackup(root / "movimenti.json", std::nullopt,
                engineBookNow() - std::chrono::hours(24 * day) + std::chrono::hours(1), std::nullopt);
        live = std::make_unique<bench::LiveProfiles>(folder);
        // Pending writes and queued events are finished here so that startup work does not fall
        // into the first measured iteration.
        live->profiles->waitForPendingWrites();
        QCoreApplication::processEvents();
    }
};

Fixture& fixture()
{
    return bench::lastingFixture<Fixture>();
}

// Runs the queued events first, so that the render draws the window after the updates they bring.
// Both steps count towards the timing wherever the clock is running.
void paint(QWidget& window, QImage& frame)
{
    QCoreApplication::processEvents();
    window.render(&frame);
}

QImage frameFor()
{
    return QImage(QSize(ui::SettingsWindow::windowWidth, 800), QImage::Format_ARGB32_Premultiplied);
}

void BM_OpenWindowOnTab(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto tab = static_cast<ui::SettingsTab>(state.range(0));
    // The constructor below takes no tab, so the choice is stored before the window is made.
    ui::settingstab::store(*f.live->store, tab);
    QImage frame(QSize(ui::SettingsWindow::windowWidth, 800), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto window = std::make_unique<ui::SettingsWindow>(*f.live->profiles);
        window->show();
        paint(*window, frame);
        state.PauseTiming();
        window.reset();
        // Deferred deletions are flushed by hand while the clock is stopped, otherwise objects
        // left by one window could pile up or be deleted in a later timing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(ui::settingstab::rawValue(tab).toStdString());
}

void BM_TabSwitch(benchmark::State& state)
{
    Fixture& f = fixture();
    ui::SettingsWindow window(*f.live->profiles);
    window.show();
    QImage frame = frameFor();
    paint(window, frame);
    int tab = 0;
    for (auto _ : state) {
        // Wraps from the last tab to the first: with four tabs the indices run 1, 2, 3, 0.
        tab = (tab + 1) % window.tabs()->count();
        window.tabs()->setCurrentIndex(tab);
        paint(window, frame);
    }
}

void BM_BackUpNowOnTheMainThread(benchmark::State& state)
{
    Fixture& f = fixture();
    ui::settingstab::store(*f.live->store, ui::SettingsTab::backup);
    ui::SettingsWindow window(*f.live->profiles);
    window.show();
    QImage frame = frameFor();
    paint(window, frame);
    // Found by object name, so this string must match the name the window gives its button.
    auto* backUpNow = window.findChild<QPushButton*>(QStringLiteral("backUpNow"));
    for (auto _ : state) {
        backUpNow->click();
        state.PauseTiming();
        // Each backup ends before the next click, so a click never competes with the previous
        // one's work. The paint then handles the events left by it, also untimed.
        f.live->profiles->waitForPendingWrites();
        paint(window, frame);
        state.ResumeTiming();
    }
}

void BM_OpenAnotherBook(benchmark::State& state)
{
    Fixture& f = fixture();
    ui::settingstab::store(*f.live->store, ui::SettingsTab::profiles);
    ui::SettingsWindow window(*f.live->profiles);
    window.show();
    QImage frame = frameFor();
    paint(window, frame);
    const QString otherName = QString::fromStdString(f.other.displayName());
    bool toOther = false;
    for (auto _ : state) {
        toOther = !toOther;
        // The row is looked up by its displayed name on every pass, so no row pointer is kept
        // across a change of book.
        ui::ProfileRowView* row = window.profilesTab()->row(toOther ? otherName : QStringLiteral("Le mie finanze"));
        row->openButton()->click();
        paint(window, frame);
    }
    // The fixture is shared, so the own book is reopened, whatever the number of iterations, and
    // its writes finished before another benchmark runs.
    f.live->profiles->switchToProfile(std::nullopt);
    f.live->profiles->waitForPendingWrites();
}

// Both ends are included, so the tabs with values 0, 1, 2 and 3 are each measured and labelled.
BENCHMARK(BM_OpenWindowOnTab)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond);
// The count is fixed because only the short click is timed: left to choose, the library could run
// many more iterations, each with a whole backup outside the clock.
BENCHMARK(BM_BackUpNowOnTheMainThread)->Unit(benchmark::kMicrosecond)->Iterations(12);
// An even count times three openings in each direction.
BENCHMARK(BM_OpenAnotherBook)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
