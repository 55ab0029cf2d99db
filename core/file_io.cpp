#include "core/file_io.h"

#include "core/core_texts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <random>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orvanta {

namespace {

std::string describeFileError(
    FileError::Operation operation, const std::filesystem::path& path, const std::error_code& code)
{
    std::string_view pattern;
    switch (operation) {
    case FileError::Operation::read:
        pattern = "Non riesco a leggere «%@»: %@.";
        break;
    case FileError::Operation::write:
        pattern = "Non riesco a scrivere «%@»: %@.";
        break;
    case FileError::Operation::createFolder:
        pattern = "Non riesco a creare la cartella «%@»: %@.";
        break;
    case FileError::Operation::move:
        pattern = "Non riesco a spostare «%@»: %@.";
        break;
    case FileError::Operation::copy:
        pattern = "Non riesco a copiare «%@»: %@.";
        break;
    case FileError::Operation::remove:
        pattern = "Non riesco a eliminare «%@»: %@.";
        break;
    case FileError::Operation::list:
        pattern = "Non riesco a leggere il contenuto della cartella «%@»: %@.";
        break;
    case FileError::Operation::inspect:
        pattern = "Non riesco a leggere le informazioni di «%@»: %@.";
        break;
    }
    std::string name = path.filename().string();
    if (name.empty())
        name = path.string();
    return coreText(pattern, {name, code.message()});
}

std::chrono::system_clock::time_point changeTimeOf(const struct stat& info)
{
    auto sinceEpoch = std::chrono::seconds(info.st_ctim.tv_sec) + std::chrono::nanoseconds(info.st_ctim.tv_nsec);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

[[noreturn]] void fail(FileError::Operation operation, const std::filesystem::path& path, int error)
{
    throw FileError(operation, path, std::error_code(error, std::generic_category()));
}

// Closes on scope exit unless released; close errors on that path are ignored because the
// operation has already failed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd)
    { }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now and reports the result (close can report a deferred write error).
    int close()
    {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd);
    }

private:
    int fd_;
};

int openAtRetrying(int folder, const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::openat(folder, path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int openRetrying(const char* path, int flags, mode_t mode = 0)
{
    return openAtRetrying(AT_FDCWD, path, flags, mode);
}

// Opens `name` (relative to `folder`) to read a regular file, or answers -1 with errno set: a final
// link is refused (ELOOP) unless it may be followed, a pipe never blocks the open, and anything but
// a regular file is refused (EISDIR, EINVAL). A device can act on being opened, so the entry is
// looked at first; what was opened is looked at again, since the name may have been swapped.
int openRegularFile(int folder, const char* name, fileio::Links links, struct stat& info)
{
    const bool follow = links == fileio::Links::follow;
    struct stat before { };
    if (::fstatat(folder, name, &before, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    const auto refusal = [](const struct stat& status) {
        if (S_ISREG(status.st_mode))
            return 0;
        if (S_ISLNK(status.st_mode))
            return ELOOP;
        return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    };
    if (int error = refusal(before); error != 0) {
        errno = error;
        return -1;
    }
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW);
    const int fd = openAtRetrying(folder, name, flags);
    if (fd < 0)
        return -1;
    FileDescriptor guard(fd);
    const int error = ::fstat(fd, &info) != 0 ? errno : refusal(info);
    if (error != 0) {
        guard.close();
        errno = error;
        return -1;
    }
    return guard.release();
}

// Reads the regular file open at `fd` whole into `content`, never beyond the size fstat gives: 0
// or an errno. A file whose size changes while it is read (it grows, or a file of /proc that reports
// none) is read once more, then refused with EAGAIN.
int readWhole(int fd, std::size_t spareCapacity, std::string& content)
{
    std::array<char, 1 << 16> buffer {};
    for (int attempt = 0;; ++attempt) {
        struct stat info { };
        if (::fstat(fd, &info) != 0)
            return errno;
        const auto size = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
        content.clear();
        if (content.capacity() < size + spareCapacity) {
            content = std::string();
            content.reserve(size + spareCapacity);
            fileio::adviseHugePages(content.data(), content.capacity());
        }
        bool changed = false;
        while (content.size() < size) {
            const std::size_t want = std::min(buffer.size(), size - content.size());
            const ssize_t count = ::read(fd, buffer.data(), want);
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (count == 0) {
                changed = true; // shorter than it was
                break;
            }
            content.append(buffer.data(), static_cast<std::size_t>(count));
        }
        if (!changed) {
            char probe;
            ssize_t count;
            do
                count = ::read(fd, &probe, 1);
            while (count < 0 && errno == EINTR);
            if (count < 0)
                return errno;
            changed = count > 0; // longer than it was
        }
        if (!changed)
            return 0;
        if (attempt >= 1 || ::lseek(fd, 0, SEEK_SET) != 0)
            return EAGAIN;
    }
}

// 0 or the errno of the first failure.
int writeAll(int fd, std::string_view bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// 0 or the errno. A file system that cannot flush folders (EINVAL) has nothing more to flush:
// the file's own data was flushed before.
int syncFolder(const std::filesystem::path& folder)
{
    int fd = openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    FileDescriptor guard(fd);
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return errno;
    if (guard.close() != 0)
        return errno;
    return 0;
}

// Drawn from the kernel at every call: a generator seeded once would hand a forked child the
// parent's next names.
std::uint64_t randomValue()
{
    std::uint64_t value = 0;
    auto* bytes = reinterpret_cast<char*>(&value);
    std::size_t filled = 0;
    while (filled < sizeof value) {
        const ssize_t count = ::getrandom(bytes + filled, sizeof value - filled, 0);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            std::random_device device;
            return (static_cast<std::uint64_t>(device()) << 32) ^ device();
        }
        filled += static_cast<std::size_t>(count);
    }
    return value;
}

constexpr std::size_t randomSuffixLength = 16;

std::string randomSuffix()
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    std::uint64_t value = randomValue();
    for (std::size_t i = 0; i < randomSuffixLength; ++i) {
        text.push_back(digits[value & 0xF]);
        value >>= 4;
    }
    return text;
}

// Writes to a new file created at `path` (exclusively, for the temporary file of an atomic write,
// which stays locked while it is written so that no other write takes it for abandoned); on failure
// the file is removed. Answers the written file's modification time.
timespec writeNewFile(const std::filesystem::path& path, const std::filesystem::path& reportedPath,
    const fileio::Producer& produce, mode_t mode, fileio::Durability durability, bool exclusive)
{
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    int fd = openRetrying(path.c_str(), flags, mode);
    if (fd < 0)
        fail(FileError::Operation::write, reportedPath, errno);
    FileDescriptor guard(fd);
    if (exclusive) {
        ::flock(fd, LOCK_EX | LOCK_NB); // a new file: nobody else can hold it
        ::fchmod(fd, mode); // the umask may have narrowed the mode given to open()
    }
    try {
        produce([&](std::string_view bytes) {
            if (int error = writeAll(fd, bytes); error != 0)
                fail(FileError::Operation::write, reportedPath, error);
        });
    } catch (...) {
        guard.close();
        ::unlink(path.c_str());
        throw;
    }
    int error = 0;
    // A failed fsync is final: the kernel may already have dropped the dirty pages, so a second
    // fsync could succeed without the data being on disk.
    if (durability == fileio::Durability::synced && ::fsync(fd) != 0)
        error = errno;
    struct stat info { };
    if (error == 0 && ::fstat(fd, &info) != 0)
        error = errno;
    if (error == 0 && guard.close() != 0)
        error = errno;
    if (error != 0) {
        ::unlink(path.c_str());
        fail(FileError::Operation::write, reportedPath, error);
    }
    return info.st_mtim;
}

std::string temporaryPrefix(const std::filesystem::path& file)
{
    std::string prefix = ".";
    prefix += file.filename().string();
    prefix += ".tmp-";
    return prefix;
}

bool isTemporaryName(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || name.size() != prefix.size() + randomSuffixLength)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
        [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

bool isBefore(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Removes the temporary files of `file` that writes killed mid-way left in its folder: only names of
// our own writer's pattern, regular files, modified abandonedAfter or more before `written` (the new
// file's time, so no clock is read here), and held locked by no running write. A clean-up that fails
// leaves the rest for the next write: the write it follows has succeeded.
void removeAbandonedTemporaries(const std::filesystem::path& file, timespec written)
{
    try {
        const auto folder = fileio::OpenFolder::open(folderOf(file), FileError::Operation::remove);
        if (!folder)
            return;
        const std::string prefix = temporaryPrefix(file);
        timespec cutoff = written;
        cutoff.tv_sec -= fileio::abandonedAfter.count();
        for (const std::string& name : folder->names()) {
            if (!isTemporaryName(name, prefix))
                continue;
            struct stat entry { };
            if (::fstatat(folder->descriptor(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISREG(entry.st_mode) || isBefore(cutoff, entry.st_mtim))
                continue;
            const int fd = openAtRetrying(
                folder->descriptor(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
            if (fd < 0)
                continue;
            FileDescriptor guard(fd);
            struct stat opened { };
            if (::fstat(fd, &opened) != 0 || opened.st_ino != entry.st_ino || opened.st_dev != entry.st_dev)
                continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
                continue; // a running write owns it
            ::unlinkat(folder->descriptor(), name.c_str(), 0);
        }
    } catch (const FileError&) { }
}

// The names of the entries left to read in `directory`, "." and ".." aside.
std::vector<std::string> readNames(DIR* directory, const std::filesystem::path& reported)
{
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(directory);
        if (entry == nullptr) {
            if (errno != 0)
                fail(FileError::Operation::list, reported, errno);
            break;
        }
        std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        names.emplace_back(name);
    }
    return names;
}

// The names of the entries of the folder open at `fd` (the descriptor stays open).
std::vector<std::string> namesAt(int fd, const std::filesystem::path& reported)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        fail(FileError::Operation::list, reported, errno);
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::fdopendir(copy), ::closedir);
    if (!directory) {
        const int error = errno;
        ::close(copy);
        fail(FileError::Operation::list, reported, error);
    }
    ::rewinddir(directory.get()); // the copy shares its position with `fd`
    return readNames(directory.get(), reported);
}

// Opens the real sub-folder `name` of the folder open at `folder`, or answers -1 with errno set.
int openSubfolder(int folder, const char* name)
{
    return openAtRetrying(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Removes `name` from the folder open at `folder`: a file or a link by unlinking it, a folder by
// emptying it through its own descriptor first. Missing is no error.
void removeAt(int folder, const std::string& name, const std::filesystem::path& reported)
{
    if (::unlinkat(folder, name.c_str(), 0) == 0)
        return;
    const int error = errno;
    if (error == ENOENT)
        return;
    if (error != EISDIR && error != EPERM)
        fail(FileError::Operation::remove, reported, error);
    const int child = openSubfolder(folder, name.c_str());
    if (child < 0) {
        if (errno == ENOENT)
            return;
        fail(FileError::Operation::remove, reported, errno == ENOTDIR ? error : errno);
    }
    FileDescriptor guard(child);
    for (const std::string& entry : namesAt(child, reported))
        removeAt(child, entry, reported / entry);
    guard.close();
    if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        fail(FileError::Operation::remove, reported, errno);
}

// Copies the regular file `fromName` of the folder open at `fromFolder` to the new file `toName` of
// the folder open at `toFolder` (see fileio::copyFile); the paths are for messages only.
bool copyRegularAt(int fromFolder, const char* fromName, int toFolder, const char* toName,
    const std::filesystem::path& from, const std::filesystem::path& to, std::optional<std::uintmax_t> maxBytes,
    fileio::Links links)
{
    struct stat info { };
    const int source = openRegularFile(fromFolder, fromName, links, info);
    if (source < 0)
        fail(FileError::Operation::copy, from, errno);
    FileDescriptor sourceGuard(source);
    const auto size = static_cast<std::uintmax_t>(info.st_size > 0 ? info.st_size : 0);
    if (maxBytes && size > *maxBytes)
        return false;

    const int target = openAtRetrying(toFolder, toName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (target < 0)
        fail(FileError::Operation::copy, to, errno);
    FileDescriptor targetGuard(target);
    auto abandon = [&](const std::filesystem::path& path, int error) {
        targetGuard.close();
        ::unlinkat(toFolder, toName, 0);
        fail(FileError::Operation::copy, path, error);
    };

    std::uintmax_t copied = 0;
    std::vector<char> buffer(1 << 20);
    // One byte past the size: a source that grows while copied is refused, never copied without end.
    while (copied <= size) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uintmax_t>(buffer.size(), size - copied + 1));
        const ssize_t count = ::read(source, buffer.data(), want);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            abandon(from, errno);
        }
        if (count == 0)
            break;
        copied += static_cast<std::uintmax_t>(count);
        if (copied > size)
            break;
        if (int error = writeAll(target, std::string_view(buffer.data(), static_cast<std::size_t>(count))); error != 0)
            abandon(to, error);
    }
    if (copied != size)
        abandon(from, EAGAIN);
    ::fchmod(target, info.st_mode & 07777);
    const std::array<timespec, 2> times {info.st_atim, info.st_mtim};
    ::futimens(target, times.data());
    int error = ::fsync(target) != 0 ? errno : 0;
    if (error == 0 && targetGuard.close() != 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(toFolder, toName, 0);
        fail(FileError::Operation::copy, to, error);
    }
    return true;
}

// Copies the entries of the folder open at `from` into the folder open at `to`: real sub-folders
// with their content and regular files; every other entry's path (relative to the copy's root) is
// added to `skipped`.
void copyFolderContent(int from, const std::filesystem::path& fromPath, int to, const std::filesystem::path& toPath,
    const std::filesystem::path& relative, std::vector<std::filesystem::path>& skipped)
{
    for (const std::string& name : namesAt(from, fromPath)) {
        struct stat entry { };
        if (::fstatat(from, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            fail(FileError::Operation::copy, fromPath / name, errno);
        if (S_ISREG(entry.st_mode)) {
            copyRegularAt(from, name.c_str(), to, name.c_str(), fromPath / name, toPath / name, std::nullopt,
                fileio::Links::refuse);
        } else if (S_ISDIR(entry.st_mode)) {
            const int source = openSubfolder(from, name.c_str());
            if (source < 0)
                fail(FileError::Operation::copy, fromPath / name, errno == ENOTDIR ? ELOOP : errno);
            FileDescriptor sourceGuard(source);
            if (::mkdirat(to, name.c_str(), 0700) != 0)
                fail(FileError::Operation::copy, toPath / name, errno);
            const int target = openSubfolder(to, name.c_str());
            if (target < 0)
                fail(FileError::Operation::copy, toPath / name, errno);
            FileDescriptor targetGuard(target);
            copyFolderContent(source, fromPath / name, target, toPath / name, relative / name, skipped);
            ::fchmod(target, entry.st_mode & 07777);
            if (::fsync(target) != 0 && errno != EINVAL && errno != ENOTSUP)
                fail(FileError::Operation::copy, toPath / name, errno);
        } else {
            skipped.push_back(relative / name);
        }
    }
}

} // namespace

FileError::FileError(Operation operation, std::filesystem::path path, std::error_code code)
    : CoreError(describeFileError(operation, path, code))
    , operation_(operation)
    , path_(std::move(path))
    , code_(code)
{ }

namespace fileio {

void adviseHugePages(const void* block, std::size_t bytes)
{
    constexpr std::uintptr_t huge = std::uintptr_t {2} << 20;
    if (block == nullptr)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t end = start + bytes;
    const std::uintptr_t first = (start + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = end & ~(huge - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

std::string readFile(const std::filesystem::path& file, std::size_t spareCapacity)
{
    struct stat info { };
    const int fd = openRegularFile(AT_FDCWD, file.c_str(), Links::refuse, info);
    if (fd < 0)
        fail(FileError::Operation::read, file, errno);
    FileDescriptor guard(fd);
    std::string content;
    if (int error = readWhole(fd, spareCapacity, content); error != 0)
        fail(FileError::Operation::read, file, error);
    return content;
}

FileReader::FileReader(const std::filesystem::path& file)
{
    struct stat info { };
    fd_ = openRegularFile(AT_FDCWD, file.c_str(), Links::refuse, info);
    if (fd_ < 0)
        fail(FileError::Operation::read, file, errno);
    size_ = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
}

FileReader::~FileReader()
{
    ::close(fd_);
}

bool FileReader::read(std::size_t offset, std::size_t count, std::string& out) const
{
    if (offset > size_ || count > size_ - offset)
        return false;
    const std::size_t start = out.size();
    out.resize(start + count);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd_, out.data() + start + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            out.resize(start);
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool FileReader::unchanged() const
{
    struct stat info { };
    if (::fstat(fd_, &info) != 0 || info.st_size < 0 || static_cast<std::size_t>(info.st_size) != size_)
        return false;
    char probe;
    ssize_t got;
    do
        got = ::pread(fd_, &probe, 1, static_cast<off_t>(size_));
    while (got < 0 && errno == EINTR);
    return got == 0;
}

std::string readChosenFile(const std::filesystem::path& file, std::uintmax_t maxBytes)
{
    struct stat info { };
    const int fd = openRegularFile(AT_FDCWD, file.c_str(), Links::follow, info);
    if (fd < 0)
        fail(FileError::Operation::read, file, errno);
    FileDescriptor guard(fd);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        fail(FileError::Operation::read, file, EFBIG);
    std::string content;
    if (int error = readWhole(fd, 0, content); error != 0)
        fail(FileError::Operation::read, file, error);
    return content;
}

void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, Durability durability)
{
    writeFileAtomically(
        file, [bytes](const Sink& write) { write(bytes); }, durability);
}

void writeFileAtomically(const std::filesystem::path& file, const Producer& produce, Durability durability)
{
    const std::filesystem::path folder = folderOf(file);
    // Keep the permissions of the file being replaced; a new file is private to the user.
    mode_t mode = 0600;
    struct stat existing { };
    if (::stat(file.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode = existing.st_mode & 07777;

    std::filesystem::path temporary;
    timespec written {};
    for (int attempt = 0;; ++attempt) {
        temporary = folder / (temporaryPrefix(file) + randomSuffix());
        try {
            written = writeNewFile(temporary, file, produce, mode, durability, true);
            break;
        } catch (const FileError& error) {
            if (error.code() != std::errc::file_exists || attempt >= 8)
                throw;
        }
    }

    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        fail(FileError::Operation::write, file, error);
    }
    if (durability == Durability::synced) {
        if (int error = syncFolder(folder); error != 0)
            fail(FileError::Operation::write, file, error);
    }
    removeAbandonedTemporaries(file, written);
}

void writeFile(const std::filesystem::path& file, std::string_view bytes, Durability durability)
{
    writeNewFile(
        file, file, [bytes](const Sink& write) { write(bytes); }, 0600, durability, false);
    if (durability == Durability::synced) {
        if (int error = syncFolder(folderOf(file)); error != 0)
            fail(FileError::Operation::write, file, error);
    }
}

void createFolders(const std::filesystem::path& folder)
{
    if (folder.empty())
        return;
    std::filesystem::path current;
    for (const auto& part : folder) {
        current /= part;
        if (part == current.root_path() || part.empty() || part == ".")
            continue;
        if (::mkdir(current.c_str(), 0700) == 0) {
            if (int error = syncFolder(folderOf(current)); error != 0)
                fail(FileError::Operation::createFolder, current, error);
            continue;
        }
        int error = errno;
        struct stat info { };
        if (error == EEXIST) {
            if (::stat(current.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                continue;
            fail(FileError::Operation::createFolder, current, ENOTDIR);
        }
        // A parent we may not write to but that exists already (EACCES on mkdir of "/home").
        if (::stat(current.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        fail(FileError::Operation::createFolder, current, error);
    }
}

void moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        if (int error = syncFolder(folderOf(to)); error != 0)
            fail(FileError::Operation::move, from, error);
        return;
    }
    int error = errno;
    if (error != EINVAL && error != ENOSYS)
        fail(FileError::Operation::move, from, error);
    // File systems without the no-replace flag: a hard link refuses an existing name as well.
    if (::link(from.c_str(), to.c_str()) != 0)
        fail(FileError::Operation::move, from, errno);
    if (::unlink(from.c_str()) != 0) {
        error = errno;
        ::unlink(to.c_str());
        fail(FileError::Operation::move, from, error);
    }
    if (int syncError = syncFolder(folderOf(to)); syncError != 0)
        fail(FileError::Operation::move, from, syncError);
}

void moveReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        fail(FileError::Operation::move, from, errno);
    if (int error = syncFolder(folderOf(to)); error != 0)
        fail(FileError::Operation::move, from, error);
}

bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
    std::optional<std::uintmax_t> maxBytes, Links links)
{
    if (!copyRegularAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), from, to, maxBytes, links))
        return false;
    if (int syncError = syncFolder(folderOf(to)); syncError != 0)
        fail(FileError::Operation::copy, to, syncError);
    return true;
}

std::vector<std::filesystem::path> copyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const std::optional<OpenFolder> source = OpenFolder::open(from, FileError::Operation::copy);
    if (!source)
        fail(FileError::Operation::copy, from, ENOENT);
    struct stat info { };
    if (::fstat(source->descriptor(), &info) != 0)
        fail(FileError::Operation::copy, from, errno);
    if (::mkdir(to.c_str(), 0700) != 0)
        fail(FileError::Operation::copy, to, errno);
    const int target = openSubfolder(AT_FDCWD, to.c_str());
    if (target < 0)
        fail(FileError::Operation::copy, to, errno);
    FileDescriptor guard(target);
    std::vector<std::filesystem::path> skipped;
    copyFolderContent(source->descriptor(), from, target, to, {}, skipped);
    ::fchmod(target, info.st_mode & 07777);
    if (::fsync(target) != 0 && errno != EINVAL && errno != ENOTSUP)
        fail(FileError::Operation::copy, to, errno);
    if (int error = syncFolder(folderOf(to)); error != 0)
        fail(FileError::Operation::copy, to, error);
    return skipped;
}

void createFolder(const std::filesystem::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0)
        fail(FileError::Operation::createFolder, folder, errno);
    if (int error = syncFolder(folderOf(folder)); error != 0)
        fail(FileError::Operation::createFolder, folder, error);
}

bool isRealFolder(const std::filesystem::path& folder)
{
    struct stat info { };
    if (::lstat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    fail(FileError::Operation::inspect, folder, errno);
}

namespace {

std::string stagingPrefix(std::string_view prefix)
{
    std::string text(1, '.');
    text += prefix;
    return text;
}

} // namespace

StagingFolder::StagingFolder(const std::filesystem::path& parent, std::string_view prefix)
{
    for (int attempt = 0;; ++attempt) {
        path_ = parent / (stagingPrefix(prefix) + randomSuffix());
        if (::mkdir(path_.c_str(), 0700) == 0)
            break;
        if (errno != EEXIST || attempt >= 8)
            fail(FileError::Operation::createFolder, path_, errno);
    }
    fd_ = openSubfolder(AT_FDCWD, path_.c_str());
    if (fd_ < 0) {
        const int error = errno;
        ::rmdir(path_.c_str());
        fail(FileError::Operation::createFolder, path_, error);
    }
    // A new folder: nobody else can hold it yet. The lock tells a later clean-up that it is in use.
    ::flock(fd_, LOCK_EX | LOCK_NB);
}

StagingFolder::~StagingFolder()
{
    if (!published_) {
        try {
            removeItem(path_);
        } catch (const FileError&) {
            // Left for removeAbandonedStagingFolders once the lock below is gone.
        }
    }
    ::close(fd_);
}

void StagingFolder::publish(const std::filesystem::path& to)
{
    // Everything copied in was flushed with its folder; the folder's own entry list is flushed here, so
    // that the name never appears over a folder whose content a power cut could still take away.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != ENOTSUP)
        fail(FileError::Operation::move, path_, errno);
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        int error = errno;
        if (error != EINVAL && error != ENOSYS)
            fail(FileError::Operation::move, to, error);
        // File systems without the no-replace flag: rename() would put a folder over an empty one.
        if (itemExists(to))
            fail(FileError::Operation::move, to, EEXIST);
        if (::rename(path_.c_str(), to.c_str()) != 0)
            fail(FileError::Operation::move, to, errno);
    }
    published_ = true;
    path_ = to;
    if (int error = syncFolder(folderOf(to)); error != 0)
        fail(FileError::Operation::move, to, error);
}

void removeAbandonedStagingFolders(const std::filesystem::path& parent, std::string_view prefix)
{
    try {
        const std::optional<OpenFolder> folder = OpenFolder::open(parent, FileError::Operation::remove);
        if (!folder)
            return;
        const std::string start = stagingPrefix(prefix);
        for (const std::string& name : folder->names()) {
            if (!isTemporaryName(name, start))
                continue;
            const int fd = openSubfolder(folder->descriptor(), name.c_str());
            if (fd < 0)
                continue;
            FileDescriptor guard(fd);
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
                continue; // a running staging owns it
            try {
                folder->remove(name);
            } catch (const FileError&) { }
        }
    } catch (const FileError&) { }
}

void removeItem(const std::filesystem::path& item)
{
    const std::filesystem::path path = item.has_filename() ? item : item.parent_path();
    const int folder = openRetrying(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        if (errno == ENOENT)
            return;
        fail(FileError::Operation::remove, path, errno);
    }
    FileDescriptor guard(folder);
    removeAt(folder, path.filename().string(), path);
}

std::optional<OpenFolder> OpenFolder::open(const std::filesystem::path& folder, FileError::Operation operation)
{
    const int fd = openSubfolder(AT_FDCWD, folder.c_str());
    if (fd >= 0)
        return OpenFolder(fd, folder);
    int error = errno;
    if (error == ENOENT)
        return std::nullopt;
    struct stat info { };
    if (error == ENOTDIR && ::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        error = ELOOP;
    fail(operation, folder, error);
}

OpenFolder::OpenFolder(int fd, std::filesystem::path path)
    : fd_(fd)
    , path_(std::move(path))
{ }

OpenFolder::OpenFolder(OpenFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
    , path_(std::move(other.path_))
{ }

OpenFolder::~OpenFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::vector<std::string> OpenFolder::names() const
{
    return namesAt(fd_, path_);
}

std::optional<std::chrono::system_clock::time_point> OpenFolder::changeTime(const std::string& name) const
{
    struct stat info { };
    if (::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return changeTimeOf(info);
}

void OpenFolder::remove(const std::string& name) const
{
    removeAt(fd_, name, path_ / name);
}

bool isLink(const std::filesystem::path& item)
{
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(item, error));
}

bool itemExists(const std::filesystem::path& item)
{
    struct stat info { };
    if (::lstat(item.c_str(), &info) == 0)
        return true;
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    fail(FileError::Operation::inspect, item, errno);
}

bool fileExists(const std::filesystem::path& file)
{
    struct stat info { };
    if (::stat(file.c_str(), &info) == 0)
        return true;
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    fail(FileError::Operation::inspect, file, errno);
}

bool folderExists(const std::filesystem::path& folder)
{
    struct stat info { };
    if (::stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    fail(FileError::Operation::inspect, folder, errno);
}

std::vector<std::string> listFolder(const std::filesystem::path& folder)
{
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory)
        fail(FileError::Operation::list, folder, errno);
    return readNames(directory.get(), folder);
}

std::optional<std::chrono::system_clock::time_point> attributeChangeTime(const std::filesystem::path& item)
{
    struct stat info { };
    if (::lstat(item.c_str(), &info) != 0)
        return std::nullopt;
    return changeTimeOf(info);
}

std::filesystem::path userDataFolder()
{
    std::filesystem::path folder;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/') {
        folder = dataHome;
    } else {
        std::string home;
        if (const char* value = std::getenv("HOME"); value != nullptr && value[0] == '/') {
            home = value;
        } else {
            std::vector<char> buffer(16384);
            passwd entry {};
            passwd* found = nullptr;
            if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
                && found->pw_dir != nullptr && found->pw_dir[0] == '/')
                home = found->pw_dir;
        }
        if (home.empty())
            fail(FileError::Operation::inspect, "~/.local/share", ENOENT);
        folder = std::filesystem::path(home) / ".local" / "share";
    }
    createFolders(folder);
    return folder;
}

bool isPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

} // namespace fileio

} // namespace orvanta
