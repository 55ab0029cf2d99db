#include "app/model/instance_lock.h"
#include "app/model/launch_choice.h"
#include "tests/app/support/lock_holder.h"
#include "tests/core/hostile_folders.h"
#include "tests/core/unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <vector>

using namespace orvanta;
using launch::Choice;
using launch::Folder;
using launch::Holder;
using launch::Lock;

namespace {

const Holder holders[] = {Holder::none, Holder::gone, Holder::here, Holder::anotherComputer,
    Holder::perhapsAnotherComputer, Holder::notALock};
const Folder folders[] = {Folder::writable, Folder::readOnly};

const char* nameOf(Lock lock)
{
    return lock == Lock::folder ? "the folder's lock" : "the stand-in";
}

const char* nameOf(Holder holder)
{
    switch (holder) {
    case Holder::none:
        return "no lock";
    case Holder::gone:
        return "a lock left by a program that was killed";
    case Holder::here:
        return "a lock held by a live program";
    case Holder::anotherComputer:
        return "a lock held by a live program, with another computer's lines";
    case Holder::perhapsAnotherComputer:
        return "no kernel lock to try, another computer's lines";
    case Holder::notALock:
        return "a pipe at the lock's name";
    }
    return "?";
}

const char* nameOf(Folder folder)
{
    return folder == Folder::writable ? "a writable folder" : "a read-only folder";
}

// Every lock, holder and folder meets exactly the row meant for it: none falls through to the
// fallback, and no row is shadowed by one above it.
TEST(LaunchChoice, EveryCaseHasOneRowAndEveryRowIsReached)
{
    std::set<const launch::Row*> reached;
    for (const Lock lock : {Lock::folder, Lock::standIn})
        for (const Holder holder : holders)
            for (const Folder folder : folders) {
                const launch::Row* first = nullptr;
                for (const launch::Row& row : launch::rows())
                    if (row.lock == lock && row.holder == holder && (!row.folder || *row.folder == folder)) {
                        first = &row;
                        break;
                    }
                ASSERT_NE(first, nullptr) << nameOf(lock) << ", " << nameOf(holder) << ", " << nameOf(folder);
                reached.insert(first);
                EXPECT_EQ(launch::choose(lock, holder, folder), first->choice);
                EXPECT_EQ(first->choice == Choice::lookAtStandIn,
                    lock == Lock::folder && (holder == Holder::none || holder == Holder::gone));
            }
    EXPECT_EQ(reached.size(), launch::rows().size());
}

// One launch's surroundings on real files: a data folder and the stand-in's folder, each lock as a row
// has it, held by real processes.
class Scene {
public:
    Scene(Lock lock, Holder holder, Folder folder, bool kernelLocks)
        : data_(QDir(root_.path()).filePath(QStringLiteral("Orvanta")))
        , standIn_(QDir(root_.path()).filePath(QStringLiteral("orvanta-instance/orvanta-canale.lock")))
    {
        QDir().mkpath(data_);
        QDir().mkpath(QFileInfo(standIn_).path());
        const QString planted = lock == Lock::folder ? folderLock() : standIn_;
        plant(planted, holder, kernelLocks);
        // The stand-in's rows are reached past a folder's lock that says nobody runs: one left over.
        if (lock == Lock::standIn)
            plant(folderLock(), Holder::gone, kernelLocks);
        if (folder == Folder::readOnly)
            ::chmod(QFile::encodeName(data_).constData(), 0555);
        before_ = readAll(folderLock());
    }
    ~Scene() { ::chmod(QFile::encodeName(data_).constData(), 0755); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    QString folderLock() const { return QDir(data_).filePath(QStringLiteral(".orvanta.lock")); }
    const QString& data() const { return data_; }
    const QString& standIn() const { return standIn_; }
    const QByteArray& folderLockBefore() const { return before_; }
    // A regular file's content; nothing for what else may stand at a lock's name (a pipe would wait).
    static QByteArray readAll(const QString& path)
    {
        struct stat info { };
        QFile file(path);
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)
            || !file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

private:
    void plant(const QString& path, Holder holder, bool kernelLocks)
    {
        switch (holder) {
        case Holder::none:
            return;
        case Holder::gone:
            if (kernelLocks) {
                // Its program ran here and was killed: its lines still say this computer and this boot.
                auto killed = std::make_unique<test::LockHolder>(path, test::lockLinesHere(0));
                const QByteArray lines = test::lockLinesHere(killed->pid());
                killed->kill();
                orvanta::testing::writeText(path.toStdString(), lines.toStdString());
            } else {
                orvanta::testing::writeText(path.toStdString(), test::lockLinesHere(999'999'999).toStdString());
            }
            return;
        case Holder::here:
            if (kernelLocks)
                holders_.push_back(std::make_unique<test::LockHolder>(path, test::lockLinesHere(4242)));
            else
                // Without kernel locks the lines must name a live program: this one.
                orvanta::testing::writeText(
                    path.toStdString(), test::lockLinesHere(QCoreApplication::applicationPid()).toStdString());
            return;
        case Holder::anotherComputer:
            holders_.push_back(std::make_unique<test::LockHolder>(path, test::lockLinesOfAnotherComputer()));
            return;
        case Holder::perhapsAnotherComputer:
            orvanta::testing::writeText(path.toStdString(), test::lockLinesOfAnotherComputer().toStdString());
            return;
        case Holder::notALock:
            orvanta::testing::makePipe(path.toStdString());
            return;
        }
    }

    QTemporaryDir root_;
    QString data_;
    QString standIn_;
    std::vector<std::unique_ptr<test::LockHolder>> holders_;
    QByteArray before_;
};

// Walks every row that real locks can show with or without the kernel's locks, launching on each, and
// checks what the launch did: the row it followed, what it answered, which locks it holds and what it
// left of the lock it found. Answers the problems found and adds the rows walked to `walked`.
std::string walkRows(bool kernelLocks, std::set<const launch::Row*>& walked)
{
    orvanta::testing::CheckLog log;
    const QByteArray ours = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    for (const launch::Row& row : launch::rows()) {
        // Without kernel locks a live holder is known by its lines only; with them, lines alone never
        // speak for another computer.
        if (row.holder == (kernelLocks ? Holder::perhapsAnotherComputer : Holder::anotherComputer))
            continue;
        for (const Folder folder : folders) {
            if (row.folder && *row.folder != folder)
                continue;
            const std::string name = std::string(nameOf(row.lock)) + ", " + nameOf(row.holder) + ", " + nameOf(folder)
                + (kernelLocks ? "" : ", without kernel locks") + ": ";
            Scene scene(row.lock, row.holder, folder, kernelLocks);
            InstanceLock lock(scene.data(), scene.standIn());
            const InstanceLock::Status status = lock.tryLock();
            // Past a folder's lock that says nobody runs, the stand-in (none here) decides.
            const Choice expected = row.choice == Choice::lookAtStandIn
                ? launch::choose(Lock::standIn, Holder::none, folder)
                : row.choice;
            log.expectEqual(static_cast<int>(lock.choice()), static_cast<int>(expected), name + "the row followed");
            const QByteArray folderLockNow = Scene::readAll(scene.folderLock());
            switch (expected) {
            case Choice::handOver:
                log.expect(status == InstanceLock::Status::heldElsewhere, name + "a window runs, to be asked");
                log.expect(!lock.isLocked() && !lock.holdsStandIn(), name + "it holds nothing");
                log.expectEqual(lock.message(), QStringLiteral("Orvanta è già aperto con questa cartella dei dati."),
                    name + "the message");
                break;
            case Choice::refuseOtherComputer:
            case Choice::refuseOtherComputerUnsure: {
                log.expect(status == InstanceLock::Status::refused, name + "refused");
                QString message = QStringLiteral(
                    "Orvanta è già aperto con questa cartella dei dati sul computer «altro-computer».");
                if (expected == Choice::refuseOtherComputerUnsure)
                    message += QStringLiteral(" Se lì non è aperto, elimina il file «%1» e riapri Orvanta.")
                                   .arg(row.lock == Lock::folder ? scene.folderLock() : scene.standIn());
                log.expectEqual(lock.message(), message, name + "the message");
                log.expect(!lock.isLocked() && !lock.holdsStandIn(), name + "it holds nothing");
                break;
            }
            case Choice::refuseNotALock:
                log.expect(status == InstanceLock::Status::failed, name + "refused");
                log.expect(lock.message().startsWith(QStringLiteral("Non riesco a creare il file di blocco")),
                    name + "the message: " + lock.message().toStdString());
                log.expect(QFileInfo(scene.folderLock()).isFile() == false, name + "the pipe is left as it was");
                break;
            case Choice::run:
                log.expect(status == InstanceLock::Status::locked, name + "it runs with the folder's lock");
                log.expect(lock.isLocked() && folderLockNow.startsWith(ours), name + "the folder's lock is its own");
                log.expect(lock.holdsStandIn() == (row.holder != Holder::notALock), name + "the stand-in is its own");
                break;
            case Choice::runReadOnly:
            case Choice::askThenRunReadOnly:
                log.expect(status == InstanceLock::Status::readOnly, name + "it runs read-only");
                log.expect(!lock.isLocked(), name + "without the folder's lock");
                log.expect(folderLockNow == scene.folderLockBefore(), name + "the folder's lock is left as it was");
                log.expect(lock.holdsStandIn() == (expected == Choice::runReadOnly), name + "the stand-in is its own");
                break;
            case Choice::lookAtStandIn:
                log.expect(false, name + "a launch ended on the folder's lock alone");
                break;
            }
            walked.insert(&row);
        }
    }
    return log.problems();
}

// Every row of the table, on real lock files held by real processes (or left by killed ones), in a
// writable and a read-only data folder. Read-only folders need a user for whom modes count.
TEST(LaunchChoice, EveryRowHoldsOnRealLocksHeldByRealProcesses)
{
    ORVANTA_EXPECT_AS_UNPRIVILEGED_USER(([] {
        std::set<const launch::Row*> walked;
        std::string problems = walkRows(true, walked);
        for (const launch::Row& row : launch::rows())
            if (row.holder != Holder::perhapsAnotherComputer && !walked.contains(&row))
                problems += std::string("a row was not walked: ") + nameOf(row.lock) + ", " + nameOf(row.holder) + "\n";
        return problems;
    }()));
}

// On a file system without locks the lines are all there is: the rows of another computer told by its
// lines, and a lock of this computer judged by its process.
TEST(LaunchChoice, WithoutKernelLocksTheLinesDecide)
{
    ORVANTA_EXPECT_AS_UNPRIVILEGED_USER(([] {
        if (!test::refuseKernelLocks())
            return std::string("the kernel's locks could not be refused");
        std::set<const launch::Row*> walked;
        std::string problems = walkRows(false, walked);
        for (const launch::Row& row : launch::rows())
            if (row.holder == Holder::perhapsAnotherComputer && !walked.contains(&row))
                problems += "a row of another computer by its lines was not walked\n";
        return problems;
    }()));
}

} // namespace
