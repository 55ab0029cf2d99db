#pragma once
// A lock file whose holder is known by the kernel: the file is made with a kernel lock (flock) on it,
// held for as long as this object holds the file, and its lines (process, program, computer, the
// computer's and the boot's ids: the layout Qt's QLockFile writes and reads) only tell who took it. The
// kernel lock goes when its process ends, however it ends, also for a file on a network share (Linux maps
// flock to the share's locks); the lines stay behind, so they are a hint and never the fact.
//
// Nothing here waits. Whatever stands at the name that is not a regular file (a pipe, a link, a folder) is
// never opened for reading. The file is removed while its kernel lock is still held, so that nobody
// can take it for abandoned in between and lose the lock made after it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace orvanta {

class LockFile {
public:
    // What stands at a lock's name, as one look found it.
    struct Found {
        enum class Kind { none, lockFile, notALock };
        // Whether a process holds the file's kernel lock; unknown where it cannot be tried (a file system
        // without locks, a file this user may not open).
        enum class Kernel { free, held, unknown };

        Kind kind = Kind::none;
        Kernel kernel = Kernel::unknown;
        // The lines, when the file is this user's own and nobody else can write it; nothing otherwise.
        std::optional<QList<QByteArray>> lines;
        // Its lines are not all there yet: it was made a moment ago (or its maker died between making it
        // and writing them, long ago: then it is not young).
        bool beingMade = false;
        // Which file it was.
        dev_t device = 0;
        ino_t inode = 0;
    };

    // The result of a try to make the file.
    enum class Made { held, exists, notWritable, failed };

    explicit LockFile(QString path);
    // Removes the file while its kernel lock is held, then lets the lock go.
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Looks at the name without changing anything and without waiting.
    static Found look(const QString& path);
    // Makes the file and takes it, writable by its owner alone whatever the umask. A file already at the
    // name is left as it is (exists); notWritable: the folder refuses new files (its permissions, a
    // read-only disk).
    Made tryMake();
    // Removes what `found` saw at the name, if it is still there and no process holds its kernel lock
    // meanwhile (where the kernel lock can be tried). Answers whether the name is free now.
    static bool removeAbandoned(const QString& path, const Found& found);

    bool isHeld() const { return fd_ >= 0; }
    const QString& path() const { return path_; }
    // Appends a line (with its line break) to the file while it is held.
    bool appendLine(const QByteArray& line);
    void release();

private:
    // One look; false when what stands at the name changed meanwhile.
    static bool lookOnce(const QString& path, Found& found);

    QString path_;
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// The lines a lock file of this process holds, as Qt writes them.
QByteArray lockFileLines();

// Whether an errno of a write into a folder says that this user may not write there (its permissions, a
// read-only disk), as opposed to a disk that is full or failing, or a file where the folder should be.
bool meansNotWritable(int error);

} // namespace orvanta
