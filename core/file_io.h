#pragma once
// The file operations of the storage types, on POSIX calls so that every failure (a short write, a
// failed fsync, a rename that would replace an existing name) is seen and reported, never retried.
//
// A book's folder may hold anything a user or another program put there. Files of a book are opened
// without following a link in their last component and without waiting on a pipe, only regular
// files are read, and never beyond the size they had when opened; folders are opened once and acted
// on relative to that descriptor, so nothing swapped in between a check and the act is touched.

#include "core/core_error.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace orvanta {

// A failed file operation: what was attempted, on which path, and the system's error code.
class FileError : public CoreError {
public:
    enum class Operation { read, write, createFolder, move, copy, remove, list, inspect };
    FileError(Operation operation, std::filesystem::path path, std::error_code code);
    Operation operation() const noexcept { return operation_; }
    const std::filesystem::path& path() const noexcept { return path_; }
    const std::error_code& code() const noexcept { return code_; }

private:
    Operation operation_;
    std::filesystem::path path_;
    std::error_code code_;
};

namespace fileio {

// Whether writes wait for the disk (fsync). Only benchmarks turn it off.
enum class Durability { synced, unsynced };

// Whether a link in the last component of a path is followed: a file the user chose may be a link,
// a file of a book never is (a link there is refused with ELOOP).
enum class Links { refuse, follow };

// The whole content of a book's regular file (a link, a pipe, a device or a folder is refused with a
// read error naming it). `spareCapacity` bytes are reserved beyond the content (for parsers that
// read past the end). A file whose size changes while it is read is read again, and refused (EAGAIN)
// when it keeps changing.
std::string readFile(const std::filesystem::path& file, std::size_t spareCapacity = 0);
// The same for a file the user chose (links followed); one of more than `maxBytes` bytes is refused
// with EFBIG before anything is read.
std::string readChosenFile(const std::filesystem::path& file, std::uintmax_t maxBytes);
// Asks the kernel to back the whole 2 MiB pages within the first `bytes` of a large, not yet touched
// buffer with huge pages: a fresh page costs a fault, and a book's file and its parse need tens of
// thousands of them. A hint only: nothing changes for the buffer's content.
void adviseHugePages(const void* block, std::size_t bytes);

// A book's regular file held open to be read piece by piece, so that a large file is never held
// whole (the same refusals and errors as readFile). Its size is the one it had when opened.
class FileReader {
public:
    explicit FileReader(const std::filesystem::path& file);
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    std::size_t size() const { return size_; }
    // Appends the `count` bytes at `offset` to `out`. False when the file no longer holds them as it
    // did when opened (it shrank) or a read fails: the caller then reads the file whole.
    bool read(std::size_t offset, std::size_t count, std::string& out) const;
    // Whether the file still has the size it had when opened (nothing was added past its end).
    bool unchanged() const;

private:
    int fd_;
    std::size_t size_ = 0;
};

// Receives the bytes of a file being written, piece by piece.
using Sink = std::function<void(std::string_view)>;
// Writes a file's content into the sink it is given.
using Producer = std::function<void(const Sink&)>;

// Replaces `file` with `bytes` so that a reader (or a crash) sees the old content or the new,
// never a mixture: a temporary file in the same folder is written, flushed, renamed over `file`,
// then the folder is flushed. Any failure throws and leaves the previous file whole (a failure of
// the final folder flush is reported too, though the new content is then already in place).
// After a successful write, the temporary files of the same file that earlier writes left behind (a
// process killed mid-write) are removed: those at least abandonedAfter older than the new one that
// no running write holds locked.
void writeFileAtomically(
    const std::filesystem::path& file, std::string_view bytes, Durability durability = Durability::synced);
// The same, with the content written piece by piece by `produce` (an exception it throws ends the
// write, leaving the previous file whole).
void writeFileAtomically(
    const std::filesystem::path& file, const Producer& produce, Durability durability = Durability::synced);

// A plain (not atomic) write of a new or truncated file, flushed to disk.
void writeFile(const std::filesystem::path& file, std::string_view bytes, Durability durability = Durability::synced);

// mkdir -p; the parent of each folder made is flushed so the new entries survive a power loss.
void createFolders(const std::filesystem::path& folder);

// How old a temporary file of an atomic write must be before another write may remove it.
inline constexpr std::chrono::seconds abandonedAfter {60};

// Renames `from` to `to`, failing (EEXIST) when `to` already exists.
void moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames `from` over `to` (replacing it) and flushes the folder of `to`.
void moveReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies a regular file's bytes to a new file `to` (which must not exist), keeping the source's
// permission bits and modification time, flushed to disk. When `maxBytes` is given and the
// source holds more, the copy is removed and false is returned. Anything but a regular file is
// refused (a link too, unless `links` says to follow it), and so is a source that changes size
// while it is copied (EAGAIN).
bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
    std::optional<std::uintmax_t> maxBytes = std::nullopt, Links links = Links::refuse);

// Copies the real folder at `from` (a link there is refused with ELOOP) with its regular files and
// real sub-folders into a new folder `to`. Links, pipes, sockets and devices inside are left out:
// their paths relative to `from` are returned.
std::vector<std::filesystem::path> copyFolder(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes one new folder; fails (EEXIST) when anything is already at the path.
void createFolder(const std::filesystem::path& folder);

// Whether a real folder (not a link to one) is at the path.
bool isRealFolder(const std::filesystem::path& folder);

// A new hidden folder ".<prefix><random>" in which something is put together that must appear under
// its final name only once it is complete. It is held locked while this object lives; publish()
// flushes it and renames it into place. A process killed before that leaves only the hidden folder,
// which removeAbandonedStagingFolders() takes away once nobody holds it. Not published, the folder is
// removed when this object goes.
class StagingFolder {
public:
    // `parent` must exist.
    StagingFolder(const std::filesystem::path& parent, std::string_view prefix);
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    ~StagingFolder();

    const std::filesystem::path& path() const { return path_; }
    // Renames the folder to `to`, in the same parent; fails with EEXIST (the folder stays staged)
    // when something is at `to` already.
    void publish(const std::filesystem::path& to);

private:
    int fd_ = -1;
    std::filesystem::path path_;
    bool published_ = false;
};

// Removes the folders of `parent` that StagingFolders of `prefix` left unpublished and that no
// living StagingFolder holds. A failure leaves the rest for the next time.
void removeAbandonedStagingFolders(const std::filesystem::path& parent, std::string_view prefix);

// Removes a file, a link (not its target) or a folder with its content, never following a link
// inside it. Missing is no error.
void removeItem(const std::filesystem::path& item);

// A real folder held open: its entries are listed, inspected and removed relative to it, so a
// link or folder swapped in after the check is never followed.
class OpenFolder {
public:
    // Nothing when no entry is at the path; a link is refused with ELOOP, anything else that is not
    // a folder with ENOTDIR (a FileError of `operation`).
    static std::optional<OpenFolder> open(const std::filesystem::path& folder, FileError::Operation operation);
    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&&) = delete;
    ~OpenFolder();

    const std::filesystem::path& path() const { return path_; }
    int descriptor() const { return fd_; }
    // The names of the direct entries, in the order the file system lists them.
    std::vector<std::string> names() const;
    // When the entry's metadata last changed (set when a copy is made in the folder); nothing when
    // the entry cannot be inspected.
    std::optional<std::chrono::system_clock::time_point> changeTime(const std::string& name) const;
    // Removes the entry: a file or a link (never its target), or a folder with its content.
    void remove(const std::string& name) const;

private:
    OpenFolder(int fd, std::filesystem::path path);
    int fd_;
    std::filesystem::path path_;
};

// Whether something (a file, a folder, a link even when dangling) is at the path. Errors other
// than "not there" throw.
bool itemExists(const std::filesystem::path& item);
// Whether a regular file or a folder (following links) is at the path.
bool fileExists(const std::filesystem::path& file);
// Whether the entry at the path is a symbolic link, dangling or not; false when nothing can be read there.
bool isLink(const std::filesystem::path& item);
bool folderExists(const std::filesystem::path& folder);

// The names of a folder's direct entries, in the order the file system lists them.
std::vector<std::string> listFolder(const std::filesystem::path& folder);

// The time the entry's metadata last changed (set when a copy is made in a folder); nullopt when
// the entry cannot be inspected.
std::optional<std::chrono::system_clock::time_point> attributeChangeTime(const std::filesystem::path& item);

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share;
// created when missing.
std::filesystem::path userDataFolder();

// A name that stands for exactly one entry inside a folder: not empty, not "." or "..", no "/",
// no "\" and no NUL.
bool isPlainFileName(std::string_view name);

} // namespace fileio
} // namespace orvanta
