#pragma once
// The book's attachments folder "Allegati": files are copied in under a new UUID name, reached by
// their stored name, and removed once nothing refers to them.

#include "core/attachment.h"
#include "core/core_error.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace orvanta {

enum class AttachmentErrorCode { notAFile, tooLarge };
std::string describeAttachmentError(AttachmentErrorCode code, const std::string& fileName);
// The detail is the chosen file's name.
using AttachmentError = CodedError<AttachmentErrorCode, describeAttachmentError>;

class AttachmentStore {
public:
    static constexpr std::int64_t maxByteCount = 26'214'400; // 25 MB
    // Kernel file times trail the wall clock a little; removal keeps anything this close to the cutoff.
    static constexpr std::chrono::seconds cutoffMargin {2};

    explicit AttachmentStore(std::filesystem::path folderURL)
        : folderURL_(std::move(folderURL))
    { }

    const std::filesystem::path& folderURL() const { return folderURL_; }

    // Copies the regular file at `file` into the folder (made when missing) under
    // "<new UUID>.<lower-cased extension>", the extension kept to its letters and digits. Throws AttachmentError (a
    // folder or other non-file, a file over maxByteCount) or a FileError.
    Attachment importFile(const std::filesystem::path& file, Instant addedAt) const;

    // The stored copy's path; nothing when the stored name is not a plain file name (it comes from
    // a file and must never reach outside the folder).
    std::optional<std::filesystem::path> url(const Attachment& attachment) const;

    // Removes the folder's visible entries that no record in `keeping` names and whose metadata
    // changed before `cutoff` (less the margin); without a cutoff every unnamed entry goes.
    // Returns how many were removed; the first failure throws. Only a real folder is cleaned: a link
    // in its place is refused with a FileError (ELOOP) and nothing is removed; links inside are
    // removed as links, never followed.
    int removeUnreferenced(
        std::span<const Attachment> keeping, std::optional<std::chrono::system_clock::time_point> cutoff) const;

private:
    std::filesystem::path folderURL_;
};

} // namespace orvanta
