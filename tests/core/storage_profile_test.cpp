/*
 * Checks the rules a list of managed profiles keeps, then how a store puts that list on disk. The
 * list tests work in memory: a name is validated, trimmed and compared with the other names before
 * it enters the list, and entries stay in creation order. The store tests mostly run in a
 * temporary folder of their own and go through saving and loading of profili.json. They pin down
 * the difference between a missing list, which loads as empty, a damaged one, which is moved
 * aside, and a link, which is refused. Times are passed in as arguments, so results do not depend
 * on the clock.
 */
#include "core/file_io.h"
#include "core/profile_store.h"
#include "tests/core/storage_support.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

using testing::readText;
using testing::TemporaryFolder;
using testing::writeText;
using Kind = ManagedProfile::Kind;

Instant at(long long seconds)
{
    return Instant(std::chrono::seconds(seconds));
}

// Each call draws a new random id, so two profiles built from the same names are still different
// entries to the list. Calls that leave out the time share one creation time.
ManagedProfile profile(Kind kind, std::string first, std::string last, long long created = 1'700'000'000)
{
    ManagedProfile p;
    p.id = Uuid::random();
    p.kind = kind;
    p.firstName = std::move(first);
    p.lastName = std::move(last);
    p.createdAt = at(created);
    return p;
}

// Turns the exception thrown by validate into a value that a table can compare. When nothing is
// thrown it records a failure and goes on; the notFound it then returns is a filler that no case
// in the table expects.
ProfileErrorCode errorOf(const ProfileList& list, const ManagedProfile& p)
{
    try {
        list.validate(p);
    } catch (const ProfileError& error) {
        return error.code();
    }
    ADD_FAILURE() << "validated " << p.firstName << " " << p.lastName;
    return ProfileErrorCode::notFound;
}

TEST(StorageProfiles, DisplayNamesAndSymbols)
{
    EXPECT_EQ(profile(Kind::person, "Anna", "Rossi").displayName(), "Anna Rossi");
    EXPECT_EQ(profile(Kind::person, "", "Rossi").displayName(), "Rossi");
    EXPECT_EQ(profile(Kind::household, "", "Beta").displayName(), "Famiglia Beta");
    EXPECT_EQ(profile(Kind::person, "", "Rossi").symbolName(), "person.crop.circle.fill");
    EXPECT_EQ(profile(Kind::household, "", "Beta").symbolName(), "house.fill");
}

TEST(StorageProfiles, ValidationTrimsAndEmptiesTheFirstNameOfAHousehold)
{
    ProfileList list;
    // A household has no first name, so "Alfa" is dropped rather than refused. The cleaned profile
    // is the return value, and callers must keep that one, not their input.
    const ManagedProfile stored = list.validate(profile(Kind::household, "Alfa", "  Beta \n"));
    EXPECT_EQ(stored.firstName, "");
    EXPECT_EQ(stored.lastName, "Beta");
    EXPECT_EQ(stored.displayName(), "Famiglia Beta");
}

TEST(StorageProfiles, ValidationErrorsInTheirOrder)
{
    ProfileList list;
    // The one entry that the two duplicate cases collide with. It is shown as "Famiglia Beta",
    // which a household "bèta" and a person "Famiglia" "BETA" both match once case and accents are
    // set aside.
    list.addProfile(profile(Kind::household, "", "Beta"));
    const std::string sixty(60, 'a');
    // One accented letter and sixty plain ones: 61 characters in 62 bytes, one character over the
    // limit.
    const std::string sixtyOne = "è" + std::string(60, 'a');
    struct Case {
        ManagedProfile profile;
        ProfileErrorCode code;
    };
    // The first case lacks both names and must report the first name, and blanks alone count as
    // missing. The limit of sixty applies to each name separately, so both positions are tried.
    const Case cases[] = {
        {profile(Kind::person, "  ", ""), ProfileErrorCode::missingFirstName},
        {profile(Kind::household, "", " "), ProfileErrorCode::missingLastName},
        {profile(Kind::person, "Anna", sixtyOne), ProfileErrorCode::nameTooLong},
        {profile(Kind::person, sixtyOne, "Rossi"), ProfileErrorCode::nameTooLong},
        {profile(Kind::household, "", "bèta"), ProfileErrorCode::duplicate},
        {profile(Kind::person, "Famiglia", "BETA"), ProfileErrorCode::duplicate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(list, c.profile), c.code) << c.profile.firstName << "|" << c.profile.lastName;
    EXPECT_NO_THROW(list.validate(profile(Kind::person, "Anna", sixty)));
    // Sixty characters of two bytes each are still sixty characters.
    std::string sixtyAccented;
    // Makes 120 bytes, which a limit counted in bytes would refuse.
    for (int i = 0; i < 60; ++i)
        sixtyAccented += "é";
    EXPECT_NO_THROW(list.validate(profile(Kind::person, "Anna", sixtyAccented)));
}

TEST(StorageProfiles, MessagesAreTheItalianSentences)
{
    EXPECT_STREQ(ProfileError(ProfileErrorCode::missingFirstName).what(), "Scrivi il nome della persona.");
    EXPECT_STREQ(ProfileError(ProfileErrorCode::notFound).what(), "Questa gestione non esiste più.");
    EXPECT_STREQ(ProfileError(ProfileErrorCode::nameTooLong).what(),
        "Nome e cognome possono avere al massimo 60 caratteri ciascuno.");
}

TEST(StorageProfiles, UpdateSkipsItselfAndRefusesAnUnknownIdBeforeValidating)
{
    ProfileList list;
    ManagedProfile beta = list.addProfile(profile(Kind::household, "", "Beta"));
    // Trimmed, this is the name already stored under the same id. The update passes because an
    // entry is not compared with itself; otherwise no profile could be saved again under its own
    // name.
    beta.lastName = " Beta ";
    EXPECT_NO_THROW(list.updateProfile(beta));
    EXPECT_EQ(list.profiles.at(0).lastName, "Beta");

    try {
        // This profile has an unknown id and also no names. Getting notFound rather than
        // missingFirstName shows that the id is looked up before the names are checked.
        list.updateProfile(profile(Kind::person, "", ""));
        FAIL();
    } catch (const ProfileError& error) {
        EXPECT_EQ(error.code(), ProfileErrorCode::notFound);
    }
    ProfileList before = list;
    // Removing an id that is not in the list does nothing and reports no error, so the list must
    // equal the copy taken before.
    list.removeProfile(Uuid::random());
    EXPECT_EQ(list, before);
    list.removeProfile(beta.id);
    EXPECT_TRUE(list.profiles.empty());
}

TEST(StorageProfiles, ListSortsByCreationKeepingTheOrderOfEqualTimes)
{
    auto a = profile(Kind::person, "A", "A", 30);
    auto b = profile(Kind::person, "B", "B", 10);
    auto c = profile(Kind::person, "C", "C", 30);
    // Times 30, 10, 30 must come out as b, a, c: a and c tie, and keep the order in which they
    // were given.
    ProfileList list({a, b, c});
    ASSERT_EQ(list.profiles.size(), 3u);
    EXPECT_EQ(list.profiles[0], b);
    EXPECT_EQ(list.profiles[1], a);
    EXPECT_EQ(list.profiles[2], c);
}

TEST(StorageProfileStore, FolderLayout)
{
    ProfileStore store("/dati/Orvanta");
    const Uuid id = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // No id means the root folder itself, with the ledger directly in it; a profile with an id
    // gets its own folder under Profili, named by the id.
    EXPECT_EQ(store.folderURL(std::nullopt), std::filesystem::path("/dati/Orvanta"));
    EXPECT_EQ(store.ledgerFileURL(std::nullopt), std::filesystem::path("/dati/Orvanta/movimenti.json"));
    EXPECT_EQ(store.folderURL(id), std::filesystem::path("/dati/Orvanta/Profili/E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    EXPECT_EQ(store.attachmentsFolderURL(id),
        std::filesystem::path("/dati/Orvanta/Profili/E621E1F8-C36C-495A-93FC-0C247A3E6E5F/Allegati"));
}

TEST(StorageProfileStore, DefaultRootFollowsTheDataHome)
{
    TemporaryFolder folder;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate the pointer returned by getenv. Afterwards
    // the pointer serves just to tell an unset variable from a set one.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
    const auto root = ProfileStore::defaultRootURL();
    // The environment belongs to the whole process, so it is put back before the checks. A
    // variable that was unset is removed, not set to an empty text.
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(root, folder / "share" / "Orvanta");
    // Asking for the default root creates the data home when it is missing, but not the Orvanta
    // folder inside it.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "share"));
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(StorageProfileStore, SaveAndLoadRoundTrip)
{
    TemporaryFolder folder;
    ProfileStore store(folder / "Orvanta");
    // A missing list is an empty list, and loading leaves no trace: the folder first appears when
    // something is saved.
    EXPECT_TRUE(store.loadProfiles(at(0)).profiles.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "Orvanta"));

    ProfileList list;
    list.addProfile(profile(Kind::person, "Anna", "Rossi", 1'709'626'023));
    list.addProfile(profile(Kind::household, "", "Bianchi", 1'709'626'100));
    store.saveProfiles(list);
    EXPECT_EQ(store.loadProfiles(at(0)), list);

    const std::string text = readText(folder / "Orvanta" / "profili.json");
    // 1'709'626'023 seconds after the epoch is 08:07:03 UTC on 5 March 2024, so times are stored
    // as UTC text in whole seconds.
    EXPECT_NE(text.find("\"createdAt\": \"2024-03-05T08:07:03Z\""), std::string::npos) << text;
    // Fixes the order of the keys in the file. A missing "profiles" would give npos, the largest
    // position, and fail here.
    EXPECT_LT(text.find("\"profiles\""), text.find("\"version\": 1"));
}

TEST(StorageProfileStore, LoadSortsByCreationAndIgnoresTheVersionNumber)
{
    TemporaryFolder folder;
    // The later profile stands first in the file, so the order checked below must come from
    // sorting on load.
    writeText(folder / "profili.json", R"({"version": 5, "profiles": [
            {"id": "00000000-0000-4000-8000-000000000002", "kind": "person", "firstName": "B", "lastName": "B",
             "createdAt": "2024-03-05T10:00:00Z"},
            {"id": "00000000-0000-4000-8000-000000000001", "kind": "household", "firstName": "", "lastName": "A",
             "createdAt": "2024-03-05T09:00:00Z"}]})");
    const ProfileList list = ProfileStore(folder.path()).loadProfiles(at(0));
    ASSERT_EQ(list.profiles.size(), 2u);
    EXPECT_EQ(list.profiles[0].lastName, "A");
    EXPECT_EQ(list.profiles[0].kind, Kind::household);
    EXPECT_EQ(list.profiles[1].lastName, "B");
}

// An unreadable list must never be replaced by the empty list a caller would save next: it is
// moved aside first and the caller is told where.
TEST(StorageProfileStore, UndecodableListIsMovedAsideAndReported)
{
    // In turn: an empty file, cut-off JSON, no version key, an unknown kind and no lastName. The
    // number in version is ignored on load, yet leaving the key out makes the list damaged.
    const std::string cases[] = {
        "",
        "{",
        R"({"profiles": []})",
        R"({"version": 1, "profiles": [{"id": "00000000-0000-4000-8000-000000000001", "kind": "robot",
                "firstName": "", "lastName": "A", "createdAt": "2024-03-05T09:00:00Z"}]})",
        R"({"version": 1, "profiles": [{"id": "00000000-0000-4000-8000-000000000001", "kind": "person",
                "firstName": "A", "createdAt": "2024-03-05T09:00:00Z"}]})",
    };
    for (const std::string& content : cases) {
        // A new folder for each case, because every case uses the same time and so the same name
        // for the moved file.
        TemporaryFolder folder;
        writeText(folder / "profili.json", content);
        ProfileStore store(folder.path());
        try {
            // The time passed in becomes the number in the name of the moved file, which makes
            // that name predictable here.
            store.loadProfiles(at(1'709'626'023));
            ADD_FAILURE() << "loaded " << content;
        } catch (const DamagedProfileListError& error) {
            EXPECT_EQ(error.movedTo(), folder / "profili-danneggiato-1709626023.json");
            EXPECT_NE(std::string(error.what()).find("profili-danneggiato-1709626023.json"), std::string::npos);
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "profili.json"));
        // The damaged text must survive byte for byte, since it may be the user's sole copy.
        EXPECT_EQ(readText(folder / "profili-danneggiato-1709626023.json"), content);
        // Now the empty list can be written without losing anything.
        EXPECT_TRUE(store.loadProfiles(at(0)).profiles.empty());
    }
}

// A list that is a link (to a list elsewhere, to a folder, or to nothing: a sync folder not mounted)
// is a list that cannot be read, never "no list"; and no save puts a new file in the link's place.
TEST(StorageProfileStore, AListThatIsALinkIsUnreadableAndNeverReplaced)
{
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path& target)> makeTarget;
    } cases[] = {
        {"to a list",
            [](const std::filesystem::path& target) {
                // Saves a list that reads well at the target, so in this case the refusal can come
                // from nothing but the link.
                ProfileStore(target.parent_path())
                    .saveProfiles(std::vector<ManagedProfile> {profile(Kind::person, "A", "B")});
            }},
        {"to a folder", [](const std::filesystem::path& target) { std::filesystem::create_directories(target); }},
        {"to nothing", [](const std::filesystem::path&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::filesystem::path target = folder / "Sincronizzata" / "profili.json";
        c.makeTarget(target);
        std::filesystem::create_directories(folder / "Orvanta");
        std::filesystem::create_symlink(target, folder / "Orvanta" / "profili.json");
        const ProfileStore store(folder / "Orvanta");

        EXPECT_THROW(store.loadProfiles(at(0)), FileError);
        EXPECT_THROW(store.saveProfiles(std::vector<ManagedProfile> {profile(Kind::person, "C", "D")}), FileError);
        // is_symlink looks at the link and not at what it points to, so this check also works when
        // the target does not exist.
        EXPECT_TRUE(std::filesystem::is_symlink(store.profilesFileURL()));
        EXPECT_EQ(std::filesystem::read_symlink(store.profilesFileURL()), target);
        // The link must be the folder's sole entry: neither a moved-aside copy nor a leftover from
        // the refused save may remain.
        EXPECT_EQ(fileio::listFolder(folder / "Orvanta"), std::vector<std::string> {"profili.json"});
    }
}

TEST(StorageProfileStore, RemovingAFolderGoesToTheTrashOnlyWhenItExists)
{
    TemporaryFolder folder;
    ProfileStore store(folder.path());
    const Uuid id = Uuid::random();
    std::vector<std::filesystem::path> trashed;
    // Records the path and deletes nothing, so the test sees exactly what would be handed to the
    // trash.
    auto trash = [&](const std::filesystem::path& p) { trashed.push_back(p); };
    store.removeProfileFolder(id, trash);
    EXPECT_TRUE(trashed.empty());
    std::filesystem::create_directories(store.folderURL(id));
    store.removeProfileFolder(id, trash);
    EXPECT_EQ(trashed, std::vector<std::filesystem::path> {store.folderURL(id)});
}

} // namespace
} // namespace orvanta
