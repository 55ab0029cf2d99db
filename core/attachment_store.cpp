#include "core/attachment_store.h"

#include "core/core_texts.h"
#include "core/file_io.h"
#include "core/uuid.h"

#include <cerrno>
#include <sys/stat.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unordered_set>

namespace orvanta {

namespace {

std::string lowercased(const std::string& text)
{
    std::string result;
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

// The text after the last "." of the name, as the platform's path extension: none for a name
// that only begins with a dot or ends with one.
std::string extensionOf(const std::filesystem::path& file)
{
    std::string extension = file.filename().extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    return extension;
}

// Only the letters and digits of an extension go into a stored name: anything else ("\", a
// space, a combining mark) would make a name that url() refuses or that no viewer recognises.
std::string lettersAndDigits(const std::string& text)
{
    icu::UnicodeString kept;
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(text);
    for (int32_t i = 0; i < source.length();) {
        const UChar32 c = source.char32At(i);
        if (u_isalnum(c))
            kept.append(c);
        i += U16_LENGTH(c);
    }
    std::string result;
    kept.toUTF8String(result);
    return result;
}

} // namespace

std::string describeAttachmentError(AttachmentErrorCode code, const std::string& fileName)
{
    switch (code) {
    case AttachmentErrorCode::notAFile:
        return coreText("«%@» non è un file: le cartelle e i pacchetti non si possono allegare.", {fileName});
    case AttachmentErrorCode::tooLarge:
        return coreText("«%@» supera i %lld MB.", {fileName, 25LL});
    }
    return {};
}

Attachment AttachmentStore::importFile(const std::filesystem::path& file, Instant addedAt) const
{
    const std::string name = file.filename().string();
    struct stat info { };
    if (::stat(file.c_str(), &info) != 0)
        throw FileError(FileError::Operation::inspect, file, std::error_code(errno, std::generic_category()));
    if (!S_ISREG(info.st_mode))
        throw AttachmentError(AttachmentErrorCode::notAFile, name);
    const std::int64_t size = info.st_size > 0 ? static_cast<std::int64_t>(info.st_size) : 0;
    if (size > maxByteCount)
        throw AttachmentError(AttachmentErrorCode::tooLarge, name);

    const Uuid id = Uuid::random();
    std::string storedName = id.toString();
    const std::string extension = lettersAndDigits(lowercased(extensionOf(file)));
    // A file name holds at most 255 bytes; an extension that would not fit is left off.
    if (!extension.empty() && storedName.size() + 1 + extension.size() <= 255)
        storedName += "." + extension;

    fileio::createFolders(folderURL_);
    // The size is checked again while copying: the file may have grown since it was inspected.
    if (!fileio::copyFile(
            file, folderURL_ / storedName, static_cast<std::uintmax_t>(maxByteCount), fileio::Links::follow))
        throw AttachmentError(AttachmentErrorCode::tooLarge, name);

    Attachment attachment;
    attachment.id = id;
    attachment.originalName = name;
    attachment.storedName = storedName;
    attachment.byteCount = size;
    attachment.addedAt = addedAt;
    return attachment;
}

std::optional<std::filesystem::path> AttachmentStore::url(const Attachment& attachment) const
{
    if (!fileio::isPlainFileName(attachment.storedName))
        return std::nullopt;
    return folderURL_ / attachment.storedName;
}

int AttachmentStore::removeUnreferenced(
    std::span<const Attachment> keeping, std::optional<std::chrono::system_clock::time_point> cutoff) const
{
    // Held open and acted on relative to that descriptor: a link in place of the folder is refused
    // (its target is none of the book's business), and a link swapped in later is never followed.
    const std::optional<fileio::OpenFolder> folder = fileio::OpenFolder::open(folderURL_, FileError::Operation::list);
    if (!folder)
        return 0;
    std::unordered_set<std::string> kept;
    kept.reserve(keeping.size());
    for (const Attachment& attachment : keeping)
        kept.insert(attachment.storedName);

    int removed = 0;
    for (const std::string& name : folder->names()) {
        if (name.front() == '.' || kept.contains(name))
            continue;
        if (cutoff) {
            const auto changed = folder->changeTime(name);
            // Err towards keeping: a copy made just after the cutoff can carry a time slightly
            // before it.
            if (!changed || *changed >= *cutoff - cutoffMargin)
                continue;
        }
        folder->remove(name);
        ++removed;
    }
    return removed;
}

} // namespace orvanta
