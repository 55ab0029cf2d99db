#include "app/model/instance_lock.h"
#include "tests/app/model/model_test_support.h"
#include "tests/app/support/child_process.h"
#include "tests/core/unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace orvanta;

namespace {

TEST(InstanceLock, ASecondStartOnTheSameFolderSeesTheLockUntilTheFirstEnds)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The data folder does not exist yet at a first start.
    const QString folder = QDir(root.path()).filePath(QStringLiteral("Orvanta"));

    auto first = std::make_unique<InstanceLock>(folder);
    EXPECT_EQ(first->tryLock(), InstanceLock::Status::locked);
    EXPECT_TRUE(first->message().isEmpty());
    EXPECT_TRUE(QFile::exists(first->filePath()));

    InstanceLock second(folder);
    EXPECT_EQ(second.tryLock(), InstanceLock::Status::heldElsewhere);
    EXPECT_FALSE(second.isLocked());
    EXPECT_EQ(second.message(), QStringLiteral("Orvanta è già aperto con questa cartella dei dati."));

    // Another data folder is another instance.
    InstanceLock elsewhere(QDir(root.path()).filePath(QStringLiteral("Altro")));
    EXPECT_EQ(elsewhere.tryLock(), InstanceLock::Status::locked);

    first.reset();
    EXPECT_EQ(second.tryLock(), InstanceLock::Status::locked);
    EXPECT_TRUE(second.message().isEmpty());
}

TEST(InstanceLock, ALockLeftByAProcessThatEndedIsTakenOver)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A process id that no longer runs.
    test::ChildProcess finished(QStringLiteral("true"), {});
    ASSERT_TRUE(finished.started());
    ASSERT_TRUE(finished.wait());
    const qint64 pid = finished.pid();

    InstanceLock lock(folder.path());
    QFile file(lock.filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("%1\n%2\n%3\n%4\n")
                   .arg(pid)
                   .arg(QCoreApplication::applicationName(), QSysInfo::machineHostName(),
                       QString::fromLatin1(QSysInfo::machineUniqueId()))
                   .toUtf8());
    file.close();

    EXPECT_EQ(lock.tryLock(), InstanceLock::Status::locked);
}

TEST(InstanceLock, AFolderThatCannotBeMadeFailsWithAMessageNamingIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A file stands where the folder should be.
    const QString blocked = QDir(root.path()).filePath(QStringLiteral("file"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    InstanceLock lock(QDir(blocked).filePath(QStringLiteral("Orvanta")));
    EXPECT_EQ(lock.tryLock(), InstanceLock::Status::failed);
    EXPECT_TRUE(lock.message().contains(QStringLiteral("Non riesco a creare il file di blocco")));
    EXPECT_TRUE(lock.message().contains(QStringLiteral("file/Orvanta")));
}

class ReadOnlyDataFolder : public test::ModelTest {
protected:
    // The data folder, readable and no longer writable by the user the check runs as.
    void makeReadOnly()
    {
        orvanta::testing::giveToCheckUser(root());
        std::filesystem::permissions(root(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
                | std::filesystem::perms::group_read | std::filesystem::perms::group_exec
                | std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    }
};

// A data folder this user cannot write to holds no lock: the try says read-only, not "held elsewhere"
// (so the program opens the book rather than refusing to start), the book in it opens, and a change
// fails with the store's own message. Root writes everywhere, so the check runs unprivileged.
TEST_F(ReadOnlyDataFolder, HoldsNoLockYetTheBookOpensAndAChangeSaysItWasNotSaved)
{
    LedgerData book;
    book.transactions.push_back(testing_support::expense("12.50", calendar.date(2026, 3, 2, 12)));
    writeBook(book);
    const std::string before = orvanta::testing::readText(ledgerFile());
    // A lock left by a process that ended before the folder became read-only cannot be taken over.
    orvanta::testing::writeText(root() / ".orvanta.lock", "999999999\norvanta-tests\naltro\n");
    makeReadOnly();
    ORVANTA_EXPECT_AS_UNPRIVILEGED_USER(([&] {
        orvanta::testing::CheckLog log;
        const QString folder = QString::fromStdString(root().string());
        InstanceLock lock(folder);
        log.expect(lock.tryLock() == InstanceLock::Status::readOnly, "the folder is told to be read-only");
        log.expect(lock.message().startsWith(
                       QStringLiteral("La cartella dei dati «") + folder + QStringLiteral("» è di sola lettura")),
            "the message says so: " + lock.message().toStdString());
        InstanceLock missing(QDir(folder).filePath(QStringLiteral("Orvanta")));
        log.expect(missing.tryLock() == InstanceLock::Status::readOnly, "a folder that cannot be made is read-only");

        auto model = makeModel();
        log.expect(model->ledger().transactions.size() == 1, "the book opens");
        log.expect(!model->errorMessage(), "the book itself has nothing to say");
        model->applyChange([&](Ledger& changed) { changed.addTransaction(testing_support::expense("3", clock)); });
        model->disk().waitUntilIdle();
        QCoreApplication::processEvents();
        const QString message = model->errorMessage().value_or(QString());
        log.expect(message.startsWith(QStringLiteral("Non riesco a salvare i movimenti: ")),
            "the change says it was not saved: " + message.toStdString());
        log.expect(orvanta::testing::readText(ledgerFile()) == before, "the file is as it was");
        return log.problems();
    }()));
    std::filesystem::permissions(root(), std::filesystem::perms::owner_all);
}

// Two launches on a folder that holds no lock would both open the book; the stand-in lets only one run
// and tells the other that the folder is open already, until the first ends.
TEST_F(ReadOnlyDataFolder, TheStandInLetsOneLaunchOpenTheFolder)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString standIn = QDir(runtime.path()).filePath(QStringLiteral("orvanta-canale.lock"));
    orvanta::testing::giveToCheckUser(runtime.path().toStdString());
    makeReadOnly();
    ORVANTA_EXPECT_AS_UNPRIVILEGED_USER(([&] {
        orvanta::testing::CheckLog log;
        const QString folder = QString::fromStdString(root().string());
        auto first = std::make_unique<InstanceLock>(folder, standIn);
        log.expect(first->tryLock() == InstanceLock::Status::readOnly, "the first launch opens the folder");
        log.expect(first->holdsStandIn() && !first->isLocked(), "it holds the stand-in, not the folder's lock");
        log.expect(first->message().contains(QStringLiteral("è di sola lettura")), "it is told the folder is read-only");

        InstanceLock second(folder, standIn);
        log.expect(second.tryLock() == InstanceLock::Status::heldElsewhere, "the second launch finds it taken");
        log.expect(!second.holdsStandIn(), "the second holds nothing");
        log.expect(second.message() == QStringLiteral("Orvanta è già aperto con questa cartella dei dati."),
            "the second is told the folder is open: " + second.message().toStdString());

        first.reset();
        log.expect(second.tryLock() == InstanceLock::Status::readOnly, "once the first ends the second opens it");
        log.expect(second.holdsStandIn(), "and holds the stand-in");
        return log.problems();
    }()));
    std::filesystem::permissions(root(), std::filesystem::perms::owner_all);
}

} // namespace
