// A backup folder inside a book's attachments folder is refused: the clean-up after each save would
// delete the backups there, and each backup would copy the ones before it.

#include "app/model/model_settings.h"
#include "app/model/salary_notifier.h"
#include "tests/app/model/model_test_support.h"
#include "tests/app/support/fake_notifications.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace orvanta;
namespace keys = orvanta::modelsettings;

namespace {

// Drives a real model over a temporary data folder and checks which backup folders it turns down,
// both when one is chosen in a running model and when one is already in the settings at start. The
// notifier is built from the sink and the override from the notifier, so their order of
// declaration matters. makeSettledModel opens the own book, or a profile's when given one, and
// returns once the start's backup work is done, so later changes come from the test's own calls.
class ModelBackupFolderTest : public test::ModelTest {
public:
    test::FakeNotifications sink;
    SalaryNotifier notifier {sink, [this] { return clock; }};
    SalaryNotifier::SharedOverride sharedNotifier {notifier};

    std::unique_ptr<LedgerViewModel> makeSettledModel(const std::optional<ManagedProfile>& profile = std::nullopt)
    {
        auto model
            = LedgerViewModel::makeDefault(profile, root(), settings.store(), calendar, [this] { return clock; });
        // Wait first, then deliver: results the queue posts while finishing reach the model
        // through the event loop.
        model->disk().waitUntilIdle();
        QCoreApplication::processEvents();
        return model;
    }
};

const QString refusal = QStringLiteral("Non riesco a usare questa cartella per i backup: è dentro la cartella degli "
                                       "allegati di un archivio, dove i file non usati vengono eliminati.");

struct FolderCase {
    const char* name;
    std::string relative; // under the data folder
    bool refused;
};

TEST_F(ModelBackupFolderTest, AFolderInABooksAttachmentsIsRefusedWhicheverBookIsOpen)
{
    ManagedProfile rossi;
    rossi.id = Uuid::random();
    rossi.firstName = "Anna";
    rossi.lastName = "Rossi";
    rossi.createdAt = clock;
    const std::string rossiFolder = "Profili/" + rossi.id.toString();
    // This id belongs to no profile the test opens, so the refusal has to come from the path
    // alone.
    const std::string other = "Profili/" + Uuid::random().toString();
    // "Backup/../Allegati" must be resolved before it is judged, and "Allegati vecchi" must pass
    // though its text begins with "Allegati": whole path components count, not characters.
    const FolderCase cases[] = {
        {"own attachments", "Allegati", true},
        {"under own attachments", "Allegati/Backup", true},
        {"a profile's attachments", rossiFolder + "/Allegati", true},
        {"another profile's, deeper", other + "/Allegati/a/b", true},
        {"through a dot-dot", "Backup/../Allegati", true},
        {"a sibling with a longer name", "Allegati vecchi", false},
        {"a profile's folder itself", rossiFolder, false},
        {"the default folder", "Backup", false},
    };
    for (const bool openProfile : {false, true}) {
        for (const FolderCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (openProfile ? " (profile open)" : " (own book open)"));
            // A folder accepted by the case before stays in the settings; left there, it would be
            // used by the next model and fail the check that a refusal stores no key.
            settings.store().remove(keys::backupFolderKey);
            // The folder exists, so a refusal can only be about where it lies.
            std::filesystem::create_directories(root() / c.relative);
            auto model = makeSettledModel(openProfile ? std::optional(rossi) : std::nullopt);
            const std::size_t before = model->backups().size();

            model->setBackupFolder(root() / c.relative);
            model->disk().waitUntilIdle();
            QCoreApplication::processEvents();

            if (c.refused) {
                EXPECT_EQ(model->backupError(), refusal);
                EXPECT_FALSE(model->customBackupFolder());
                EXPECT_FALSE(settings.store().contains(keys::backupFolderKey));
                EXPECT_EQ(model->backups().size(), before);
            } else {
                EXPECT_FALSE(model->backupError());
                EXPECT_TRUE(model->customBackupFolder());
            }
        }
    }
}

TEST_F(ModelBackupFolderTest, AnAttachmentsFolderStoredEarlierIsRefusedAtStartAndForgotten)
{
    const std::filesystem::path stored = root() / "Allegati" / "Backup";
    std::filesystem::create_directories(stored);
    // Written straight to the settings, which skips the check in setBackupFolder and leaves it to
    // the model's start.
    keys::setBackupFolder(settings.store(), QString::fromStdString(stored.string()));

    writeBook(LedgerData {});
    auto model = makeModel();
    // Shown at start; the daily backup to the default folder, once done, counts as the next success.
    EXPECT_EQ(model->backupError(), refusal);
    model->disk().waitUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->customBackupFolder());
    EXPECT_EQ(model->effectiveBackupFolder(), root() / "Backup");
    // Unlike a chosen folder that is merely missing, whose key stays for a later start, this one
    // is dropped from the settings.
    EXPECT_FALSE(settings.store().contains(keys::backupFolderKey));
    EXPECT_TRUE(std::filesystem::is_empty(stored)); // the daily backup went to the default folder
}

} // namespace
