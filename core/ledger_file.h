#pragma once
// The ledger file "movimenti.json": one JSON object with the format version and the book's sixteen
// sections, pretty-printed with sorted keys. Movements are written by date, then id text; budgets as
// decimal texts; the two text sets as sorted arrays. Versions below 8 are read, later ones refused
// before any section is looked at.

#include "core/core_error.h"
#include "core/file_io.h"
#include "core/ledger.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// The file was written by a newer Orvanta (format `version`, 8 or more).
class LedgerFormatError : public CoreError {
public:
    explicit LedgerFormatError(std::int64_t version);
    std::int64_t version() const noexcept { return version_; }
    bool operator==(const LedgerFormatError& other) const { return version_ == other.version_; }

private:
    std::int64_t version_;
};

namespace ledgerfile {

inline constexpr std::int64_t writtenVersion = 7;
inline constexpr std::int64_t firstNewerVersion = 8;

// The file's bytes for a book.
std::string encode(const LedgerData& data);
// The same bytes handed to `sink` in pieces, so that the whole text is never held at once.
void encode(const LedgerData& data, const fileio::Sink& sink);

// The book in a file's bytes. Throws LedgerFormatError for version 8 and above, and
// JsonDecodingError for anything else that cannot be read (not JSON, a missing or null
// required key, a value of the wrong type, a record its own rules refuse).
LedgerData decode(std::string_view bytes);
// The same for bytes read with fileio::readFile(file, readPadding): they are parsed in place.
LedgerData decodePadded(const std::string& bytes);
inline constexpr std::size_t readPadding = 64;

// The reading that decode() tries first, for a text in any layout of the format (ours, or another
// program's: white space anywhere JSON allows it, keys in any order): the movements are parsed in
// slices of about `sliceBytes`, so that no parse of the whole text is ever held, on up to `threads`
// threads (0: as many as the cores this process may use); the book is the same whatever the number.
// nullopt for anything the complete decoder has to word (an error, a newer version), and for the
// rare text whose slices it could not cut (a text that holds what looks like the end of a movement).
// 128 KiB: each thread's parse buffers stay a few hundred pages, which a fresh process faults in.
inline constexpr std::size_t defaultSliceBytes = 128 << 10;
std::optional<LedgerData> decodeInSlices(
    std::string_view bytes, std::size_t sliceBytes = defaultSliceBytes, unsigned threads = 0);

// The book in the file at `file`, with decode()'s results and errors, and FileError for a file that
// cannot be read. A file that decodeInSlices() reads is read piece by piece as it is decoded, so that
// its whole text is never held.
LedgerData load(const std::filesystem::path& file);

// The complete decoder that decode() falls back to for anything but the common shape of a
// movement: the same results and errors, only slower. Tests compare the two.
LedgerData decodeWithDom(std::string_view bytes);

} // namespace ledgerfile
} // namespace orvanta
