#pragma once
// Managed profiles (other persons or households whose books the user keeps), their list with its
// validation, and ProfileStore: where every book lives inside the data folder and the profile list
// file "profili.json".

#include "core/calendar.h"
#include "core/core_error.h"
#include "core/json_support.h"
#include "core/uuid.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

struct ManagedProfile {
    enum class Kind { person, household };

    Uuid id;
    Kind kind = Kind::person;
    std::string firstName;
    std::string lastName;
    Instant createdAt {};

    // "Nome Cognome" for a person (trimmed), "Famiglia Cognome" for a household.
    std::string displayName() const;
    // The symbol of the kind: "person.crop.circle.fill" or "house.fill".
    std::string symbolName() const;

    Json encode() const;
    static ManagedProfile decode(const Json& value);

    bool operator==(const ManagedProfile&) const = default;
};

// "person" / "household".
std::string kindText(ManagedProfile::Kind kind);
std::optional<ManagedProfile::Kind> kindFromText(std::string_view text);

enum class ProfileErrorCode { missingFirstName, missingLastName, nameTooLong, duplicate, notFound };
std::string describeProfileError(ProfileErrorCode code, const std::string& detail);
using ProfileError = CodedError<ProfileErrorCode, describeProfileError>;

struct ProfileList {
    std::vector<ManagedProfile> profiles;

    ProfileList() = default;
    // Sorted by creation, earliest first; equal times keep the given order.
    explicit ProfileList(std::vector<ManagedProfile> profiles);

    const ManagedProfile* profile(const Uuid& id) const;
    // The profile with trimmed names (a household's first name emptied), or a ProfileError.
    ManagedProfile validate(const ManagedProfile& profile) const;
    // Validates, appends and returns the stored profile; nothing changes on error.
    ManagedProfile addProfile(const ManagedProfile& profile);
    // notFound (before any validation) when the id is not listed; else validates and replaces.
    void updateProfile(const ManagedProfile& profile);
    void removeProfile(const Uuid& id);

    bool operator==(const ProfileList&) const = default;
};

// "profili.json" could not be decoded: it was moved aside (so that saving an empty list cannot
// overwrite the profiles it holds) and this error names where it went.
class DamagedProfileListError : public CoreError {
public:
    DamagedProfileListError(std::filesystem::path movedTo, const std::string& reason);
    const std::filesystem::path& movedTo() const noexcept { return movedTo_; }

private:
    std::filesystem::path movedTo_;
};

class ProfileStore {
public:
    // Moves a folder to the user's trash (the application passes the desktop's trash).
    using MoveToTrash = std::function<void(const std::filesystem::path&)>;

    explicit ProfileStore(std::filesystem::path rootURL)
        : rootURL_(std::move(rootURL))
    { }

    // The data folder "Orvanta" in the user's data folder ($XDG_DATA_HOME, else ~/.local/share,
    // created when missing; "Orvanta" itself is not created). Throws a FileError.
    static std::filesystem::path defaultRootURL();

    const std::filesystem::path& rootURL() const { return rootURL_; }

    // The book's folder: the data folder itself for the own book, "Profili/<UUID>" for a profile.
    std::filesystem::path folderURL(const std::optional<Uuid>& profileID) const;
    std::filesystem::path ledgerFileURL(const std::optional<Uuid>& profileID) const;
    std::filesystem::path attachmentsFolderURL(const std::optional<Uuid>& profileID) const;
    std::filesystem::path profilesFileURL() const;

    // The list in "profili.json" (empty when there is none). A file that cannot be decoded is
    // moved aside as "profili-danneggiato-<seconds since 1970 of now>.json" and
    // DamagedProfileListError is thrown; when that move fails, the move's FileError is thrown.
    // Read errors are thrown as FileError and leave the file in place; a link there, dangling or not,
    // is one.
    ProfileList loadProfiles(Instant now) const;
    // Writes "profili.json" atomically (creating the data folder when missing); a link in its place is
    // refused (FileError) and left as it is.
    void saveProfiles(const std::vector<ManagedProfile>& profiles) const;
    void saveProfiles(const ProfileList& list) const { saveProfiles(list.profiles); }
    // Hands the profile's folder to `moveToTrash` when it exists; nothing otherwise.
    void removeProfileFolder(const Uuid& profileID, const MoveToTrash& moveToTrash) const;

private:
    std::filesystem::path rootURL_;
};

} // namespace orvanta
