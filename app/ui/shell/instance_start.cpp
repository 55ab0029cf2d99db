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
        if (status == InstanceLock::Status::locked)
            return InstanceStart::run;
        if (status == InstanceLock::Status::failed)
            return InstanceStart::refused;
        // A channel of another computer cannot be reached from this one.
        if (status == InstanceLock::Status::heldElsewhere && lock.holderHost())
            return InstanceStart::refused;
        // The holder's word on where it answers (a runtime folder of another session, say) goes before the
        // name this launch made; a holder that has none cannot be asked.
        const std::optional<QString> word
            = status == InstanceLock::Status::heldElsewhere ? lock.holderChannel() : std::nullopt;
        const QString asked = word.value_or(channel);
        if (asked.isEmpty())
            return status == InstanceLock::Status::readOnly ? InstanceStart::run : InstanceStart::refused;
        const InstanceServer::Answer answer = ask(asked, static_cast<int>(deadline.remainingTime()));
        if (answer == InstanceServer::Answer::shown)
            return InstanceStart::alreadyShown;
        if (status == InstanceLock::Status::readOnly)
            return InstanceStart::run;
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
