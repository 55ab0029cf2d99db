/*
 * Runs the profiles controller on a real data folder and checks what it leaves in memory, on disk
 * and in the settings. A test saves a profile list, may remember an id as the current one, and
 * then starts the controller, which opens the own book (the one without a profile) or the
 * remembered profile's. Switching, adding, updating and trashing can replace the open model, and a
 * book's pending changes must be on disk before its model is dropped. The fixture supplies the
 * clock, the settings and the trash, so tests can move time or make a step fail.
 */
#include "app/model/model_settings.h"
#include "app/model/profiles_controller.h"
#include "app/model/salary_notifier.h"
#include "core/backup_store.h"
#include "tests/app/model/model_test_support.h"
#include "tests/app/support/fake_notifications.h"
#include "tests/core/unprivileged.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing_support;
namespace keys = orvanta::modelsettings;

namespace {

class ProfilesControllerTest : public test::ModelTest {
public:
    test::FakeNotifications sink;
    SalaryNotifier notifier {sink, [this] { return clock; }};
    // Declared after the notifier it refers to, so it is destroyed first. The controller reaches
    // this notifier through it, which the test on becoming active relies on.
    SalaryNotifier::SharedOverride sharedNotifier {notifier};
    // Folders handed to the trash, moved into a folder of the test.
    std::vector<std::filesystem::path> trashed;
    // Makes the environment's trash function throw before it touches the disk, so the folder stays
    // where it was.
    bool trashFails = false;

    // The functions in the result capture the fixture, so a controller built from it must not
    // outlive the test. With `false` the data root is left unset, which stands for a data folder
    // that could not be found.
    ProfilesController::Environment environment(bool withDataFolder = true)
    {
        ProfilesController::Environment env;
        if (withDataFolder)
            env.dataRoot = root();
        // The controller shares the fixture's settings store, so tests can set its keys beforehand
        // and read back what it wrote.
        env.defaults = &settings.store();
        env.calendar = calendar;
        env.now = [this] { return clock; };
        env.moveToTrash = [this](const std::filesystem::path& folder) {
            if (trashFails)
                throw FileError(FileError::Operation::move, folder, std::make_error_code(std::errc::io_error));
            // Does nothing when the folder is already there, so several profiles can be trashed in
            // one test.
            std::filesystem::create_directories(root().parent_path() / trashName());
            // The trash is a sibling of the data folder, so a plain rename is enough. The folder
            // keeps its name, the profile's id, by which a test finds it again.
            std::filesystem::rename(folder, root().parent_path() / trashName() / folder.filename());
            trashed.push_back(folder);
        };
        return env;
    }
    // Built from the data folder's own name, so that a root called "x" gets "x-cestino" beside it
    // and not inside it.
    std::string trashName() const { return root().filename().string() + "-cestino"; }
    ~ProfilesControllerTest() override
    {
        // The trash lies outside the data folder and is removed here. The overload with an error
        // code is used because a destructor must not throw, and a trash that was never made is no
        // error.
        std::error_code ignored;
        std::filesystem::remove_all(root().parent_path() / trashName(), ignored);
    }

    // Each call gives a new id. The minute sets the creation times of several profiles apart: 1
    // stands for 9:01 on the same morning.
    ManagedProfile person(std::string first, std::string last, int minute = 0) const
    {
        ManagedProfile p;
        p.id = Uuid::random();
        p.kind = ManagedProfile::Kind::person;
        p.firstName = std::move(first);
        p.lastName = std::move(last);
        p.createdAt = calendar.date(2026, 1, 1, 9, minute);
        return p;
    }

    std::filesystem::path profileLedger(const Uuid& id) const { return ProfileStore(root()).ledgerFileURL(id); }
    static std::size_t movementsIn(const std::filesystem::path& file)
    {
        // Loads the file afresh with its own store, so it counts what is on disk and not what the
        // open model holds.
        return Ledger(LedgerStore(file).load()).transactions.size();
    }
    // Lists the profiles, remembers `open` as the current one and starts the controller.
    auto startWith(const std::vector<ManagedProfile>& listed, const ManagedProfile& open)
    {
        // The list and the remembered id are both written before the controller is made, because
        // it reads them as it starts.
        ProfileStore(root()).saveProfiles(listed);
        keys::setCurrentProfile(settings.store(), open.id);
        return ProfilesController::makeLive(environment());
    }
    // The start says the list cannot be used, and adding a profile is refused with the reason.
    void expectListUnusableAndAddRefused()
    {
        auto controller = ProfilesController::makeLive(environment());
        EXPECT_TRUE(controller->list().profiles.empty());
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks of
        // the files.
        ASSERT_TRUE(controller->model().errorMessage());
        EXPECT_TRUE(controller->model().errorMessage()->startsWith(
            QStringLiteral("Non posso usare l'elenco delle gestioni. Non riesco a leggere «profili.json»: ")))
            << controller->model().errorMessage()->toStdString();
        const std::optional<QString> refused = controller->addProfile(person("Bruno", "Neri"));
        ASSERT_TRUE(refused);
        EXPECT_TRUE(
            refused->startsWith(QStringLiteral("Non modifico l'elenco delle gestioni perché non si può leggere: ")))
            << refused->toStdString();
        EXPECT_TRUE(controller->list().profiles.empty());
        // The refusal also leaves the own book open: no half-added profile becomes the current
        // one.
        EXPECT_FALSE(controller->model().profile());
    }
    void addMovement(LedgerViewModel& model, std::string_view amount)
    {
        model.applyChange([&](Ledger& book) { book.addTransaction(expense(amount, calendar.date(2026, 3, 10, 12))); });
    }
};

TEST_F(ProfilesControllerTest, AtStartTheOwnBookLoadsFirstThenTheRememberedProfileOpens)
{
    const ManagedProfile anna = person("Anna", "Rossi");
    auto controller = startWith({anna}, anna);
    ASSERT_TRUE(controller->model().profile());
    EXPECT_EQ(controller->model().profile()->id, anna.id);
    EXPECT_EQ(controller->currentProfileName(), QStringLiteral("Anna Rossi"));
    // The own book's start-up ran to its end first: its daily backup is on disk.
    controller->waitForPendingWrites();
    const BackupStore backups(root() / "Backup", calendar);
    EXPECT_EQ(backups.backups(std::nullopt).size(), 1U);
    // Opening the own book on the way to the remembered profile must not clear the remembered id.
    EXPECT_EQ(keys::currentProfile(settings.store()), anna.id);
}

TEST_F(ProfilesControllerTest, ARememberedIdThatNamesNoListedProfileLeavesTheOwnBookAndTheKey)
{
    // The id is random and in no list, and the list itself is damaged below, so nothing can be
    // opened for it.
    const Uuid gone = Uuid::random();
    keys::setCurrentProfile(settings.store(), gone);
    // "profili.json" damaged: the list reads as empty, and the window says where the file went.
    orvanta::testing::writeText(root() / "profili.json", "{ rotto");

    auto controller = ProfilesController::makeLive(environment());
    EXPECT_FALSE(controller->model().profile());
    EXPECT_TRUE(controller->list().profiles.empty());
    ASSERT_TRUE(controller->model().errorMessage());
    EXPECT_TRUE(
        controller->model().errorMessage()->startsWith(QStringLiteral("L'elenco delle gestioni non si può leggere (")))
        << controller->model().errorMessage()->toStdString();
    // The damaged file no longer has its name, so here, unlike with a list that stays in place
    // unread, the way is free for a new one.
    EXPECT_FALSE(std::filesystem::exists(root() / "profili.json"));
    EXPECT_EQ(controller->currentProfileName(), QStringLiteral("Le mie finanze"));
    // The start does not forget an id it cannot find. Only a switch to the own book removes the
    // key.
    EXPECT_EQ(keys::currentProfile(settings.store()), gone);
}

TEST_F(ProfilesControllerTest, SwitchingKeepsThePageAndSwitchingToTheOpenBookDoesNothing)
{
    const ManagedProfile anna = person("Anna", "Rossi");
    ProfileStore(root()).saveProfiles(std::vector<ManagedProfile> {anna});
    auto controller = ProfilesController::makeLive(environment());
    // The spies are attached after the start, so they count only what the switches below cause.
    QSignalSpy modelChanges(controller.get(), &ProfilesController::modelChanged);
    QSignalSpy settingsChanges(&settings.store(), &SettingsStore::valueChanged);

    // The address is compared, not the contents: switching to the book already open must keep the
    // very same model object.
    LedgerViewModel* own = &controller->model();
    controller->switchToProfile(std::nullopt);
    EXPECT_EQ(&controller->model(), own);
    EXPECT_EQ(modelChanges.count(), 0);
    EXPECT_EQ(settingsChanges.count(), 0);

    const SidebarItem charts(SidebarItem::Page::charts);
    controller->model().setSidebarSelection(charts);
    controller->switchToProfile(anna.id);
    EXPECT_EQ(modelChanges.count(), 1);
    ASSERT_TRUE(controller->model().profile());
    // The page was chosen in the model that has just been replaced, so the controller has to carry
    // it over to the new one.
    EXPECT_EQ(controller->model().sidebarSelection(), charts);
    EXPECT_EQ(keys::currentProfile(settings.store()), anna.id);

    // An id that is not listed changes nothing.
    controller->switchToProfile(Uuid::random());
    EXPECT_EQ(modelChanges.count(), 1);

    controller->switchToProfile(std::nullopt);
    EXPECT_FALSE(controller->model().profile());
    EXPECT_EQ(controller->model().sidebarSelection(), charts);
    // The own book is remembered by the absence of the key, not by a value of its own.
    EXPECT_FALSE(settings.store().contains(keys::currentProfileKey));
}

TEST_F(ProfilesControllerTest, SwitchingWhileASaveIsPendingPutsBothBooksOnDisk)
{
    const ManagedProfile anna = person("Anna", "Rossi");
    ProfileStore(root()).saveProfiles(std::vector<ManagedProfile> {anna});
    auto controller = ProfilesController::makeLive(environment());

    addMovement(controller->model(), "10.00");
    addMovement(controller->model(), "11.00");
    // No wait here: the switch itself waits for the own book's writer.
    controller->switchToProfile(anna.id);
    // Read straight from disk after the switch. A count of 0 or 1 would mean the old model was
    // dropped before its writer had finished both changes.
    EXPECT_EQ(movementsIn(ledgerFile()), 2U);
    EXPECT_EQ(controller->model().ledger().transactions.size(), 0U);

    addMovement(controller->model(), "20.00");
    // The same rule in the other direction: the profile's last change must reach its own file, not
    // the own book's.
    controller->switchToProfile(std::nullopt);
    EXPECT_EQ(movementsIn(profileLedger(anna.id)), 1U);
    // The own book was loaded again from disk, so its two movements come back and the profile's
    // one is not among them.
    EXPECT_EQ(controller->model().ledger().transactions.size(), 2U);
    EXPECT_EQ(movementsIn(ledgerFile()), 2U);
}

TEST_F(ProfilesControllerTest, AWriterReportForAModelThatIsGoneIsDropped)
{
    const ManagedProfile anna = person("Anna", "Rossi");
    ProfileStore(root()).saveProfiles(std::vector<ManagedProfile> {anna});
    auto controller = ProfilesController::makeLive(environment());
    // The writes of the start have to end first; a late one could put the ledger file back after
    // it is removed below.
    controller->waitForPendingWrites();

    // The own book's write fails (a folder stands where its ledger file should go), and its report is
    // on its way; the place is freed before the switch, whose second try then succeeds.
    std::filesystem::remove_all(ledgerFile());
    // The folder is given a child so that it is not empty, and a file cannot be moved into its
    // place.
    std::filesystem::create_directories(ledgerFile() / "occupato");
    addMovement(controller->model(), "10.00");
    // Waits until the write has failed, but turns no event loop here, so the report meant for this
    // model is not delivered yet.
    controller->waitForPendingWrites();
    std::filesystem::remove_all(ledgerFile());
    controller->switchToProfile(anna.id);
    ASSERT_TRUE(controller->model().profile());
    // The movement was still held in memory after the failure, and the switch saved it before it
    // dropped the model.
    EXPECT_EQ(movementsIn(ledgerFile()), 1U);
    // The failure's report was queued for the old model, which is gone now.
    QCoreApplication::processEvents();
    // A second turn catches what the first may have posted in its place.
    QCoreApplication::processEvents();
    // The open model is Anna's now; a message here would blame her book for a failure of the
    // other.
    EXPECT_FALSE(controller->model().errorMessage());
}

// Opening another book drops the open one's model: while its last changes cannot be saved (the disk is
// full) it stays open and says why; the other book opens once they are on disk.
TEST_F(ProfilesControllerTest, ABookWhoseLastChangesCannotBeSavedIsNotLeft)
{
    const ManagedProfile anna = person("Anna", "Rossi");
    ProfileStore(root()).saveProfiles(std::vector<ManagedProfile> {anna});
    auto controller = ProfilesController::makeLive(environment());
    // Lets the start's own writes succeed, so that the failure below belongs to the added movement
    // alone.
    controller->waitForPendingWrites();
    {
        // The disk counts as full until the end of this block, which covers both the change and
        // the attempt to switch.
        const test::FullDisk full;
        addMovement(controller->model(), "10.00");
        controller->switchToProfile(anna.id);
        EXPECT_FALSE(controller->model().profile());
        ASSERT_TRUE(controller->model().errorMessage());
        EXPECT_TRUE(controller->model().errorMessage()->startsWith(
            QStringLiteral("Non apro l'altro archivio: le ultime modifiche di questo non sono salvate. Non riesco a "
                           "salvare i movimenti: ")))
            << controller->model().errorMessage()->toStdString();
        // The refused switch loses nothing: the movement is still in the open model, though not on
        // disk.
        EXPECT_EQ(controller->model().ledger().transactions.size(), 1U);
        // The remembered id is not set either, so a restart at this point would not open the book
        // that was refused.
        EXPECT_FALSE(keys::currentProfile(settings.store()));
    }
    // No new change is made before this second attempt, so the switch itself has to save what was
    // left over.
    controller->switchToProfile(anna.id);
    ASSERT_TRUE(controller->model().profile());
    EXPECT_EQ(movementsIn(ledgerFile()), 1U);
}

// A list that cannot be read and is still in place is said to be unusable, and no list is ever written
// over it: adding a profile is refused. Here it is a link; without read permission, below.
TEST_F(ProfilesControllerTest, AListThatIsALinkIsNeverWrittenOver)
{
    const ManagedProfile anna = person("Anna", "Rossi");
    const std::filesystem::path elsewhere = root() / "Sincronizzata";
    ProfileStore(elsewhere).saveProfiles(std::vector<ManagedProfile> {anna});
    // The text is kept from before the start, so that a write through the link would show as a
    // difference.
    const std::string listed = orvanta::testing::readText(elsewhere / "profili.json");
    std::filesystem::create_symlink(elsewhere / "profili.json", root() / "profili.json");

    expectListUnusableAndAddRefused();
    // The two checks catch two kinds of write: one that replaces the link with a regular file, and
    // one that follows it and changes the target.
    EXPECT_TRUE(std::filesystem::is_symlink(root() / "profili.json"));
    EXPECT_EQ(orvanta::testing::readText(elsewhere / "profili.json"), listed);
}

// A link to nothing (a sync folder not mounted) or to a folder is no less a list that cannot be read:
// the start says so, adding a profile is refused and the link stays as it is.
TEST_F(ProfilesControllerTest, AListThatIsALinkToNothingOrToAFolderIsNeverWrittenOver)
{
    for (const bool toAFolder : {false, true}) {
        SCOPED_TRACE(toAFolder ? "to a folder" : "to nothing");
        // Each pass starts from an empty data folder. The link of the pass before has to go, since
        // creating one over an existing name fails.
        std::filesystem::remove_all(root());
        std::filesystem::create_directories(root());
        const std::filesystem::path target = root() / "Sincronizzata" / "profili.json";
        if (toAFolder)
            std::filesystem::create_directories(target);
        // A link can be made to a target that does not exist, which is the whole setup of the
        // first pass.
        std::filesystem::create_symlink(target, root() / "profili.json");

        expectListUnusableAndAddRefused();
        // Reads where the link points without following it, so it works for the missing target
        // too.
        EXPECT_EQ(std::filesystem::read_symlink(root() / "profili.json"), target);
        // In the first pass the target must still be missing: a save that followed the link would
        // have created it.
        EXPECT_EQ(std::filesystem::exists(target), toAFolder);
    }
}

TEST_F(ProfilesControllerTest, AListWithoutReadPermissionIsNeverWrittenOver)
{
    const ManagedProfile anna = person("Anna", "Rossi");
    ProfileStore(root()).saveProfiles(std::vector<ManagedProfile> {anna});
    const std::filesystem::path list = root() / "profili.json";
    // The size can be asked for without permission to read the file, so it can still be compared
    // once the contents are out of reach.
    const auto size = std::filesystem::file_size(list);
    orvanta::testing::giveToCheckUser(root());
    std::filesystem::permissions(list, std::filesystem::perms::none);
    // Root is not held back by permission bits, so the check runs as an ordinary user, for whom
    // the file really is unreadable. What goes wrong inside is gathered in the log and returned as
    // the result.
    ORVANTA_EXPECT_AS_UNPRIVILEGED_USER(([&] {
        orvanta::testing::CheckLog log;
        auto controller = ProfilesController::makeLive(environment());
        log.expect(controller->list().profiles.empty(), "the list is empty");
        const QString message = controller->model().errorMessage().value_or(QString());
        log.expect(message.startsWith(QStringLiteral("Non posso usare l'elenco delle gestioni. Non riesco a leggere "
                                                     "«profili.json»: ")),
            "the window says so: " + message.toStdString());
        log.expect(controller->addProfile(person("Bruno", "Neri")).has_value(), "adding a profile is refused");
        std::error_code error;
        log.expect(std::filesystem::file_size(list, error) == size, "the list keeps its size");
        log.expect(std::filesystem::status(list, error).permissions() == std::filesystem::perms::none,
            "the list is still the unreadable file");
        return log.problems();
    }()));
}

TEST_F(ProfilesControllerTest, AddingValidatesSavesAndOpensTheNewBook)
{
    auto controller = ProfilesController::makeLive(environment());
    controller->model().setSidebarSelection(SidebarItem(SidebarItem::Page::budgets));

    // A last name of blanks counts as missing. The refusal comes before anything is stored: the
    // list stays empty, no file appears and the own book stays open.
    ManagedProfile noLastName = person("Anna", "  ");
    EXPECT_EQ(controller->addProfile(noLastName), QStringLiteral("Scrivi il cognome."));
    EXPECT_TRUE(controller->list().profiles.empty());
    EXPECT_FALSE(std::filesystem::exists(root() / "profili.json"));
    EXPECT_FALSE(controller->model().profile());

    const ManagedProfile anna = person(" Anna ", "Rossi");
    EXPECT_EQ(controller->addProfile(anna), std::nullopt);
    ASSERT_EQ(controller->list().profiles.size(), 1U);
    EXPECT_EQ(controller->list().profiles[0].firstName, "Anna");
    // The list is read back from disk and compared as a whole, so the trimmed name must have been
    // saved and not only shown.
    EXPECT_EQ(ProfileStore(root()).loadProfiles(clock), controller->list());
    ASSERT_TRUE(controller->model().profile());
    EXPECT_EQ(controller->model().profile()->id, anna.id);
    EXPECT_EQ(controller->model().sidebarSelection(), SidebarItem(SidebarItem::Page::budgets));
    EXPECT_EQ(keys::currentProfile(settings.store()), anna.id);

    // A duplicate name is refused.
    EXPECT_EQ(
        controller->addProfile(person("anna", "rossi", 1)), QStringLiteral("Esiste già una gestione con questo nome."));
    // The refused profile had an id of its own and a later creation time, so only the name stood
    // in its way, and "anna rossi" matches "Anna Rossi" whatever the case.
    EXPECT_EQ(controller->list().profiles.size(), 1U);
}

TEST_F(ProfilesControllerTest, UpdatingTheOpenProfileReopensItsBookAndAnotherOnlyTheList)
{
    const ManagedProfile anna = person("Anna", "Rossi");
    const ManagedProfile bruno = person("Bruno", "Verdi", 1);
    auto controller = startWith({anna, bruno}, anna);
    controller->model().setSidebarSelection(SidebarItem(SidebarItem::Page::goals));
    QSignalSpy modelChanges(controller.get(), &ProfilesController::modelChanged);

    // The copy keeps Bruno's id, by which the update finds the entry. His book is not open, so no
    // model is replaced.
    ManagedProfile renamed = bruno;
    renamed.lastName = "Bianchi";
    EXPECT_EQ(controller->updateProfile(renamed), std::nullopt);
    EXPECT_EQ(modelChanges.count(), 0);
    EXPECT_EQ(ProfileStore(root()).loadProfiles(clock).profile(bruno.id)->lastName, "Bianchi");

    ManagedProfile household = anna;
    household.kind = ManagedProfile::Kind::household;
    EXPECT_EQ(controller->updateProfile(household), std::nullopt);
    // The open model carries its profile, so a change to that profile replaces the model once, and
    // the page chosen before has to survive this.
    EXPECT_EQ(modelChanges.count(), 1);
    EXPECT_EQ(controller->currentProfileName(), QStringLiteral("Famiglia Rossi"));
    EXPECT_EQ(controller->model().sidebarSelection(), SidebarItem(SidebarItem::Page::goals));

    // This profile was never listed. An update must not add it.
    ManagedProfile unknown = person("Carla", "Neri", 2);
    EXPECT_EQ(controller->updateProfile(unknown), QStringLiteral("Questa gestione non esiste più."));
}

TEST_F(ProfilesControllerTest, MovingTheOpenProfileToTheTrashOpensTheOwnBookFirst)
{
    const ManagedProfile anna = person("Anna", "Rossi");
    const ManagedProfile bruno = person("Bruno", "Verdi", 1);
    auto controller = startWith({anna, bruno}, anna);
    // Not waited for, so the save may still be pending when the profile is sent to the trash.
    addMovement(controller->model(), "5.00");

    EXPECT_EQ(controller->moveProfileToTrash(anna.id), std::nullopt);
    EXPECT_FALSE(controller->model().profile());
    EXPECT_FALSE(settings.store().contains(keys::currentProfileKey));
    EXPECT_EQ(controller->list().profiles.size(), 1U);
    EXPECT_FALSE(ProfileStore(root()).loadProfiles(clock).profile(anna.id));
    ASSERT_EQ(trashed.size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(profileLedger(anna.id).parent_path()));
    // The book's last save reached the folder before it went to the trash.
    EXPECT_EQ(movementsIn(root().parent_path() / trashName() / anna.id.toString() / "movimenti.json"), 1U);

    // A profile that never saved anything has no folder: only the entry goes.
    EXPECT_EQ(controller->moveProfileToTrash(bruno.id), std::nullopt);
    // Still only Anna's folder: for Bruno the trash function was not called at all, or it would
    // have failed on a missing folder.
    EXPECT_EQ(trashed.size(), 1U);
    EXPECT_TRUE(controller->list().profiles.empty());
}

TEST_F(ProfilesControllerTest, AFolderThatCannotGoToTheTrashIsReportedAfterTheEntryWent)
{
    const ManagedProfile anna = person("Anna", "Rossi");
    ProfileStore(root()).saveProfiles(std::vector<ManagedProfile> {anna});
    auto controller = ProfilesController::makeLive(environment());
    controller->switchToProfile(anna.id);
    addMovement(controller->model(), "5.00");
    // Leaving the book writes its movement to disk, so there is a folder that the trash can
    // refuse. The own book is open when the removal starts.
    controller->switchToProfile(std::nullopt);

    trashFails = true;
    const std::optional<QString> message = controller->moveProfileToTrash(anna.id);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->startsWith(QStringLiteral("Non riesco a spostare l'archivio nel Cestino: ")));
    // The profile leaves the list although its folder could not be moved. The message is then the
    // only sign of the data that stays on disk.
    EXPECT_TRUE(controller->list().profiles.empty());
    EXPECT_TRUE(std::filesystem::exists(profileLedger(anna.id)));
}

TEST_F(ProfilesControllerTest, BecomingActiveMakesTheDailyBackupAndFiresAMissedReminder)
{
    auto controller = ProfilesController::makeLive(environment());
    controller->waitForPendingWrites();
    const BackupStore backups(root() / "Backup", calendar);
    ASSERT_EQ(backups.backups(std::nullopt).size(), 1U);
    // Due one hour after the start: the first step below stops 30 minutes short of it, the second
    // goes well past it.
    notifier.scheduleSalaryNotification(clock + std::chrono::hours(1));

    // Still the same day: nothing is due.
    clock += std::chrono::minutes(30);
    controller->applicationBecameActive();
    controller->waitForPendingWrites();
    EXPECT_EQ(backups.backups(std::nullopt).size(), 1U);
    EXPECT_TRUE(sink.shown.empty());

    // The machine slept through the reminder and a day.
    clock += std::chrono::hours(24);
    controller->applicationBecameActive();
    controller->waitForPendingWrites();
    // The clock is now 24 hours and 30 minutes past the start, on another day, so exactly one
    // backup joins the first.
    EXPECT_EQ(backups.backups(std::nullopt).size(), 2U);
    ASSERT_EQ(sink.shown.size(), 1U);
    EXPECT_EQ(sink.shown[0].identifier, QStringLiteral("orvanta.promemoria-stipendio"));
}

TEST_F(ProfilesControllerTest, WithoutADataFolderProfilesLiveOnlyForTheRun)
{
    // The fixture's folder exists, but the environment does not name it, so the controller has
    // nowhere to save.
    auto controller = ProfilesController::makeLive(environment(false));
    EXPECT_FALSE(controller->store());
    EXPECT_EQ(controller->model().errorMessage(),
        QStringLiteral("Non trovo la cartella dei dati: le modifiche non verranno salvate."));

    const ManagedProfile anna = person("Anna", "Rossi");
    // Adding succeeds without a store, and the new book opens in memory only; its model has no
    // store either.
    EXPECT_EQ(controller->addProfile(anna), std::nullopt);
    ASSERT_TRUE(controller->model().profile());
    EXPECT_FALSE(controller->model().store());
    EXPECT_EQ(controller->moveProfileToTrash(anna.id), std::nullopt);
    EXPECT_TRUE(controller->list().profiles.empty());
    // Nothing was written in the folder through the whole run: no list, no ledger and no backup.
    EXPECT_TRUE(std::filesystem::is_empty(root()));
}

} // namespace
