#pragma once
// Dated backup folders of a book ("Orvanta yyyy-MM-dd HH.mm.ss[ n][ – owner]", each holding
// "movimenti.json", "Allegati" and, for a managed profile, "profilo.json"), their rotation, listing
// and restore. One backup folder serves every book; "profilo.json" tells the owners apart.

#include "core/calendar.h"
#include "core/profile_store.h"
#include "core/uuid.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

struct BackupInfo {
    std::filesystem::path url; // the backup's own folder; also its identity
    Instant date {}; // the time in the folder name
    std::optional<Uuid> profileID; // absent for the own book (or an unreadable owner record)
    std::optional<std::string> profileName;

    bool operator==(const BackupInfo&) const = default;
};

struct BackupOwner {
    Uuid profileID;
    std::string name; // the profile's display name at the time of the backup
    ManagedProfile::Kind kind = ManagedProfile::Kind::person;

    BackupOwner() = default;
    BackupOwner(Uuid profileID, std::string name, ManagedProfile::Kind kind);
    explicit BackupOwner(const ManagedProfile& profile);

    // "profilo.json": keys "id", "nome", "tipo".
    Json encode() const;
    static BackupOwner decode(const Json& value);

    bool operator==(const BackupOwner&) const = default;
};

// What a restore left out of the book: the backup's entries that are neither regular files nor real
// folders (links above all, which would open files outside the book), relative to the backup folder.
struct RestoreResult {
    std::vector<std::filesystem::path> skippedEntries;

    bool operator==(const RestoreResult&) const = default;
};

// A backup whose ledger file would not load (cut short, or damaged): restoring it is refused.
class DamagedBackupError : public CoreError {
public:
    explicit DamagedBackupError(const std::string& reason);
};

// An owner name made fit for a folder name: "/", ":", "\" (and NUL) become "-", white space is
// trimmed, then the text is cut to its first 80 characters.
std::string safeFolderName(std::string_view name);

class BackupStore {
public:
    static constexpr int keepCount = 10;

    // The date in folder names is read and written in `calendar`'s zone (the system's zone).
    BackupStore(std::filesystem::path folderURL, Calendar calendar);

    // "Backup" in the data folder (neither of which is created here).
    static std::filesystem::path defaultFolderURL();

    const std::filesystem::path& folderURL() const { return folderURL_; }

    // Copies the book into a new backup folder and rotates that owner's backups to keepCount. The
    // copy is made under a hidden name and takes its own only once every file is on disk, so a backup
    // cut short (killed, or failed) never lists; what an interrupted one left is removed by the next.
    // The book's files are copied only as regular files and a real folder: a ledger file or attachments
    // folder that is a link, a pipe or a device fails the backup; links inside the folder are left out.
    // `protectedBackup`, when given, is never removed by this rotation (the backup about to be
    // restored, whose safety backup is being made).
    BackupInfo createBackup(const std::filesystem::path& ledgerFile,
        const std::optional<std::filesystem::path>& attachmentsFolder, Instant date,
        const std::optional<BackupOwner>& owner,
        const std::optional<std::filesystem::path>& protectedBackup = std::nullopt) const;

    // Removes that owner's backups beyond the newest `count` (never `protectedBackup`).
    void prune(int count, const std::optional<Uuid>& profileID,
        const std::optional<std::filesystem::path>& protectedBackup = std::nullopt) const;

    // Every backup in the folder, newest first; never fails.
    std::vector<BackupInfo> allBackups() const;
    // The backup at that entry of the folder, or nothing when it is not one.
    std::optional<BackupInfo> backupInfo(const std::filesystem::path& entry) const;
    // The owner's backups (absent id: the own book's), newest first.
    std::vector<BackupInfo> backups(const std::optional<Uuid>& profileID) const;
    // True when the owner has no backup or the newest is at least `interval` seconds old.
    bool needsBackup(const std::optional<Uuid>& profileID, double interval, Instant now) const;

    // Throws when the ledger file of the backup at that folder would not load: DamagedBackupError when
    // it is cut short or damaged, LedgerFormatError when a newer Orvanta wrote it, FileError when it
    // cannot be read (a link, a pipe). A zero-byte file, the backup of a book never saved, is fine.
    static void checkLedgerFile(const std::filesystem::path& backup);

    // Puts the backup's ledger file and attachments in place of the book's. A backup whose ledger
    // file is not a regular file (a link, a pipe) or would not load (see checkLedgerFile) is refused
    // before the book is touched; links in its attachments are left out and listed in the result.
    // Everything is copied before the book's files are swapped for the copies, so a restore that
    // throws leaves the book's ledger file and attachments as they were.
    RestoreResult restoreBackup(const std::filesystem::path& backup, const std::filesystem::path& ledgerFile,
        const std::filesystem::path& attachmentsFolder) const;

    // "yyyy-MM-dd HH.mm.ss" in the store's zone, and back (nothing when the text is not that form).
    std::string formatDate(Instant date) const;
    std::optional<Instant> parseDate(std::string_view text) const;

private:
    std::filesystem::path folderURL_;
    Calendar calendar_;
};

} // namespace orvanta
