// A model started on a data folder with links, pipes and devices in place of the book's files: the
// start-up (load, clean-up, listing and daily backup) and a restore return, say what they refused, and
// leave every file outside the data folder as it was.
#include "core/backup_store.h"
#include "tests/app/model/model_test_support.h"
#include "tests/core/hostile_folders.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// The model's texts for each case: empty for none.
struct ModelOutcomes {
    // After start-up; "moved" for the damaged-file message, "linked:" and the target (in the outside
    // folder when relative) for a link's.
    std::string errorMessage;
    std::string backupError; // after start-up
    std::string restoreError; // after restoring the planted backup
};

// The system's wording of the two refusals, in the language it speaks now.
std::string linkError()
{
    return std::generic_category().message(ELOOP);
}
std::string notAFileError()
{
    return std::generic_category().message(EINVAL);
}

std::map<std::string, ModelOutcomes> expectedOutcomes()
{
    return {
        {"attachments folder linked elsewhere",
            {"", "Backup non riuscito: Non riesco a copiare «Allegati»: " + linkError() + ".",
                "Ripristino non riuscito: Non riesco a copiare «Allegati»: " + linkError() + "."}},
        {"links inside the attachments folder", {}},
        // A link is said to be one and left in place: nothing replaces it, a restore included.
        {"ledger file linked elsewhere",
            {"linked:altro.json", "",
                "Ripristino non riuscito: Non riesco a copiare «movimenti.json»: " + linkError() + "."}},
        {"ledger file is a pipe", {"moved", "", ""}},
        {"ledger file linked to /dev/zero",
            {"linked:/dev/zero", "",
                "Ripristino non riuscito: Non riesco a copiare «movimenti.json»: " + linkError() + "."}},
        {"backup's ledger file is a pipe",
            {"", "", "Ripristino non riuscito: Non riesco a leggere «movimenti.json»: " + notAFileError() + "."}},
        {"backup's ledger file linked elsewhere",
            {"", "", "Ripristino non riuscito: Non riesco a leggere «movimenti.json»: " + linkError() + "."}},
        {"backup's owner record is a pipe", {}},
        {"links inside the backup's attachments", {}},
        {"backup's attachments folder linked elsewhere", {}},
    };
}

class ModelHostileFolders : public test::ModelTest, public ::testing::WithParamInterface<HostileFolder> {
public:
    TemporaryFolder outside;

    static void settle(LedgerViewModel& model)
    {
        model.disk().waitUntilIdle();
        QCoreApplication::processEvents();
    }

    static std::string text(const std::optional<QString>& message)
    {
        return message ? message->toStdString() : std::string();
    }

    void run(const std::optional<ManagedProfile>& profile)
    {
        const HostileFolder& hostile = GetParam();
        SCOPED_TRACE(std::string(hostile.name) + (profile ? " (profile's book)" : " (own book)"));
        const ModelOutcomes expected = expectedOutcomes().at(hostile.name);
        const ProfileStore profiles(root());
        const std::optional<Uuid> id = profile ? std::optional<Uuid>(profile->id) : std::nullopt;
        const HostilePlaces places {
            outside.path(), profiles.folderURL(id), root() / "Backup" / "Orvanta 2024-03-05 09.07.03"};
        writeOutsideFiles(places.outside);
        writeText(places.book / "movimenti.json", emptyLedgerFile);
        writeText(places.book / "Allegati" / "tenuto.pdf", "T");
        writeText(places.backup / "movimenti.json", emptyLedgerFile);
        writeText(places.backup / "Allegati" / "r.pdf", "R");
        hostile.plant(places);
        PipeUnblocker unblockBook(root());

        auto model
            = LedgerViewModel::makeDefault(profile, root(), settings.store(), calendar, [this] { return clock; });
        settle(*model);
        settle(*model);
        const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(clock.time_since_epoch()).count();
        const std::string moved = "Il file dei movimenti era danneggiato: l'ho spostato in «movimenti-danneggiato-"
            + std::to_string(seconds) + ".json» e Orvanta riparte vuoto.";
        std::string expectedMessage = expected.errorMessage;
        if (expectedMessage == "moved") {
            expectedMessage = moved;
        } else if (expectedMessage.starts_with("linked:")) {
            std::filesystem::path target = expectedMessage.substr(7);
            if (target.is_relative())
                target = places.outside / target;
            expectedMessage = "Il file dei movimenti è un collegamento a «" + target.string()
                + "», non un file: Orvanta non lo legge e non lo sostituisce. Per usarlo, metti al suo posto il file "
                  "stesso. Le modifiche non verranno salvate.";
        }
        EXPECT_EQ(text(model->errorMessage()), expectedMessage);
        EXPECT_EQ(text(model->backupError()), expected.backupError);
        EXPECT_EQ(outsideFilesNow(places.outside), outsideFiles()) << "after start-up";

        const std::optional<BackupInfo> planted = BackupStore(root() / "Backup", calendar).backupInfo(places.backup);
        ASSERT_TRUE(planted.has_value());
        model->restoreBackup(*planted);
        settle(*model);
        EXPECT_EQ(text(model->backupError()), expected.restoreError);
        EXPECT_EQ(outsideFilesNow(places.outside), outsideFiles()) << "after restore";
    }
};

TEST_P(ModelHostileFolders, OwnBookStartsAndRestoresWithoutTouchingOutsideFiles)
{
    run(std::nullopt);
}

TEST_P(ModelHostileFolders, ProfilesBookStartsAndRestoresWithoutTouchingOutsideFiles)
{
    ManagedProfile profile;
    profile.id = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    profile.firstName = "Anna";
    profile.lastName = "Neri";
    run(profile);
}

INSTANTIATE_TEST_SUITE_P(Table, ModelHostileFolders, ::testing::ValuesIn(hostileFolders()),
    [](const ::testing::TestParamInfo<HostileFolder>& info) {
        std::string name;
        for (const char c : std::string_view(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
