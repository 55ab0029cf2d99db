#include "app/model/import_session.h"

#include "app/model/thread_handoff.h"
#include "core/file_io.h"
#include "core/text.h"

#include <exception>

namespace orvanta {

bool ImportSession::operator==(const ImportSession& other) const
{
    return id == other.id && fileName == other.fileName
        && (rows == other.rows || (rows && other.rows && *rows == *other.rows));
}

void releaseStatement(std::shared_ptr<const CSVRecords> rows)
{
    // Below this many records the free is quicker than the hand-off.
    constexpr std::size_t freedInPlace = 1000;
    if (!rows || rows.use_count() > 1 || rows->size() < freedInPlace)
        return;
    startOn(backgroundPool(), [rows = std::move(rows)]() mutable { rows.reset(); });
}

std::variant<CSVRecords, StatementReadFailure> readStatementFile(const std::filesystem::path& file)
{
    // One copy of the statement at a time: the bytes become the text, which goes once the records
    // are read.
    std::optional<std::string> text;
    try {
        text = CSV::decodeOwnedText(fileio::readChosenFile(file, maxStatementBytes));
    } catch (const FileError& error) {
        if (error.code() == std::errc::file_too_large)
            return StatementReadFailure::tooLarge;
        return StatementReadFailure::unreadable;
    } catch (const std::exception&) {
        return StatementReadFailure::unreadable;
    }
    if (!text)
        return StatementReadFailure::unreadable;
    CSVRecords records = CSV::readRecords(*text);
    if (records.empty())
        return StatementReadFailure::noRecords;
    return records;
}

std::string displayFileName(const std::filesystem::path& file)
{
    return text::validUtf8(file.filename().string());
}

std::string safeFileName(std::string_view name)
{
    // Linux file names hold any byte but "/" and NUL, and at most 255 bytes on the usual file systems;
    // the save panel adds the extension.
    constexpr std::size_t maxBytes = 255 - 1 - CSVDocument::fileExtension.size();
    std::string safe = text::validUtf8(name);
    for (char& c : safe)
        if (c == '/' || c == '\0')
            c = '-';
    if (safe.size() <= maxBytes)
        return safe;
    // Cut on a user-perceived character, so none is left half written: the longest prefix that fits
    // (prefix lengths grow with the character count).
    std::size_t fits = 0;
    std::size_t tooLong = text::graphemeCount(safe);
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        (text::prefixGraphemes(safe, middle).size() <= maxBytes ? fits : tooLong) = middle;
    }
    return text::prefixGraphemes(safe, fits);
}

std::string exportFileName(std::string_view title)
{
    return safeFileName("Orvanta " + std::string(title));
}

} // namespace orvanta
