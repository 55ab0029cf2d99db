// Shots of the settings window's tabs, the profile editor and the confirmations of the settings.

#include "app/model/ledger_view_model.h"
#include "app/model/profiles_controller.h"
#include "app/model/settings_store.h"
#include "app/tools/shot_registry.h"
#include "app/ui/profiles/profile_editor_sheet.h"
#include "app/ui/profiles/profiles_settings.h"
#include "app/ui/settings/appearance_settings.h"
#include "app/ui/settings/backup_settings.h"
#include "app/ui/settings/general_settings.h"
#include "app/ui/settings/settings_tab.h"
#include "app/ui/settings/settings_window.h"
#include "app/ui/widgets/confirmation.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

using namespace orvanta;
using orvanta::tools::ShotContext;

namespace {

enum class Open { own, household };

// A data folder of its own with two managed profiles and a few backups of the open book, and a
// profiles controller over it; it holds the widget shown and goes with it.
class BookHost : public QWidget {
public:
    BookHost(SettingsStore& settings, Open open)
    {
        rossi_.id = Uuid::random();
        rossi_.kind = ManagedProfile::Kind::household;
        rossi_.lastName = "Rossi <b>& figli</b>";
        rossi_.createdAt = now_;
        ManagedProfile anna;
        anna.id = Uuid::random();
        anna.firstName = "Anna Maria";
        anna.lastName = "Esposito";
        anna.createdAt = now_ + std::chrono::minutes(1);
        const std::filesystem::path root = folder_.path().toStdString();
        ProfileStore(root).saveProfiles(ProfileList({rossi_, anna}));
        settings.remove(QStringLiteral("backupFolderBookmark"));

        ProfilesController::Environment environment;
        environment.dataRoot = root;
        environment.defaults = &settings;
        environment.calendar = calendar_;
        environment.now = [this] { return now_; };
        environment.moveToTrash = [](const std::filesystem::path&) {};
        profiles_ = ProfilesController::makeLive(std::move(environment));
        if (open == Open::household)
            profiles_->switchToProfile(rossi_.id);
        // A book on disk and a backup a day for the last few days.
        LedgerViewModel& model = profiles_->model();
        model.applyChange([](Ledger&) {});
        for (int day = 4; day >= 0; --day) {
            now_ = calendar_.date(2026, 3, 15 - day, 9 + day, 5 * day);
            model.backUp(false);
            model.disk().waitUntilIdle();
            QCoreApplication::processEvents();
        }
        if (open == Open::household) {
            // Renamed since the first backups: their badges keep the old name.
            ManagedProfile renamed = rossi_;
            renamed.lastName = "Rossi";
            profiles_->updateProfile(renamed);
            rossi_ = renamed;
        }
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
    }

    ProfilesController& profiles() { return *profiles_; }
    const ManagedProfile& rossi() const { return rossi_; }
    std::filesystem::path root() const { return folder_.path().toStdString(); }

    QWidget* hold(QWidget* content)
    {
        content->setParent(this, Qt::Widget);
        layout_->addWidget(content);
        content->show();
        return this;
    }

private:
    QTemporaryDir folder_;
    Calendar calendar_ = Calendar::named("Europe/Rome").value_or(Calendar());
    Instant now_ = calendar_.date(2026, 3, 15, 10, 30);
    ManagedProfile rossi_;
    std::unique_ptr<ProfilesController> profiles_;
    QVBoxLayout* layout_ = nullptr;
};

QWidget* window(ShotContext& context, ui::SettingsTab tab, Open open = Open::own)
{
    ui::settingstab::store(context.settings, tab);
    auto* host = new BookHost(context.settings, open);
    return host->hold(new ui::SettingsWindow(host->profiles()));
}

QWidget* backupWithProblems(ShotContext& context)
{
    auto* host = new BookHost(context.settings, Open::household);
    LedgerViewModel& model = host->profiles().model();
    // A long chosen folder, then a folder that cannot be used.
    const std::filesystem::path chosen = host->root() / "Dischi esterni" / "Archivio di famiglia 2026"
        / "Copie di sicurezza della contabilità domestica" / "Orvanta";
    std::filesystem::create_directories(chosen);
    model.setBackupFolder(chosen);
    model.disk().waitUntilIdle();
    QCoreApplication::processEvents();
    std::filesystem::create_directories(host->root() / "Allegati");
    model.setBackupFolder(host->root() / "Allegati");
    return host->hold(new ui::BackupSettings(model));
}

QWidget* generalWithRestart(ShotContext& context)
{
    context.settings.remove(QStringLiteral("languages"));
    auto* general = new ui::GeneralSettings(context.settings);
    general->setLaunchLanguage(AppLanguage::english);
    general->setFixedSize(ui::SettingsWindow::windowWidth, ui::GeneralSettings::tabHeight);
    return general;
}

QWidget* editor(ShotContext& context, bool household, bool error)
{
    auto* host = new BookHost(context.settings, Open::own);
    std::optional<ManagedProfile> editing;
    if (household)
        editing = host->rossi();
    auto* sheet = new ui::ProfileEditorSheet(host->profiles(), editing);
    if (error) {
        sheet->lastNameField()->setText(QStringLiteral("Esposito"));
        sheet->confirmButton()->click();
    }
    return host->hold(sheet);
}

QWidget* restoreConfirmation(ShotContext&)
{
    return ui::openConfirmation(nullptr,
        {QStringLiteral("Ripristinare questo backup?"),
            QStringLiteral("Movimenti e allegati di Famiglia Rossi tornano com'erano il 14 marzo 2026 alle ore 12:05. "
                           "Prima Orvanta fa un backup della situazione attuale, così puoi tornare indietro."),
            QStringLiteral("Ripristina")},
        {});
}

QWidget* removeConfirmation(ShotContext&)
{
    return ui::openConfirmation(nullptr,
        {QStringLiteral("Eliminare «Famiglia Rossi <b>& figli</b>»?"),
            QStringLiteral("Movimenti e allegati di questa gestione finiscono nel Cestino: finché non lo svuoti puoi "
                           "recuperarli dal gestore dei file. I backup restano dove sono."),
            QStringLiteral("Sposta nel Cestino")},
        {});
}

const int width = ui::SettingsWindow::windowWidth;

const tools::ShotArea settings(QStringLiteral("settings"),
    {
        {QStringLiteral("window_general"), width, [](ShotContext& c) { return window(c, ui::SettingsTab::general); },
            false},
        {QStringLiteral("window_backup"), width, [](ShotContext& c) { return window(c, ui::SettingsTab::backup); },
            false},
        {QStringLiteral("window_appearance"), width,
            [](ShotContext& c) { return window(c, ui::SettingsTab::appearance); }, false},
        {QStringLiteral("window_profiles"), width,
            [](ShotContext& c) { return window(c, ui::SettingsTab::profiles, Open::household); }, false},
        {QStringLiteral("backup_household_problems"), width, backupWithProblems},
        {QStringLiteral("general_restart"), width, generalWithRestart},
        {QStringLiteral("editor_person"), ui::ProfileEditorSheet::sheetWidth,
            [](ShotContext& c) { return editor(c, false, false); }, false},
        {QStringLiteral("editor_household"), ui::ProfileEditorSheet::sheetWidth,
            [](ShotContext& c) { return editor(c, true, false); }, false},
        {QStringLiteral("editor_error"), ui::ProfileEditorSheet::sheetWidth,
            [](ShotContext& c) { return editor(c, false, true); }, false},
        {QStringLiteral("confirm_restore"), 420, restoreConfirmation, false},
        {QStringLiteral("confirm_remove"), 420, removeConfirmation, false},
        {QStringLiteral("appearance"), 680,
            [](ShotContext& context) { return new ui::AppearanceSettings(context.settings); }},
        {QStringLiteral("appearance_narrow"), 380,
            [](ShotContext& context) { return new ui::AppearanceSettings(context.settings); }},
    });

} // namespace
