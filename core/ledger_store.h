#pragma once
// LedgerStore: where a book's ledger file is, and its load, save (atomic and durable) and the move
// aside of a file that cannot be read. It holds the path only; every call works on the disk as it is.

#include "core/file_io.h"
#include "core/ledger.h"
#include "core/ledger_file.h"

#include <chrono>
#include <filesystem>

namespace orvanta {

// The ledger file is a link to another file (`target`, as the link names it). It is neither read nor
// written over: a save would put a new file in the link's place and the two would drift apart, and
// writing through it could change another book's file or a backup's copy.
class LedgerLinkError : public CoreError {
public:
    explicit LedgerLinkError(std::filesystem::path target);
    const std::filesystem::path& target() const noexcept { return target_; }

private:
    std::filesystem::path target_;
};

class LedgerStore {
public:
    // Thrown by load() for a file of a newer format; every other failure is a FileError or a
    // JsonDecodingError.
    using StoreError = LedgerFormatError;

    // `durability` is for benchmarks only: an unsynced save can be lost in a power cut.
    explicit LedgerStore(std::filesystem::path fileURL, fileio::Durability durability = fileio::Durability::synced)
        : fileURL_(std::move(fileURL))
        , durability_(durability)
    { }

    // "movimenti.json" in the data folder "Orvanta" of the user's data folder (which is created
    // when missing; "Orvanta" is not).
    static std::filesystem::path defaultFileURL();

    const std::filesystem::path& fileURL() const { return fileURL_; }

    // The book in the file; an empty book when there is no file (nothing is created). A link in the
    // file's place throws LedgerLinkError, a dangling one too.
    LedgerData load() const;
    // Writes the book, creating the file's folder when missing. A failure leaves the previous file
    // whole; a link in the file's place is left as it is (LedgerLinkError).
    void save(const LedgerData& data) const;
    // Renames the file to "movimenti-danneggiato-<whole seconds since 1970>.json" in the same
    // folder and returns the new path; fails (and leaves the file) when that name is taken.
    std::filesystem::path moveAsideDamagedFile(std::chrono::system_clock::time_point date) const;

private:
    std::filesystem::path fileURL_;
    fileio::Durability durability_;
};

} // namespace orvanta
