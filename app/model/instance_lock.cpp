#include "app/model/instance_lock.h"

#include "app/model/app_texts.h"

#include <QDir>

namespace orvanta {

InstanceLock::InstanceLock(const QString& dataFolder)
    : folder_(dataFolder)
    , path_(QDir(dataFolder).filePath(QStringLiteral(".orvanta.lock")))
    , file_(path_)
{
    // The lock lasts as long as the application runs, so its age says nothing; a lock whose process
    // has gone is still recognised by its process id and taken over.
    file_.setStaleLockTime(0);
}

InstanceLock::Status InstanceLock::tryLock()
{
    if (file_.isLocked())
        return status_;
    tried_ = true;
    if (!QDir().mkpath(folder_)) {
        status_ = Status::failed;
        return status_;
    }
    if (file_.tryLock(0))
        status_ = Status::locked;
    else
        status_ = file_.error() == QLockFile::LockFailedError ? Status::heldElsewhere : Status::failed;
    return status_;
}

QString InstanceLock::message() const
{
    if (!tried_ || status_ == Status::locked)
        return {};
    if (status_ == Status::heldElsewhere)
        return appText("Orvanta è già aperto con questa cartella dei dati.");
    return appText("Non riesco a creare il file di blocco nella cartella dei dati «%@».",
        {textArg(QDir::toNativeSeparators(folder_))});
}

} // namespace orvanta
