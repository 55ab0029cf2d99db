#pragma once
// The profiles side of the application over a temporary data folder, as the screen benchmarks that
// switch or list books need it: the own book and one profile's book written first, then the settings,
// the theme and the live profiles controller, made the way the application makes them.

#include "app/model/profiles_controller.h"
#include "app/model/settings_store.h"
#include "app/ui/theme/theme_manager.h"
#include "bench/support/engine_book.h"
#include "core/ledger_store.h"
#include "core/profile_store.h"

#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <vector>

namespace orvanta::bench {

// Writes `book` as the own book and as the book of `withBook`, one of `listed`.
inline void saveProfileBooks(const std::filesystem::path& root, const LedgerData& book,
    const std::vector<ManagedProfile>& listed, const ManagedProfile& withBook)
{
    LedgerStore(root / "movimenti.json", fileio::Durability::unsynced).save(book);
    const ProfileStore profileStore(root);
    profileStore.saveProfiles(ProfileList(listed));
    std::filesystem::create_directories(profileStore.ledgerFileURL(withBook.id).parent_path());
    LedgerStore(profileStore.ledgerFileURL(withBook.id), fileio::Durability::unsynced).save(book);
}

struct LiveProfiles {
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<ui::ThemeManager> theme;
    std::unique_ptr<ProfilesController> profiles;

    explicit LiveProfiles(const QTemporaryDir& folder)
    {
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        store = std::make_unique<SettingsStore>(*settings);
        theme = std::make_unique<ui::ThemeManager>(*store, ui::ThemeManager::SystemAppearanceSource::manual);
        ProfilesController::Environment environment;
        environment.dataRoot = folder.path().toStdString();
        environment.defaults = store.get();
        environment.calendar = engineBookCalendar();
        environment.now = [] { return engineBookNow(); };
        profiles = ProfilesController::makeLive(std::move(environment));
    }
};

} // namespace orvanta::bench
