#include "app/model/instance_lock.h"
#include "tests/app/support/child_process.h"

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

} // namespace
