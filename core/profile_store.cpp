/*
 * Keeps the list of managed profiles valid in memory, moves it to and from one JSON file, and
 * builds the paths of every book from a single root folder. Loading decodes each entry and hands
 * the vector to ProfileList, whose constructor sorts it; adding and updating go through validate
 * before the vector changes. The store itself holds nothing but the root path, so an edit to a
 * list reaches the disk only when that list is passed to saveProfiles. Removing a profile takes
 * separate steps: the list entry, the save and the book's folder.
 */
#include "core/profile_store.h"

#include "core/core_texts.h"
#include "core/file_io.h"
#include "core/stored_json.h"
#include "core/text.h"

#include <algorithm>

namespace orvanta {

namespace {

// Applies to the first and the last name separately, after trimming. The nameTooLong message
// spells the number out, so the two have to change together.
constexpr std::size_t maxNameLength = 60;

const char* const profilesFileName = "profili.json";

} // namespace

// These words are stored in the profile file and read back by kindFromText; changing one here
// alone would make saved lists undecodable.
std::string kindText(ManagedProfile::Kind kind)
{
    return kind == ManagedProfile::Kind::household ? "household" : "person";
}

// The match is exact and case-sensitive. An unknown word gives nullopt rather than a default kind,
// so decode can refuse the entry.
std::optional<ManagedProfile::Kind> kindFromText(std::string_view text)
{
    if (text == "person")
        return ManagedProfile::Kind::person;
    if (text == "household")
        return ManagedProfile::Kind::household;
    return std::nullopt;
}

std::string ManagedProfile::displayName() const
{
    if (kind == Kind::household)
        return coreText("Famiglia %@", {lastName});
    // Trimming also drops the joining space when one name is empty: "" and "Rossi" give "Rossi",
    // not " Rossi".
    return text::trimmedSpacesAndTabs(firstName + " " + lastName);
}

std::string ManagedProfile::symbolName() const
{
    return kind == Kind::household ? "house.fill" : "person.crop.circle.fill";
}

Json ManagedProfile::encode() const
{
    Json object = Json::object();
    object["id"] = id.toString();
    object["kind"] = kindText(kind);
    object["firstName"] = firstName;
    object["lastName"] = lastName;
    object["createdAt"] = encodeDate(createdAt);
    return object;
}

// Checks presence, types and the kind, but not the name rules of validate. Any exception from here
// makes loadProfiles set the whole file aside, so a new required field would do that to lists
// saved without it.
ManagedProfile ManagedProfile::decode(const Json& value)
{
    json::expectObject(value, "");
    ManagedProfile profile;
    profile.id = json::requiredUuid(value, "id");
    const std::string kind = json::requiredString(value, "kind");
    auto parsedKind = kindFromText(kind);
    if (!parsedKind)
        throw JsonDecodingError(
            JsonDecodingError::Kind::dataCorrupted, "kind", coreText("Tipo di gestione sconosciuto: %@", {kind}));
    profile.kind = *parsedKind;
    profile.firstName = json::requiredString(value, "firstName");
    profile.lastName = json::requiredString(value, "lastName");
    profile.createdAt = json::requiredDate(value, "createdAt");
    return profile;
}

std::string describeProfileError(ProfileErrorCode code, const std::string&)
{
    switch (code) {
    case ProfileErrorCode::missingFirstName:
        return coreText("Scrivi il nome della persona.");
    case ProfileErrorCode::missingLastName:
        return coreText("Scrivi il cognome.");
    case ProfileErrorCode::nameTooLong:
        return coreText("Nome e cognome possono avere al massimo 60 caratteri ciascuno.");
    case ProfileErrorCode::duplicate:
        return coreText("Esiste già una gestione con questo nome.");
    case ProfileErrorCode::notFound:
        return coreText("Questa gestione non esiste più.");
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // when a new code lacks its message.
    return {};
}

ProfileList::ProfileList(std::vector<ManagedProfile> list)
    : profiles(std::move(list))
{
    // Sorting happens only here. addProfile appends, so a profile with an earlier createdAt stays
    // last until a list is built again from the vector.
    std::stable_sort(profiles.begin(), profiles.end(),
        [](const ManagedProfile& a, const ManagedProfile& b) { return a.createdAt < b.createdAt; });
}

// The pointer refers to an element of the vector: adding or removing a profile can invalidate it,
// so it should not be kept across edits.
const ManagedProfile* ProfileList::profile(const Uuid& id) const
{
    auto found = std::find_if(profiles.begin(), profiles.end(), [&](const ManagedProfile& p) { return p.id == id; });
    return found == profiles.end() ? nullptr : &*found;
}

ManagedProfile ProfileList::validate(const ManagedProfile& profile) const
{
    ManagedProfile copy = profile;
    // A household's first name is emptied before the checks, so leftover text there can neither
    // fail the length test nor be stored.
    copy.firstName = copy.kind == ManagedProfile::Kind::household ? std::string() : text::trimmed(copy.firstName);
    copy.lastName = text::trimmed(copy.lastName);
    if (copy.kind == ManagedProfile::Kind::person && copy.firstName.empty())
        throw ProfileError(ProfileErrorCode::missingFirstName);
    if (copy.lastName.empty())
        throw ProfileError(ProfileErrorCode::missingLastName);
    if (text::graphemeCount(copy.firstName) > maxNameLength || text::graphemeCount(copy.lastName) > maxNameLength)
        throw ProfileError(ProfileErrorCode::nameTooLong);
    const std::string name = copy.displayName();
    for (const ManagedProfile& other : profiles) {
        // The profile's own id is skipped, so an update that keeps its name does not clash with
        // itself. Display names are compared, not fields: a person "Famiglia" "Rossi" clashes with
        // the household "Rossi".
        if (other.id != copy.id && text::equalsFolded(other.displayName(), name))
            throw ProfileError(ProfileErrorCode::duplicate);
    }
    return copy;
}

ManagedProfile ProfileList::addProfile(const ManagedProfile& profile)
{
    ManagedProfile stored = validate(profile);
    profiles.push_back(stored);
    return stored;
}

void ProfileList::updateProfile(const ManagedProfile& profile)
{
    auto found
        = std::find_if(profiles.begin(), profiles.end(), [&](const ManagedProfile& p) { return p.id == profile.id; });
    if (found == profiles.end())
        throw ProfileError(ProfileErrorCode::notFound);
    // Validated into a local first, so a refused edit leaves the listed entry as it was. The
    // replacement keeps the entry's position.
    ManagedProfile stored = validate(profile);
    *found = std::move(stored);
}

// An unknown id is no error here, unlike in updateProfile.
void ProfileList::removeProfile(const Uuid& id)
{
    std::erase_if(profiles, [&](const ManagedProfile& p) { return p.id == id; });
}

// The base is built before movedTo_, so the message reads the path while the parameter still holds
// it; the move comes after.
DamagedProfileListError::DamagedProfileListError(std::filesystem::path movedTo, const std::string& reason)
    : CoreError(coreText("L'elenco delle gestioni non si può leggere (%@): l'ho messo da parte come «%@».",
        {reason, movedTo.filename().string()}))
    , movedTo_(std::move(movedTo))
{ }

std::filesystem::path ProfileStore::defaultRootURL()
{
    return fileio::userDataFolder() / "Orvanta";
}

std::filesystem::path ProfileStore::folderURL(const std::optional<Uuid>& profileID) const
{
    if (!profileID)
        return rootURL_;
    return rootURL_ / "Profili" / profileID->toString();
}

std::filesystem::path ProfileStore::ledgerFileURL(const std::optional<Uuid>& profileID) const
{
    return folderURL(profileID) / "movimenti.json";
}

std::filesystem::path ProfileStore::attachmentsFolderURL(const std::optional<Uuid>& profileID) const
{
    return folderURL(profileID) / "Allegati";
}

std::filesystem::path ProfileStore::profilesFileURL() const
{
    return rootURL_ / profilesFileName;
}

ProfileList ProfileStore::loadProfiles(Instant now) const
{
    const std::filesystem::path file = profilesFileURL();
    // The entry itself, not what it points to: a link, even to nothing (a sync folder not mounted),
    // is refused by the read below like any list that cannot be read, and so is never written over.
    if (!fileio::itemExists(file))
        return {};
    const std::string bytes = fileio::readFile(file);
    std::vector<ManagedProfile> profiles;
    try {
        const Json document = storedjson::parse(bytes);
        json::expectObject(document, "");
        // Only the presence and the integer type count here; a list without them is treated as
        // damaged.
        json::requiredInteger(document, "version");
        const Json& list = json::required(document, "profiles");
        json::expectArray(list, "profiles");
        profiles.reserve(list.size());
        // One undecodable entry rejects the whole list. Returning the readable ones would let the
        // next save drop the others for good.
        for (const Json& entry : list)
            profiles.push_back(ManagedProfile::decode(entry));
    } catch (const JsonDecodingError& error) {
        const std::filesystem::path aside
            = rootURL_ / ("profili-danneggiato-" + std::to_string(now.time_since_epoch().count()) + ".json");
        fileio::moveWithoutReplacing(file, aside);
        throw DamagedProfileListError(aside, error.what());
    }
    return ProfileList(std::move(profiles));
}

void ProfileStore::saveProfiles(const std::vector<ManagedProfile>& profiles) const
{
    fileio::createFolders(rootURL_);
    Json list = Json::array();
    for (const ManagedProfile& profile : profiles)
        list.push_back(profile.encode());
    Json document = Json::object();
    document["version"] = 1;
    document["profiles"] = std::move(list);
    // A new file would take the place of a link (and of the list it names).
    const std::filesystem::path file = profilesFileURL();
    // Tested before writing because the atomic write puts a new file under this name. The error
    // code matches ELOOP, which POSIX systems report for a link that must not be followed.
    if (fileio::isLink(file))
        throw FileError(
            FileError::Operation::write, file, std::make_error_code(std::errc::too_many_symbolic_link_levels));
    fileio::writeFileAtomically(file, storedjson::dump(document));
}

// The id is not optional, so a call cannot select the root folder, which is the own book. The list
// is not touched: the caller removes the entry and saves it.
void ProfileStore::removeProfileFolder(const Uuid& profileID, const MoveToTrash& moveToTrash) const
{
    const std::filesystem::path folder = folderURL(profileID);
    if (fileio::itemExists(folder))
        moveToTrash(folder);
}

} // namespace orvanta
