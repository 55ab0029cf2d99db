#pragma once
// The model's pending CSV transfers: the records of a chosen bank statement waiting for the import
// sheet, and an exported document waiting for the save panel with the file name it proposes.

#include "core/csv_export.h"
#include "core/csv_reader.h"
#include "core/uuid.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvanta {

struct ImportSession {
    Uuid id; // new for every file read, so a second file opens a fresh sheet
    std::string fileName; // the file's last path component, extension included
    // The records as read (untrimmed, blank ones dropped); never empty. Shared, never changed: the sheet
    // and its conversions read them without a copy of their own.
    std::shared_ptr<const CSVRecords> rows;

    bool operator==(const ImportSession& other) const;
};

// Lets go of a statement's records; when that was the last hold on a large one, a pool thread frees it,
// so that the window does not wait on it.
void releaseStatement(std::shared_ptr<const CSVRecords> rows);

struct ExportRequest {
    CSVDocument document;
    std::string fileName; // proposed by the save panel, without extension

    bool operator==(const ExportRequest&) const = default;
};

// Why a chosen statement gave no records.
enum class StatementReadFailure {
    unreadable, // not readable (not a regular file), or neither UTF-8 nor Windows-1252
    noRecords, // readable, but every line is blank
    tooLarge, // over maxStatementBytes, refused before reading
};

// The largest statement read: the records and the converted rows take a few times the file's size.
inline constexpr std::uintmax_t maxStatementBytes = 100ULL * 1024 * 1024;

// Reads the whole file, decodes it (UTF-8, else Windows-1252) and splits it into records with the
// separator detected.
std::variant<CSVRecords, StatementReadFailure> readStatementFile(const std::filesystem::path& file);

// The last path component as text (invalid UTF-8 replaced), for messages and the session.
std::string displayFileName(const std::filesystem::path& file);

// "Orvanta " followed by the title, made safe as a Linux file name: "/" and NUL become "-", and the
// name is cut on a character boundary so that it still fits with the ".csv" extension.
std::string exportFileName(std::string_view title);
// The same rule for any proposed name (the whole-book export's "Orvanta").
std::string safeFileName(std::string_view name);

} // namespace orvanta
