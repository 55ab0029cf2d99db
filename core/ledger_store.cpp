#include "core/ledger_store.h"

#include "core/profile_store.h"

namespace orvanta {

std::filesystem::path LedgerStore::defaultFileURL()
{
    return ProfileStore::defaultRootURL() / "movimenti.json";
}

LedgerData LedgerStore::load() const
{
    if (!fileio::fileExists(fileURL_))
        return {};
    return ledgerfile::load(fileURL_);
}

void LedgerStore::save(const LedgerData& data) const
{
    const std::filesystem::path folder = fileURL_.parent_path();
    if (!folder.empty())
        fileio::createFolders(folder);
    fileio::writeFileAtomically(
        fileURL_, [&](const fileio::Sink& sink) { ledgerfile::encode(data, sink); }, durability_);
}

std::filesystem::path LedgerStore::moveAsideDamagedFile(std::chrono::system_clock::time_point date) const
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    const std::filesystem::path aside
        = fileURL_.parent_path() / ("movimenti-danneggiato-" + std::to_string(seconds) + ".json");
    fileio::moveWithoutReplacing(fileURL_, aside);
    return aside;
}

} // namespace orvanta
