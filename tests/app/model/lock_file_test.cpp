#include "app/model/launch_choice.h"
#include "app/model/lock_file.h"
#include "tests/app/support/lock_holder.h"
#include "tests/core/hostile_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orvanta;

namespace {

QString lockIn(const QTemporaryDir& folder)
{
    return QDir(folder.path()).filePath(QStringLiteral("prova.lock"));
}

// Letting go of a lock closed the file and then removed it (Qt's order): in between, a launch found a file
// nobody held, removed it as left over and made its own, which the first then removed, leaving a window
// whose lock nobody could see. The file must be gone while its kernel lock is still held: the kernel's
// own account of the two events says which came first.
TEST(LockFile, ItsFileIsGoneBeforeItsKernelLockIs)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LockFile lock(lockIn(folder));
    ASSERT_EQ(lock.tryMake(), LockFile::Made::held);
    const int events = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(events, 0);
    ASSERT_GE(::inotify_add_watch(events, QFile::encodeName(folder.path()).constData(), IN_DELETE), 0);
    ASSERT_GE(::inotify_add_watch(events, QFile::encodeName(lock.path()).constData(), IN_CLOSE_WRITE), 0);

    lock.release();
    std::vector<uint32_t> seen;
    alignas(inotify_event) char buffer[4096];
    const ssize_t count = ::read(events, buffer, sizeof buffer);
    for (ssize_t at = 0; at < count;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & (IN_DELETE | IN_CLOSE_WRITE))
            seen.push_back(event->mask & (IN_DELETE | IN_CLOSE_WRITE));
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    ::close(events);
    EXPECT_EQ(seen, (std::vector<uint32_t> {IN_DELETE, IN_CLOSE_WRITE}));
    EXPECT_FALSE(QFile::exists(lock.path()));
}

// A launch that looks while another makes the lock, holds it and lets it go, again and again, never finds
// one left over: made but not yet locked, it is one being made; let go, it is gone.
TEST(LockFile, ALookWhileLocksComeAndGoNeverFindsOneLeftOver)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = lockIn(folder);
    std::atomic<bool> done = false;
    std::atomic<int> made = 0;
    std::thread maker([&] {
        for (int i = 0; i < 10000; ++i) {
            LockFile lock(path);
            if (lock.tryMake() == LockFile::Made::held)
                ++made;
        }
        done = true;
    });
    int leftOver = 0;
    int looks = 0;
    while (!done) {
        const LockFile::Found found = LockFile::look(path);
        leftOver += launch::holderOf(found) == launch::Holder::gone ? 1 : 0;
        ++looks;
    }
    maker.join();
    EXPECT_EQ(leftOver, 0) << "of " << looks << " looks";
    EXPECT_GT(made.load(), 9500) << "a look kept the maker from its lock";
}

// Only the file that was looked at, and found abandoned, is removed: not one that took its place since,
// nor one that a live program took meanwhile.
TEST(LockFile, OnlyTheAbandonedFileLookedAtIsRemoved)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = lockIn(folder);
    const auto leaveOne = [&] {
        orvanta::testing::writeText(path.toStdString(), test::lockLinesHere(999'999'999).toStdString());
        return LockFile::look(path);
    };
    {
        SCOPED_TRACE("abandoned");
        const LockFile::Found found = leaveOne();
        ASSERT_EQ(launch::holderOf(found), launch::Holder::gone);
        EXPECT_TRUE(LockFile::removeAbandoned(path, found));
        EXPECT_FALSE(QFile::exists(path));
    }
    {
        SCOPED_TRACE("another file in its place");
        const LockFile::Found found = leaveOne();
        QFile::remove(path);
        LockFile other(path);
        ASSERT_EQ(other.tryMake(), LockFile::Made::held);
        EXPECT_FALSE(LockFile::removeAbandoned(path, found));
        EXPECT_TRUE(QFile::exists(path));
    }
    {
        SCOPED_TRACE("taken by a live program since");
        const LockFile::Found found = leaveOne();
        test::LockHolder holder(path, test::lockLinesHere(4242));
        ASSERT_TRUE(holder.holds());
        EXPECT_FALSE(LockFile::removeAbandoned(path, found));
        EXPECT_TRUE(QFile::exists(path));
    }
}

// The lines of a lock of ours are the ones Qt writes and reads, so a QLockFile of an older Orvanta tells
// whose it is, and a launch of ours tells an older one's.
TEST(LockFile, ItsLinesAreQtsLayout)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LockFile lock(lockIn(folder));
    ASSERT_EQ(lock.tryMake(), LockFile::Made::held);
    const LockFile::Found found = LockFile::look(lock.path());
    EXPECT_EQ(found.kernel, LockFile::Found::Kernel::held);
    ASSERT_TRUE(found.lines);
    EXPECT_EQ(found.lines->join('\n'), lockFileLines());
    EXPECT_EQ(found.lines->value(0), QByteArray::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(launch::holderOf(found), launch::Holder::here);
}

} // namespace
