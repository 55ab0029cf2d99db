#include "app/ui/shell/instance_start.h"

#include "app/model/instance_lock.h"

#include <QDeadlineTimer>
#include <QThread>
#include <optional>

namespace orvanta::ui {

namespace {

// Between two looks at the lock while the holder does not answer.
constexpr int retryMs = 100;

} // namespace

InstanceStart takeInstanceLock(InstanceLock& lock, const QString& channel, int waitMs, const AskHolder& ask)
{
    const QDeadlineTimer deadline(waitMs);
    // Since when the holder's channel has been missing from where its word says it is.
    std::optional<QDeadlineTimer> gone;
    for (;;) {
        const InstanceLock::Status status = lock.tryLock();
        switch (status) {
        case InstanceLock::Status::locked:
            return InstanceStart::run;
        case InstanceLock::Status::failed:
        case InstanceLock::Status::refused:
            return InstanceStart::refused;
        case InstanceLock::Status::readOnly:
            // Where no lock can guard the folder, a window listening at this launch's channel is the one
            // to hand over to.
            if (lock.choice() == launch::Choice::askThenRunReadOnly && !channel.isEmpty()
                && ask(channel, static_cast<int>(deadline.remainingTime())) == InstanceServer::Answer::shown)
                return InstanceStart::alreadyShown;
            return InstanceStart::run;
        case InstanceLock::Status::heldElsewhere:
            break;
        }
        // The holder's word on where it answers (a runtime folder of another session, say) goes before the
        // name this launch made; a holder that has none cannot be asked.
        const std::optional<QString> word = lock.holderChannel();
        const QString asked = word.value_or(channel);
        if (asked.isEmpty())
            return InstanceStart::refused;
        const InstanceServer::Answer answer = ask(asked, static_cast<int>(deadline.remainingTime()));
        if (answer == InstanceServer::Answer::shown)
            return InstanceStart::alreadyShown;
        // Without a word the holder may not be listening yet; with one, it is past that.
        if (word && answer == InstanceServer::Answer::unreachable) {
            if (!gone)
                gone = QDeadlineTimer(channelGoneMs);
            else if (gone->hasExpired())
                return InstanceStart::refused;
        } else {
            gone.reset();
        }
        if (deadline.hasExpired())
            return InstanceStart::refused;
        QThread::msleep(retryMs);
    }
}

} // namespace orvanta::ui
