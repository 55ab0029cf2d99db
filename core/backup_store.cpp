#include "core/backup_store.h"

#include "core/core_texts.h"
#include "core/file_io.h"
#include "core/ledger_file.h"
#include "core/stored_json.h"
#include "core/text.h"

#include <algorithm>
#include <cstdio>

namespace orvanta {

namespace {

constexpr std::string_view folderPrefix = "Orvanta ";
constexpr std::string_view ownerSeparator = " \u2013 ";
constexpr std::size_t dateTextLength = 19;
constexpr std::size_t maxSafeNameLength = 80;
// Linux refuses file names longer than this many bytes.
constexpr std::size_t maxFileNameBytes = 255;
// The hidden folder a backup is put together in.
constexpr std::string_view stagingPrefix = "backup-in-corso-";

// The longest prefix of whole characters of `text` that fits `maxBytes`. When not even the first
// character fits (a letter under hundreds of combining marks), that character is cut between its
// code points instead, so the name never loses its owner altogether.
std::string fittingPrefix(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    for (std::size_t count = text::graphemeCount(text); count > 1; --count) {
        std::string prefix = text::prefixGraphemes(text, count - 1);
        if (prefix.size() <= maxBytes)
            return prefix;
    }
    std::size_t end = 0;
    for (std::size_t next = 1; next <= text.size() && next <= maxBytes; ++next) {
        // A code point ends where the next byte is not a continuation byte.
        if (next == text.size() || (static_cast<unsigned char>(text[next]) & 0xC0) != 0x80)
            end = next;
    }
    return text.substr(0, end);
}

bool samePath(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error))
        return true;
    return a.lexically_normal() == b.lexically_normal();
}

bool isHidden(const std::string& name)
{
    return !name.empty() && name.front() == '.';
}

int digitsValue(std::string_view text, std::size_t start, std::size_t count, bool& valid)
{
    int value = 0;
    for (std::size_t i = start; i < start + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') {
            valid = false;
            return 0;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Refuses the ledger file at `file` unless it is empty or loads.
void checkLedgerBytes(const std::filesystem::path& file)
{
    if (fileio::FileReader(file).size() == 0)
        return;
    try {
        ledgerfile::load(file);
    } catch (const LedgerFormatError&) {
        throw; // says which version it needs
    } catch (const FileError&) {
        throw;
    } catch (const std::exception& error) {
        throw DamagedBackupError(error.what());
    }
}

} // namespace

DamagedBackupError::DamagedBackupError(const std::string& reason)
    : CoreError(coreText("Il file dei movimenti di questo backup è incompleto o danneggiato (%@): i movimenti "
                         "attuali restano come sono.",
        {reason}))
{ }

BackupOwner::BackupOwner(Uuid profileID_, std::string name_, ManagedProfile::Kind kind_)
    : profileID(profileID_)
    , name(std::move(name_))
    , kind(kind_)
{ }

BackupOwner::BackupOwner(const ManagedProfile& profile)
    : BackupOwner(profile.id, profile.displayName(), profile.kind)
{ }

Json BackupOwner::encode() const
{
    Json object = Json::object();
    object["id"] = profileID.toString();
    object["nome"] = name;
    object["tipo"] = kindText(kind);
    return object;
}

BackupOwner BackupOwner::decode(const Json& value)
{
    json::expectObject(value, "");
    BackupOwner owner;
    owner.profileID = json::requiredUuid(value, "id");
    owner.name = json::requiredString(value, "nome");
    const std::string kind = json::requiredString(value, "tipo");
    auto parsed = kindFromText(kind);
    if (!parsed)
        throw JsonDecodingError(
            JsonDecodingError::Kind::dataCorrupted, "tipo", coreText("Tipo di gestione sconosciuto: %@", {kind}));
    owner.kind = *parsed;
    return owner;
}

std::string safeFolderName(std::string_view name)
{
    std::string safe(name);
    for (char& c : safe) {
        if (c == '/' || c == ':' || c == '\\' || c == '\0')
            c = '-';
    }
    return text::prefixGraphemes(text::trimmed(safe), maxSafeNameLength);
}

BackupStore::BackupStore(std::filesystem::path folderURL, Calendar calendar)
    : folderURL_(std::move(folderURL))
    , calendar_(std::move(calendar))
{ }

std::filesystem::path BackupStore::defaultFolderURL()
{
    return ProfileStore::defaultRootURL() / "Backup";
}

std::string BackupStore::formatDate(Instant date) const
{
    const DateComponents c = calendar_.components(date);
    char buffer[48];
    std::snprintf(
        buffer, sizeof buffer, "%04d-%02d-%02d %02d.%02d.%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return buffer;
}

std::optional<Instant> BackupStore::parseDate(std::string_view text) const
{
    if (text.size() != dateTextLength || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != '.'
        || text[16] != '.')
        return std::nullopt;
    bool valid = true;
    const int year = digitsValue(text, 0, 4, valid);
    const int month = digitsValue(text, 5, 2, valid);
    const int day = digitsValue(text, 8, 2, valid);
    const int hour = digitsValue(text, 11, 2, valid);
    const int minute = digitsValue(text, 14, 2, valid);
    const int second = digitsValue(text, 17, 2, valid);
    if (!valid || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const Instant firstOfMonth = calendar_.date(year, month, 1, 12);
    if (day > calendar_.daysInMonth(firstOfMonth))
        return std::nullopt;
    return calendar_.date(year, month, day, hour, minute, second);
}

BackupInfo BackupStore::createBackup(const std::filesystem::path& ledgerFile,
    const std::optional<std::filesystem::path>& attachmentsFolder, Instant date,
    const std::optional<BackupOwner>& owner, const std::optional<std::filesystem::path>& protectedBackup) const
{
    fileio::createFolders(folderURL_);
    fileio::removeAbandonedStagingFolders(folderURL_, stagingPrefix);

    // The backup is put together under a hidden name and appears under its own only once every file
    // is copied and on disk: a backup cut short (a kill, a full disk, a link refused) is never listed,
    // counted as the day's backup or restored.
    fileio::StagingFolder staged(folderURL_, stagingPrefix);
    if (owner)
        fileio::writeFile(staged.path() / "profilo.json", storedjson::dump(owner->encode()));
    // The book's own files only: a link, a pipe or a device in their place is refused, never followed
    // or waited on, and links inside the attachments folder are left out of the copy.
    if (fileio::itemExists(ledgerFile))
        fileio::copyFile(ledgerFile, staged.path() / "movimenti.json");
    else
        fileio::writeFile(staged.path() / "movimenti.json", {});
    if (attachmentsFolder && (fileio::isRealFolder(*attachmentsFolder) || fileio::isLink(*attachmentsFolder)))
        fileio::copyFolder(*attachmentsFolder, staged.path() / "Allegati");

    const std::string base = std::string(folderPrefix) + formatDate(date);
    const std::string safeName = owner ? safeFolderName(owner->name) : std::string();
    std::filesystem::path backup;
    for (int n = 1;; ++n) {
        std::string name = n == 1 ? base : base + " " + std::to_string(n);
        if (owner) {
            const std::size_t used = name.size() + ownerSeparator.size();
            name += ownerSeparator;
            name += fittingPrefix(safeName, maxFileNameBytes - used);
        }
        backup = folderURL_ / name;
        try {
            staged.publish(backup);
            break;
        } catch (const FileError& error) {
            if (error.code() != std::errc::file_exists)
                throw;
        }
    }

    const std::optional<Uuid> profileID = owner ? std::optional<Uuid>(owner->profileID) : std::nullopt;
    prune(keepCount, profileID, protectedBackup);

    BackupInfo info;
    info.url = backup;
    info.date = date;
    if (owner) {
        info.profileID = owner->profileID;
        info.profileName = owner->name;
    }
    return info;
}

void BackupStore::prune(
    int count, const std::optional<Uuid>& profileID, const std::optional<std::filesystem::path>& protectedBackup) const
{
    const std::vector<BackupInfo> list = backups(profileID);
    for (std::size_t i = static_cast<std::size_t>(std::max(count, 0)); i < list.size(); ++i) {
        if (protectedBackup && samePath(list[i].url, *protectedBackup))
            continue;
        fileio::removeItem(list[i].url);
    }
}

std::optional<BackupInfo> BackupStore::backupInfo(const std::filesystem::path& entry) const
{
    const std::string name = entry.filename().string();
    if (!name.starts_with(folderPrefix))
        return std::nullopt;
    try {
        if (!fileio::fileExists(entry / "movimenti.json"))
            return std::nullopt;
    } catch (const FileError&) {
        return std::nullopt;
    }
    const std::string dateText
        = text::prefixGraphemes(std::string_view(name).substr(folderPrefix.size()), dateTextLength);
    const std::optional<Instant> date = parseDate(dateText);
    if (!date)
        return std::nullopt;

    BackupInfo info;
    info.url = entry;
    info.date = *date;
    try {
        const BackupOwner owner = BackupOwner::decode(storedjson::parse(fileio::readFile(entry / "profilo.json")));
        info.profileID = owner.profileID;
        info.profileName = owner.name;
    } catch (const std::exception&) {
        // A missing or unreadable owner record makes the backup the own book's.
    }
    return info;
}

std::vector<BackupInfo> BackupStore::allBackups() const
{
    std::vector<std::string> names;
    try {
        names = fileio::listFolder(folderURL_);
    } catch (const FileError&) {
        return {};
    }
    std::vector<BackupInfo> list;
    for (const std::string& name : names) {
        if (isHidden(name))
            continue;
        if (auto info = backupInfo(folderURL_ / name))
            list.push_back(std::move(*info));
    }
    std::sort(list.begin(), list.end(), [](const BackupInfo& a, const BackupInfo& b) {
        if (a.date != b.date)
            return a.date > b.date;
        // UTF-8 byte order is code-point order.
        return a.url.filename().string() > b.url.filename().string();
    });
    return list;
}

std::vector<BackupInfo> BackupStore::backups(const std::optional<Uuid>& profileID) const
{
    std::vector<BackupInfo> list = allBackups();
    std::erase_if(list, [&](const BackupInfo& info) { return info.profileID != profileID; });
    return list;
}

bool BackupStore::needsBackup(const std::optional<Uuid>& profileID, double interval, Instant now) const
{
    const std::vector<BackupInfo> list = backups(profileID);
    if (list.empty())
        return true;
    const auto age = std::chrono::duration<double>(now - list.front().date).count();
    return age >= interval;
}

void BackupStore::checkLedgerFile(const std::filesystem::path& backup)
{
    checkLedgerBytes(backup / "movimenti.json");
}

RestoreResult BackupStore::restoreBackup(const std::filesystem::path& backup, const std::filesystem::path& ledgerFile,
    const std::filesystem::path& attachmentsFolder) const
{
    RestoreResult result;
    const std::filesystem::path ledgerFolder
        = ledgerFile.parent_path().empty() ? std::filesystem::path(".") : ledgerFile.parent_path();
    const std::filesystem::path attachmentsParent
        = attachmentsFolder.parent_path().empty() ? std::filesystem::path(".") : attachmentsFolder.parent_path();
    fileio::createFolders(ledgerFolder);

    // Everything is copied (and checked) beside the book before any of it is replaced, and the book's
    // own files are only renamed, so a restore that fails at any step leaves the book as it was. What
    // was put together here goes, whatever happens.
    std::vector<std::filesystem::path> scratch;
    struct Tidy {
        std::vector<std::filesystem::path>& paths;
        ~Tidy()
        {
            for (const std::filesystem::path& path : paths) {
                try {
                    fileio::removeItem(path);
                } catch (const FileError&) {
                    // A hidden leftover beside the book; nothing of the book itself.
                }
            }
        }
    } tidy {scratch};

    // The copy is what is checked, so that nothing changed in the backup after the check is put in place.
    const std::filesystem::path temporary = ledgerFolder / (".ripristino-" + Uuid::random().toString() + ".json");
    scratch.push_back(temporary);
    fileio::copyFile(backup / "movimenti.json", temporary);
    checkLedgerBytes(temporary);

    // Links (in place of the backup's attachments folder or inside it) are left out and named in the
    // result: a restored link would open a file outside the book.
    const std::filesystem::path source = backup / "Allegati";
    std::optional<std::filesystem::path> staged;
    if (fileio::isLink(source))
        result.skippedEntries.emplace_back("Allegati");
    if (fileio::isRealFolder(source)) {
        fileio::createFolders(attachmentsParent);
        staged = attachmentsParent / (".ripristino-" + Uuid::random().toString() + "-Allegati");
        scratch.push_back(*staged);
        for (const std::filesystem::path& skipped : fileio::copyFolder(source, *staged))
            result.skippedEntries.push_back(std::filesystem::path("Allegati") / skipped);
    }

    // The book's attachments step aside (kept until the ledger file is in place) and the copies take
    // their places; a failure puts the book's attachments back.
    const auto present = [](const std::filesystem::path& path) {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::symlink_status(path, error));
    };
    std::optional<std::filesystem::path> aside;
    try {
        if (fileio::itemExists(attachmentsFolder)) {
            aside = attachmentsParent / (".ripristino-" + Uuid::random().toString() + "-Allegati-precedenti");
            fileio::moveWithoutReplacing(attachmentsFolder, *aside);
        }
        if (staged)
            fileio::moveWithoutReplacing(*staged, attachmentsFolder);
        fileio::moveReplacing(temporary, ledgerFile);
    } catch (const FileError&) {
        // Renamed, but the folder was not flushed: the backup is in place, as the book now is.
        if (!present(temporary)) {
            if (aside)
                scratch.push_back(*aside);
            return result;
        }
        try {
            if (staged && !present(*staged))
                fileio::removeItem(attachmentsFolder);
            if (aside && present(*aside))
                fileio::moveWithoutReplacing(*aside, attachmentsFolder);
        } catch (const FileError&) {
            // The book's attachments stay in the hidden folder aside; nothing of them is removed.
        }
        throw;
    }
    if (aside)
        scratch.push_back(*aside);
    return result;
}

} // namespace orvanta
