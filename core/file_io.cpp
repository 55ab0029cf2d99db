#include "core/file_io.h"

#include "core/core_texts.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

int openRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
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

std::string randomSuffix()
{
    static thread_local std::mt19937_64 generator {std::random_device {}()};
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    std::uint64_t value = generator();
    for (int i = 0; i < 16; ++i) {
        text.push_back(digits[value & 0xF]);
        value >>= 4;
    }
    return text;
}

// Writes to a new file created exclusively at `path`; on failure the file is removed.
void writeNewFile(const std::filesystem::path& path, const std::filesystem::path& reportedPath,
    const fileio::Producer& produce, mode_t mode, fileio::Durability durability, bool exclusive)
{
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    int fd = openRetrying(path.c_str(), flags, mode);
    if (fd < 0)
        fail(FileError::Operation::write, reportedPath, errno);
    FileDescriptor guard(fd);
    if (exclusive)
        ::fchmod(fd, mode); // the umask may have narrowed the mode given to open()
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
    if (error == 0 && guard.close() != 0)
        error = errno;
    if (error != 0) {
        ::unlink(path.c_str());
        fail(FileError::Operation::write, reportedPath, error);
    }
}

void copyFolderContent(const std::filesystem::path& from, const std::filesystem::path& to);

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
    int fd = openRetrying(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(FileError::Operation::read, file, errno);
    FileDescriptor guard(fd);
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        fail(FileError::Operation::read, file, errno);
    if (S_ISDIR(info.st_mode))
        fail(FileError::Operation::read, file, EISDIR);
    std::string content;
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        content.reserve(static_cast<std::size_t>(info.st_size) + spareCapacity);
        adviseHugePages(content.data(), content.capacity());
    }
    std::array<char, 1 << 16> buffer {};
    for (;;) {
        ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            fail(FileError::Operation::read, file, errno);
        }
        if (count == 0)
            break;
        content.append(buffer.data(), static_cast<std::size_t>(count));
    }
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
    for (int attempt = 0;; ++attempt) {
        std::string name = ".";
        name += file.filename().string();
        name += ".tmp-";
        name += randomSuffix();
        temporary = folder / name;
        try {
            writeNewFile(temporary, file, produce, mode, durability, true);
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

bool copyFile(
    const std::filesystem::path& from, const std::filesystem::path& to, std::optional<std::uintmax_t> maxBytes)
{
    int source = openRetrying(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        fail(FileError::Operation::copy, from, errno);
    FileDescriptor sourceGuard(source);
    struct stat info { };
    if (::fstat(source, &info) != 0)
        fail(FileError::Operation::copy, from, errno);
    if (!S_ISREG(info.st_mode))
        fail(FileError::Operation::copy, from, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);

    int target = openRetrying(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (target < 0)
        fail(FileError::Operation::copy, to, errno);
    FileDescriptor targetGuard(target);
    auto abandon = [&](int error) {
        targetGuard.close();
        ::unlink(to.c_str());
        fail(FileError::Operation::copy, error == 0 ? to : from, error == 0 ? EIO : error);
    };

    std::uintmax_t copied = 0;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        ssize_t count = ::read(source, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        if (count == 0)
            break;
        copied += static_cast<std::uintmax_t>(count);
        if (maxBytes && copied > *maxBytes) {
            targetGuard.close();
            ::unlink(to.c_str());
            return false;
        }
        if (int error = writeAll(target, std::string_view(buffer.data(), static_cast<std::size_t>(count)));
            error != 0) {
            targetGuard.close();
            ::unlink(to.c_str());
            fail(FileError::Operation::copy, to, error);
        }
    }
    ::fchmod(target, info.st_mode & 07777);
    const std::array<timespec, 2> times {info.st_atim, info.st_mtim};
    ::futimens(target, times.data());
    int error = ::fsync(target) != 0 ? errno : 0;
    if (error == 0 && targetGuard.close() != 0)
        error = errno;
    if (error != 0) {
        ::unlink(to.c_str());
        fail(FileError::Operation::copy, to, error);
    }
    if (int syncError = syncFolder(folderOf(to)); syncError != 0)
        fail(FileError::Operation::copy, to, syncError);
    return true;
}

void copyItem(const std::filesystem::path& from, const std::filesystem::path& to)
{
    struct stat info { };
    if (::lstat(from.c_str(), &info) != 0)
        fail(FileError::Operation::copy, from, errno);
    if (S_ISLNK(info.st_mode)) {
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096), '\0');
        for (;;) {
            ssize_t length = ::readlink(from.c_str(), target.data(), target.size());
            if (length < 0)
                fail(FileError::Operation::copy, from, errno);
            if (static_cast<std::size_t>(length) < target.size()) {
                target.resize(static_cast<std::size_t>(length));
                break;
            }
            target.resize(target.size() * 2);
        }
        if (::symlink(target.c_str(), to.c_str()) != 0)
            fail(FileError::Operation::copy, to, errno);
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        copyFolder(from, to);
        return;
    }
    if (S_ISREG(info.st_mode)) {
        copyFile(from, to);
        return;
    }
    // Pipes, sockets and devices are never part of a book: they are left out of copies.
}

void copyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    struct stat info { };
    if (::stat(from.c_str(), &info) != 0)
        fail(FileError::Operation::copy, from, errno);
    if (!S_ISDIR(info.st_mode))
        fail(FileError::Operation::copy, from, ENOTDIR);
    if (::mkdir(to.c_str(), 0700) != 0)
        fail(FileError::Operation::copy, to, errno);
    copyFolderContent(from, to);
    ::chmod(to.c_str(), info.st_mode & 07777);
    if (int error = syncFolder(to); error != 0)
        fail(FileError::Operation::copy, to, error);
    if (int error = syncFolder(folderOf(to)); error != 0)
        fail(FileError::Operation::copy, to, error);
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

void removeItem(const std::filesystem::path& item)
{
    std::error_code error;
    std::filesystem::remove_all(item, error);
    if (error)
        throw FileError(FileError::Operation::remove, item, error);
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
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr) {
            if (errno != 0)
                fail(FileError::Operation::list, folder, errno);
            break;
        }
        std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        names.emplace_back(name);
    }
    return names;
}

std::optional<std::chrono::system_clock::time_point> attributeChangeTime(const std::filesystem::path& item)
{
    struct stat info { };
    if (::lstat(item.c_str(), &info) != 0)
        return std::nullopt;
    auto sinceEpoch = std::chrono::seconds(info.st_ctim.tv_sec) + std::chrono::nanoseconds(info.st_ctim.tv_nsec);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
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

namespace {

void copyFolderContent(const std::filesystem::path& from, const std::filesystem::path& to)
{
    for (const std::string& name : fileio::listFolder(from))
        fileio::copyItem(from / name, to / name);
}

} // namespace

} // namespace orvanta
