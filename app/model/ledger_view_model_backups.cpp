// Backups in the model: which folder, when a backup is made (on the writer's queue, after every write
// queued before it), the list the settings window shows, and the restore of a backup into the open
// book after a safety backup. Failures become backupError, never errorMessage.
//
// A chosen folder is kept as its absolute path and checked for existence and write access whenever it
// is used, so that an unplugged disk is reported rather than recreated under its mount point.

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/model/model_settings.h"
#include "app/model/thread_handoff.h"
#include "core/backup_store.h"
#include "core/file_io.h"

#include <QMetaObject>
#include <system_error>
#include <unistd.h>

namespace orvanta {

namespace {

// Why the folder cannot take backups now; nothing when it can.
std::optional<QString> folderProblem(const std::filesystem::path& folder)
{
    const auto problem = [&](FileError::Operation operation, std::error_code reason) {
        return QString::fromStdString(FileError(operation, folder, reason).what());
    };
    if (!folder.is_absolute())
        return problem(FileError::Operation::inspect, std::make_error_code(std::errc::invalid_argument));
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status))
        return problem(FileError::Operation::inspect, std::make_error_code(std::errc::no_such_file_or_directory));
    if (error)
        return problem(FileError::Operation::inspect, error);
    if (!std::filesystem::is_directory(status))
        return problem(FileError::Operation::inspect, std::make_error_code(std::errc::not_a_directory));
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return problem(FileError::Operation::write, std::error_code(errno, std::generic_category()));
    return std::nullopt;
}

// Whether `folder` is a book's attachments folder "Allegati" (the own book's, or a managed profile's
// in "Profili/<id>") or lies under one. The clean-up after each save deletes what no movement
// references there, so backups would vanish, and each backup would copy the ones before it.
bool insideBookAttachments(const std::filesystem::path& folder, const std::filesystem::path& dataRoot)
{
    std::error_code error;
    const std::filesystem::path where = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    const std::filesystem::path root = std::filesystem::weakly_canonical(dataRoot, error);
    if (error)
        return false;
    const std::filesystem::path relative = where.lexically_relative(root);
    std::vector<std::filesystem::path> parts(relative.begin(), relative.end());
    if (parts.empty() || parts.front() == "..")
        return false;
    if (parts.front() == "Allegati")
        return true;
    return parts.size() >= 3 && parts[0] == "Profili" && parts[2] == "Allegati";
}

// Whether `folder` lies in `root`, by their paths as the model has them (both absolute).
bool lexicallyInside(const std::filesystem::path& folder, const std::filesystem::path& root)
{
    const std::filesystem::path relative = folder.lexically_normal().lexically_relative(root.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

std::optional<QString> LedgerViewModel::backupFolderRefusal(const std::filesystem::path& folder) const
{
    if (const std::optional<std::filesystem::path> root = dataRoot(); root && insideBookAttachments(folder, *root))
        return appText("Non riesco a usare questa cartella per i backup: %@",
            {textArg(appText("è dentro la cartella degli allegati di un archivio, dove i file non usati vengono "
                             "eliminati."))});
    return std::nullopt;
}

void LedgerViewModel::setCustomBackupFolder(std::optional<std::filesystem::path> folder)
{
    assignField(customBackupFolder_, std::move(folder), &LedgerViewModel::customBackupFolderChanged);
}

void LedgerViewModel::setBackups(std::vector<BackupInfo> backups)
{
    assignField(backups_, std::move(backups), &LedgerViewModel::backupsChanged);
}

void LedgerViewModel::setBackupError(std::optional<QString> text)
{
    assignField(backupError_, std::move(text), &LedgerViewModel::backupErrorChanged);
}

std::optional<std::filesystem::path> LedgerViewModel::dataRoot() const
{
    // The data folder holds the own book's file directly and a managed profile's in "Profili/<id>".
    // Without a store there is no data folder.
    if (!store_)
        return std::nullopt;
    std::filesystem::path root = store_->fileURL().parent_path();
    if (profile_)
        root = root.parent_path().parent_path();
    return root;
}

std::optional<std::filesystem::path> LedgerViewModel::defaultBackupFolder() const
{
    if (const std::optional<std::filesystem::path> root = dataRoot())
        return *root / "Backup";
    return std::nullopt;
}

std::optional<std::filesystem::path> LedgerViewModel::effectiveBackupFolder() const
{
    if (customBackupFolder_)
        return customBackupFolder_;
    return defaultBackupFolder();
}

std::optional<Uuid> LedgerViewModel::backupOwnerID() const
{
    if (profile_)
        return profile_->id;
    return std::nullopt;
}

void LedgerViewModel::restoreBackupFolder()
{
    // A folder that is gone (or a path that is not absolute) leaves the default folder in use for this
    // run; the stored path stays for the next. One inside a book's attachments is refused for good.
    if (const std::optional<QString> stored = modelsettings::backupFolder(defaults_)) {
        const std::filesystem::path folder = stored->toStdString();
        std::error_code error;
        if (const std::optional<QString> refusal = backupFolderRefusal(folder)) {
            modelsettings::removeBackupFolder(defaults_);
            setBackupError(*refusal);
        } else if (std::filesystem::is_directory(folder, error)) {
            setCustomBackupFolder(folder);
        }
    }
    refreshBackups();
}

void LedgerViewModel::setBackupFolder(const std::filesystem::path& folder)
{
    std::filesystem::path clean = folder.lexically_normal();
    if (!clean.has_filename() && clean.has_relative_path())
        clean = clean.parent_path();
    if (const std::optional<QString> problem = folderProblem(clean)) {
        setBackupError(appText("Non riesco a usare questa cartella per i backup: %@", {textArg(*problem)}));
        return;
    }
    if (const std::optional<QString> refusal = backupFolderRefusal(clean)) {
        setBackupError(*refusal);
        return;
    }
    modelsettings::setBackupFolder(defaults_, QString::fromStdString(clean.string()));
    setCustomBackupFolder(clean);
    backUp(false);
}

void LedgerViewModel::useDefaultBackupFolder()
{
    modelsettings::removeBackupFolder(defaults_);
    setCustomBackupFolder(std::nullopt);
    refreshBackups();
}

void LedgerViewModel::refreshBackups()
{
    const std::optional<std::filesystem::path> folder = effectiveBackupFolder();
    if (!folder)
        return;
    setBackups(BackupStore(*folder, calendar_).backups(backupOwnerID()));
}

void LedgerViewModel::backUp(bool onlyIfDue)
{
    assertMainThread();
    const std::optional<std::filesystem::path> folder = effectiveBackupFolder();
    if (!folder)
        return;
    std::optional<std::filesystem::path> source;
    if (store_ && canSave_ && !isDemo_)
        source = store_->fileURL();
    std::optional<std::filesystem::path> attachments;
    if (attachmentStore_)
        attachments = attachmentStore_->folderURL();
    std::optional<BackupOwner> owner;
    if (profile_)
        owner = BackupOwner(*profile_);
    // A backup inside the data folder is a write into it, which only the window holding the folder may make.
    std::optional<QString> blocked;
    if (const std::optional<std::filesystem::path> root = dataRoot(); source && root && lexicallyInside(*folder, *root))
        blocked = writeRefusal(writeGate_, *folder);

    // The job carries copies of everything it needs and touches no field of the model; its result
    // comes back as an event for the model, dropped when the model is gone (the model's writer runs
    // every queued job before the model goes).
    disk_->schedule([this, folder = *folder, chosen = customBackupFolder_.has_value(), source, attachments, owner,
                        ownerID = backupOwnerID(), date = now_(), calendar = calendar_, onlyIfDue, blocked] {
        const BackupStore backups(folder, calendar);
        std::optional<std::optional<QString>> outcome; // none: nothing to report
        if (source && (!onlyIfDue || backups.needsBackup(ownerID, 86'400, date))) {
            std::optional<QString> problem = blocked;
            if (chosen && !problem)
                problem = folderProblem(folder);
            if (!problem) {
                try {
                    backups.createBackup(*source, attachments, date, owner);
                } catch (const std::exception& error) {
                    problem = QString::fromStdString(error.what());
                }
            }
            outcome = problem ? std::optional<QString>(appText("Backup non riuscito: %@", {textArg(*problem)}))
                              : std::optional<QString>();
        }
        std::vector<BackupInfo> list = backups.backups(ownerID);
        postTo(this, [this, list = std::move(list), outcome]() mutable {
            setBackups(std::move(list));
            if (outcome)
                setBackupError(*outcome);
        });
    });
}

bool LedgerViewModel::withBackupStore(const std::function<bool(const BackupStore&)>& action)
{
    const std::optional<std::filesystem::path> folder = effectiveBackupFolder();
    if (!folder)
        return false;
    const BackupStore backups(*folder, calendar_);
    if (customBackupFolder_) {
        if (const std::optional<QString> problem = folderProblem(*folder)) {
            setBackupError(appText("Ripristino non riuscito: %@", {textArg(*problem)}));
            setBackups(backups.backups(backupOwnerID()));
            return false;
        }
    }
    const bool done = action(backups);
    setBackups(backups.backups(backupOwnerID()));
    return done;
}

void LedgerViewModel::restoreBackup(const BackupInfo& backup)
{
    assertMainThread();
    if (!store_ || !attachmentStore_ || isDemo_)
        return;
    // No write, clean-up or backup may still be working on the book's files.
    disk_->waitUntilIdle();
    const bool restored = withBackupStore([&](const BackupStore& backups) {
        const auto refuse = [this](const QString& reason) {
            setBackupError(appText("Ripristino non riuscito: %@", {textArg(reason)}));
            return false;
        };
        std::optional<BackupOwner> owner;
        if (profile_)
            owner = BackupOwner(*profile_);
        if (const std::optional<QString> refused = writeRefusal(writeGate_, store_->fileURL()))
            return refuse(*refused);
        try {
            // A backup that would not load (one cut short by an older version, or spoilt since) is
            // refused before the safety backup, whose rotation could take an older good backup away.
            BackupStore::checkLedgerFile(backup.url);
        } catch (const std::exception& error) {
            return refuse(QString::fromStdString(error.what()));
        }
        // The safety backup copies the files: changes whose write failed are in no backup, and the
        // restore would drop them.
        if (canSave_)
            if (const std::optional<QString> unsaved = saveBeforeLeaving())
                return refuse(*unsaved);
        try {
            // The rotation of the safety backup never removes the backup about to be restored.
            backups.createBackup(store_->fileURL(), attachmentStore_->folderURL(), now_(), owner, backup.url);
            backups.restoreBackup(backup.url, store_->fileURL(), attachmentStore_->folderURL());
        } catch (const std::exception& error) {
            return refuse(QString::fromStdString(error.what()));
        }
        setBackupError(std::nullopt);
        return true;
    });
    // A restore that failed, or was skipped, changed no file: the book and any save still owed to its
    // file stay as they are.
    if (!restored)
        return;
    setLedger(Ledger());
    loadLedger();
    applyDueRecurring();
}

} // namespace orvanta
