/*
 * Puts a book's path together with the ledgerfile codec and the fileio disk calls. Load and save
 * both refuse a link before they touch the file itself, and save streams the encoder's pieces into
 * an atomic write. No state changes between calls, so each one checks the disk anew.
 */
#include "core/ledger_store.h"

#include "core/core_texts.h"
#include "core/profile_store.h"

#include <system_error>

namespace orvanta {

namespace {

// Throws LedgerLinkError when a link is at `file`.
void refuseLink(const std::filesystem::path& file)
{
    if (!fileio::isLink(file))
        return;
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(file, error);
    // When the link's target cannot be read, the error carries the link's own path instead.
    throw LedgerLinkError(error ? file : std::move(target));
}

} // namespace

// The base class is built first, so the message copies the path before `target_` takes it over.
LedgerLinkError::LedgerLinkError(std::filesystem::path target)
    : CoreError(coreText("Il file dei movimenti è un collegamento a «%@», non un file: Orvanta non lo legge e non "
                         "lo sostituisce. Per usarlo, metti al suo posto il file stesso.",
        {target.string()}))
    , target_(std::move(target))
{ }

std::filesystem::path LedgerStore::defaultFileURL()
{
    return ProfileStore::defaultRootURL() / "movimenti.json";
}

LedgerData LedgerStore::load() const
{
    // Comes before the existence test, so a dangling link throws instead of passing for an empty
    // book.
    refuseLink(fileURL_);
    if (!fileio::fileExists(fileURL_))
        return {};
    return ledgerfile::load(fileURL_);
}

void LedgerStore::save(const LedgerData& data) const
{
    const std::filesystem::path folder = fileURL_.parent_path();
    // A bare file name has an empty parent path, hence no folder to create.
    if (!folder.empty())
        fileio::createFolders(folder);
    refuseLink(fileURL_);
    fileio::writeFileAtomically(
        fileURL_, [&](const fileio::Sink& sink) { ledgerfile::encode(data, sink); }, durability_);
}

std::filesystem::path LedgerStore::moveAsideDamagedFile(std::chrono::system_clock::time_point date) const
{
    // The cast drops the fraction: 1000.2 s and 1000.9 s both give 1000, so a second move within
    // that second finds the name taken and fails.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    const std::filesystem::path aside
        = fileURL_.parent_path() / ("movimenti-danneggiato-" + std::to_string(seconds) + ".json");
    fileio::moveWithoutReplacing(fileURL_, aside);
    return aside;
}

} // namespace orvanta
