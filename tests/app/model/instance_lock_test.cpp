#include "app/model/instance_lock.h"
#include "app/model/profiles_controller.h"
#include "tests/app/model/model_test_support.h"
#include "tests/app/support/child_process.h"
#include "tests/app/support/lock_holder.h"
#include "tests/core/hostile_folders.h"
#include "tests/core/unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvanta;

namespace {

// Tries the lock in another thread and answers what it said, or nothing when it was still waiting after
// ten seconds: then a pipe at `pipe` is opened and closed at its other end until the try lets go, so that
// the test ends all the same.
std::optional<InstanceLock::Status> tryLockWithin(InstanceLock& lock, const std::filesystem::path& pipe)
{
    auto status = std::async(std::launch::async, [&] { return lock.tryLock(); });
    if (status.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return status.get();
    while (status.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    return std::nullopt;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a hostile user, or an accident, can leave at a lock's name instead of a lock file.
struct NotALock {
    const char* name;
    void (*plant)(const std::filesystem::path& lock);
};

const NotALock notALock[] = {
    {"a pipe", [](const std::filesystem::path& lock) { orvanta::testing::makePipe(lock); }},
    {"a link to a file",
        [](const std::filesystem::path& lock) {
            orvanta::testing::writeText(lock.parent_path() / "altro", "");
            orvanta::testing::makeLink(lock.parent_path() / "altro", lock);
        }},
    {"a link to nothing",
        [](const std::filesystem::path& lock) { orvanta::testing::makeLink("/nessuno/niente", lock); }},
    {"a folder", [](const std::filesystem::path& lock) { std::filesystem::create_directories(lock); }},
};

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

// The holder says in its lock where it answers, or that nothing can ask it: a launch that finds the lock
// reads it there (and asks there, or refuses at once instead of asking for a minute). The word leaves
// with its holder, and does not make the lock look abandoned. A word given before a lock is held goes
// into it once it is taken (a window takes the folder's lock late when it opened a read-only folder).
TEST(InstanceLock, AHoldersWordOnItsChannelLastsAsLongAsItsLock)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    auto first = std::make_unique<InstanceLock>(root.path());
    EXPECT_FALSE(first->leaveChannelWord(QStringLiteral("/run/prima"))) << "word left in a lock not held";
    ASSERT_EQ(first->tryLock(), InstanceLock::Status::locked);

    InstanceLock second(root.path());
    ASSERT_EQ(second.tryLock(), InstanceLock::Status::heldElsewhere);
    EXPECT_EQ(second.holderChannel(), std::optional<QString>(QStringLiteral("/run/prima")));
    // Whatever a path may hold comes back as it was, the last word counting.
    for (const QString& channel : {QStringLiteral("/home/a b/«Casa» 100%\ncanale"), QString()}) {
        EXPECT_TRUE(first->leaveChannelWord(channel));
        EXPECT_EQ(second.tryLock(), InstanceLock::Status::heldElsewhere) << "the word made the lock look abandoned";
        EXPECT_EQ(second.holderChannel(), std::optional<QString>(channel));
    }
    qint64 pid = 0;
    QLockFile reader(first->filePath());
    EXPECT_TRUE(reader.getLockInfo(&pid, nullptr, nullptr));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());

    first.reset();
    ASSERT_EQ(second.tryLock(), InstanceLock::Status::locked);
    EXPECT_EQ(second.holderChannel(), std::nullopt);
    InstanceLock third(root.path());
    ASSERT_EQ(third.tryLock(), InstanceLock::Status::heldElsewhere);
    EXPECT_EQ(third.holderChannel(), std::nullopt) << "the word of a holder gone still counts";
}

// The mode bits of the file at `path`, 0 when it cannot be read.
mode_t modeOf(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Sets the process's umask for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask)
        : previous_(::umask(mask))
    { }
    ~Umask() { ::umask(previous_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t previous_;
};

// Under umask 002 (a family's shared folder) the lock was made writable by the group, whose members could
// then leave word for the running window. It is writable by its owner alone whatever the umask, and the
// umask is as it was after the try.
TEST(InstanceLock, TheLockIsWritableByItsOwnerAloneWhateverTheUmask)
{
    for (const mode_t mask : {mode_t(0), mode_t(002), mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const Umask umask(mask);
        InstanceLock lock(root.path());
        ASSERT_EQ(lock.tryLock(), InstanceLock::Status::locked);
        EXPECT_EQ(modeOf(lock.filePath()) & (S_IWGRP | S_IWOTH), 0u) << std::oct << modeOf(lock.filePath());
        EXPECT_EQ(modeOf(lock.filePath()) & S_IWUSR, S_IWUSR);
        // Nothing made after the try is narrowed.
        EXPECT_EQ(::umask(mask), mask);
    }
}

// What a lock file says of its holder, as another user or a careless tool could leave it.
struct ForeignLock {
    const char* name;
    // Applied to the lock file once it holds its word.
    std::function<void(const QString& lock)> spoil;
    bool believed;
};

const ForeignLock foreignLocks[] = {
    {"the holder's own lock", [](const QString&) {}, true},
    {"a lock its group can write to", [](const QString& lock) { ::chmod(QFile::encodeName(lock).constData(), 0664); },
        false},
    {"a lock anyone can write to", [](const QString& lock) { ::chmod(QFile::encodeName(lock).constData(), 0646); },
        false},
    {"a lock of another user",
        [](const QString& lock) {
            ::chown(QFile::encodeName(lock).constData(), orvanta::testing::checkUser, orvanta::testing::checkGroup);
        },
        ::geteuid() != 0},
};

// Anyone who could write the lock spoke for the running window: an empty word refused the user's own
// second launch at once, a word naming another folder made it ask there. Only a lock of this user's that
// nobody else can write is believed; any other says nothing of where the holder is.
TEST(InstanceLock, OnlyALockNobodyElseCanWriteIsBelieved)
{
    for (const ForeignLock& one : foreignLocks) {
        SCOPED_TRACE(one.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        InstanceLock first(root.path());
        ASSERT_EQ(first.tryLock(), InstanceLock::Status::locked);
        ASSERT_TRUE(first.leaveChannelWord(QStringLiteral("/run/canale")));
        one.spoil(first.filePath());
        InstanceLock second(root.path());
        ASSERT_EQ(second.tryLock(), InstanceLock::Status::heldElsewhere);
        EXPECT_EQ(second.holderChannel(),
            one.believed ? std::optional<QString>(QStringLiteral("/run/canale")) : std::nullopt);
    }
}

// Locks as a killed program leaves them, whatever computer their lines name: a home folder restored
// onto a reinstalled system or a new computer (another machine id, the same host name), a book last open
// inside a container (no machine id, the container's host name). No process holds their kernel lock, so
// they are taken over and the book opens; they used to refuse every launch, naming "another" computer
// that was often the user's own. Only a live holder with another computer's lines is refused, naming it:
// a home shared by two computers.
TEST(InstanceLock, OnlyALiveHolderOnAnotherComputerRefusesTheLaunch)
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* name;
        QByteArray lines;
        bool alive;
        InstanceLock::Status expected;
        QString message;
    } cases[] = {
        {"killed, this computer's id", test::lockLinesHere(4242), false, InstanceLock::Status::locked, {}},
        {"killed, another machine id with this host name",
            test::lockLines(4242, "orvanta", host, "0123456789abcdef0123456789abcdef", ""), false,
            InstanceLock::Status::locked, {}},
        {"killed, no machine id and another host name", test::lockLines(4242, "orvanta", "contenitore", "", ""), false,
            InstanceLock::Status::locked, {}},
        {"alive, another computer's lines", test::lockLinesOfAnotherComputer(), true, InstanceLock::Status::refused,
            QStringLiteral("Orvanta è già aperto con questa cartella dei dati sul computer «altro-computer».")},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        InstanceLock lock(root.path());
        test::LockHolder holder(lock.filePath(), one.lines);
        ASSERT_TRUE(holder.holds());
        if (!one.alive)
            holder.kill();
        const QByteArray left = readFile(lock.filePath());
        EXPECT_EQ(lock.tryLock(), one.expected);
        EXPECT_EQ(lock.message(), one.message);
        if (one.alive) {
            EXPECT_EQ(lock.holderHost(), std::optional<QString>(QStringLiteral("altro-computer")));
            EXPECT_EQ(readFile(lock.filePath()), left) << "a live holder's lock was touched";
        } else {
            EXPECT_TRUE(readFile(lock.filePath()).startsWith(QByteArray::number(QCoreApplication::applicationPid())))
                << "the lock is not this launch's own";
        }
    }
}

// A live holder whose lines cannot be believed (anyone may have written them) names no computer: it is a
// window to ask, like any other.
TEST(InstanceLock, ALiveHoldersLinesNameAComputerOnlyWhenTheyAreTheUsersOwn)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    InstanceLock lock(root.path());
    test::LockHolder holder(lock.filePath(), test::lockLinesOfAnotherComputer());
    ASSERT_TRUE(holder.holds());
    ::chmod(QFile::encodeName(lock.filePath()).constData(), 0666);
    EXPECT_EQ(lock.tryLock(), InstanceLock::Status::heldElsewhere);
    EXPECT_EQ(lock.holderHost(), std::nullopt);
    EXPECT_EQ(lock.message(), QStringLiteral("Orvanta è già aperto con questa cartella dei dati."));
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

// Anything other than a lock file at the lock's name refuses the start at once, naming the folder, and is
// left as it is: it was read as a lock, and a pipe kept the start waiting for ever, a link or a folder
// counted as a lock held elsewhere (a wait, then a refusal that named no cause).
TEST(InstanceLock, SomethingElseAtTheLocksNameRefusesTheStartAtOnce)
{
    for (const NotALock& one : notALock) {
        SCOPED_TRACE(one.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        InstanceLock lock(root.path());
        const std::filesystem::path at = lock.filePath().toStdString();
        one.plant(at);
        const auto kind = std::filesystem::symlink_status(at).type();

        const std::optional<InstanceLock::Status> status = tryLockWithin(lock, at);
        ASSERT_TRUE(status.has_value()) << "the try waited on what is at the lock's name";
        EXPECT_EQ(*status, InstanceLock::Status::failed);
        EXPECT_FALSE(lock.isLocked());
        EXPECT_TRUE(lock.message().startsWith(QStringLiteral("Non riesco a creare il file di blocco nella cartella "
                                                             "dei dati «")
            + root.path()))
            << lock.message().toStdString();
        EXPECT_EQ(std::filesystem::symlink_status(at).type(), kind);
    }
}

class ReadOnlyDataFolder : public test::ModelTest {
protected:
    // The data folder made read-only, and the path of a stand-in in a folder the check user can write to.
    QString readOnlyWithStandIn()
    {
        orvanta::testing::giveToCheckUser(places.path().toStdString());
        makeReadOnly();
        return QDir(places.path()).filePath(QStringLiteral("orvanta-canale.lock"));
    }
    QTemporaryDir places;

    // The data folder, readable and no longer writable by the user the check runs as.
    void makeReadOnly()
    {
        orvanta::testing::giveToCheckUser(root());
        std::filesystem::permissions(root(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec | std::filesystem::perms::group_read
                | std::filesystem::perms::group_exec | std::filesystem::perms::others_read
                | std::filesystem::perms::others_exec);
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
// and tells the other that the folder is open already, until the first ends. It speaks for the running
// window as the folder's lock does: writable by its owner alone, under a umask that lets the group write.
TEST_F(ReadOnlyDataFolder, TheStandInLetsOneLaunchOpenTheFolder)
{
    const QString standIn = readOnlyWithStandIn();
    ORVANTA_EXPECT_AS_UNPRIVILEGED_USER(([&] {
        orvanta::testing::CheckLog log;
        const Umask umask(002);
        const QString folder = QString::fromStdString(root().string());
        auto first = std::make_unique<InstanceLock>(folder, standIn);
        log.expect(first->tryLock() == InstanceLock::Status::readOnly, "the first launch opens the folder");
        log.expect(first->holdsStandIn() && !first->isLocked(), "it holds the stand-in, not the folder's lock");
        log.expect((modeOf(standIn) & (S_IWGRP | S_IWOTH)) == 0, "the group or others can write to the stand-in");
        log.expect(
            first->message().contains(QStringLiteral("è di sola lettura")), "it is told the folder is read-only");

        InstanceLock second(folder, standIn);
        log.expect(second.tryLock() == InstanceLock::Status::heldElsewhere, "the second launch finds it taken");
        log.expect(!second.holdsStandIn(), "the second holds nothing");
        log.expect(!second.holderChannel(), "no word from the first yet");
        log.expect(first->leaveChannelWord(QStringLiteral("/run/canale")), "the first leaves word in the stand-in");
        log.expect(second.tryLock() == InstanceLock::Status::heldElsewhere
                && second.holderChannel() == QStringLiteral("/run/canale"),
            "the second reads it there");
        log.expect(second.message() == QStringLiteral("Orvanta è già aperto con questa cartella dei dati."),
            "the second is told the folder is open: " + second.message().toStdString());

        first.reset();
        log.expect(second.tryLock() == InstanceLock::Status::readOnly, "once the first ends the second opens it");
        log.expect(second.holdsStandIn(), "and holds the stand-in");
        return log.problems();
    }()));
    std::filesystem::permissions(root(), std::filesystem::perms::owner_all);
}

// The stand-in is never read either when something else is at its name: the read-only folder opens
// unguarded, as where no stand-in can be made, rather than waiting on a pipe for ever (or on a link or a
// folder taken for a lock held elsewhere, then refusing).
TEST_F(ReadOnlyDataFolder, SomethingElseAtTheStandInsNameLetsTheFolderOpen)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const std::filesystem::path places = runtime.path().toStdString();
    for (size_t i = 0; i < std::size(notALock); ++i)
        notALock[i].plant(places / std::to_string(i) / "orvanta-canale.lock");
    orvanta::testing::giveToCheckUser(places);
    makeReadOnly();
    ORVANTA_EXPECT_AS_UNPRIVILEGED_USER(([&] {
        orvanta::testing::CheckLog log;
        for (size_t i = 0; i < std::size(notALock); ++i) {
            const std::string name = notALock[i].name;
            const std::filesystem::path standIn = places / std::to_string(i) / "orvanta-canale.lock";
            InstanceLock lock(QString::fromStdString(root().string()), QString::fromStdString(standIn.string()));
            const std::optional<InstanceLock::Status> status = tryLockWithin(lock, standIn);
            log.expect(status.has_value(), name + ": the try came back without waiting");
            log.expect(status == InstanceLock::Status::readOnly, name + ": the read-only folder opens");
            log.expect(!lock.holdsStandIn(), name + ": nothing was taken for the stand-in");
        }
        return log.problems();
    }()));
    std::filesystem::permissions(root(), std::filesystem::perms::owner_all);
}

} // namespace

namespace {

// A read-only start holds the stand-in only; the folder then becomes writable while its window stays
// open. A second launch used to take the folder's lock, which nobody held, and open a second window on
// the book: the two then saved over each other. It hands over to the window instead, which takes the
// folder's lock for itself; a later launch finds the window by that lock too.
TEST_F(ReadOnlyDataFolder, MadeWritableALaunchHandsOverToTheWindowThatOpenedIt)
{
    const QString standIn = readOnlyWithStandIn();
    ORVANTA_EXPECT_AS_UNPRIVILEGED_USER(([&] {
        orvanta::testing::CheckLog log;
        const QString folder = QString::fromStdString(root().string());
        InstanceLock window(folder, standIn);
        log.expect(window.tryLock() == InstanceLock::Status::readOnly && window.holdsStandIn(),
            "the window opens the read-only folder holding the stand-in");
        window.leaveChannelWord(QStringLiteral("/run/canale"));
        std::filesystem::permissions(root(), std::filesystem::perms::owner_all);

        InstanceLock second(folder, standIn);
        log.expect(second.tryLock() == InstanceLock::Status::heldElsewhere, "the second launch finds the window");
        log.expect(second.holderChannel() == QStringLiteral("/run/canale"), "and asks it where it listens");
        log.expect(!second.isLocked() && !second.holdsStandIn(), "it holds nothing");
        log.expect(!QFile::exists(second.filePath()), "it took no folder's lock");

        log.expect(!window.takeFolderLock(), "the window takes the folder's lock once it can");
        log.expect(window.isLocked(), "and holds it");
        InstanceLock third(folder, standIn);
        log.expect(third.tryLock() == InstanceLock::Status::heldElsewhere
                && third.holderChannel() == QStringLiteral("/run/canale"),
            "a later launch finds the window by the folder's lock");
        return log.problems();
    }()));
    std::filesystem::permissions(root(), std::filesystem::perms::owner_all);
}

// A change made while the folder takes no writes waits in the window, which says so, and leaving asks
// first; once the folder takes writes the window takes its lock and the change reaches the file.
TEST_F(ReadOnlyDataFolder, AChangeWaitsUntilTheWindowHoldsTheFolderThenReachesTheFile)
{
    LedgerData book;
    book.transactions.push_back(testing_support::expense("12.50", calendar.date(2026, 3, 2, 12)));
    writeBook(book);
    const std::string before = orvanta::testing::readText(ledgerFile());
    const QString standIn = readOnlyWithStandIn();
    ORVANTA_EXPECT_AS_UNPRIVILEGED_USER(([&] {
        orvanta::testing::CheckLog log;
        InstanceLock lock(QString::fromStdString(root().string()), standIn);
        log.expect(lock.tryLock() == InstanceLock::Status::readOnly, "the folder is read-only");
        auto model = LedgerViewModel::makeDefault(
            std::nullopt, root(), settings.store(), calendar, [this] { return clock; },
            [&lock] { return lock.takeFolderLock(); });
        model->applyChange([&](Ledger& changed) { changed.addTransaction(testing_support::expense("3", clock)); });
        model->disk().waitUntilIdle();
        QCoreApplication::processEvents();
        const QString message = model->errorMessage().value_or(QString());
        log.expect(message.startsWith(QStringLiteral("Non riesco a salvare i movimenti: "))
                && message.contains(QStringLiteral("movimenti.json")),
            "the change says it was not saved, naming the file: " + message.toStdString());
        log.expect(model->saveBeforeLeaving().has_value(), "leaving asks first");

        std::filesystem::permissions(root(), std::filesystem::perms::owner_all);
        log.expect(
            orvanta::testing::readText(ledgerFile()) == before, "nothing written before the window holds the folder");
        model->folderTakesWrites();
        model->disk().waitUntilIdle();
        log.expect(lock.isLocked(), "the window holds the folder's lock");
        log.expect(bookOnDisk().transactions.size() == 2, "the change reached the file");
        log.expect(!model->saveBeforeLeaving(), "nothing is left to ask about");
        return log.problems();
    }()));
    std::filesystem::permissions(root(), std::filesystem::perms::owner_all);
}

// A window without the folder's lock, on a folder that takes writes, while a live program holds that lock:
// nothing is written into the folder (no book, no backup, no list of profiles), each change says why,
// and once the holder is gone the window takes the lock and saves what waited.
class FolderHeldByAnother : public test::ModelTest { };

TEST_F(FolderHeldByAnother, TheWindowWritesNothingUntilItHoldsTheFolder)
{
    LedgerData book;
    book.transactions.push_back(testing_support::expense("12.50", calendar.date(2026, 3, 2, 12)));
    writeBook(book);
    const std::string before = orvanta::testing::readText(ledgerFile());
    QTemporaryDir places;
    ASSERT_TRUE(places.isValid());
    const QString folder = QString::fromStdString(root().string());
    InstanceLock lock(folder, QDir(places.path()).filePath(QStringLiteral("s.lock")));
    test::LockHolder other(lock.filePath(), test::lockLinesHere(4242));
    ASSERT_TRUE(other.holds());
    const auto entries = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root()))
            names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> found = entries();

    ProfilesController::Environment environment;
    environment.dataRoot = root();
    environment.defaults = &settings.store();
    environment.calendar = calendar;
    environment.now = [this] { return clock; };
    environment.writeGate = [&lock] { return lock.takeFolderLock(); };
    const std::unique_ptr<ProfilesController> profiles = ProfilesController::makeLive(environment);
    LedgerViewModel& model = profiles->model();
    model.applyChange([&](Ledger& changed) { changed.addTransaction(testing_support::expense("3", clock)); });
    model.disk().waitUntilIdle();
    QCoreApplication::processEvents();
    const QString said = QStringLiteral("Orvanta è già aperto con questa cartella dei dati.");
    EXPECT_EQ(model.errorMessage(), QStringLiteral("Non riesco a salvare i movimenti: ") + said);
    ManagedProfile anna;
    anna.id = Uuid::random();
    anna.firstName = "Anna";
    anna.lastName = "Rossi";
    anna.createdAt = clock;
    EXPECT_EQ(profiles->addProfile(anna), said);
    EXPECT_EQ(entries(), found) << "something was written into the folder";
    EXPECT_EQ(orvanta::testing::readText(ledgerFile()), before);

    other.kill();
    model.folderTakesWrites();
    model.disk().waitUntilIdle();
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(bookOnDisk().transactions.size(), 2u);
}

} // namespace
