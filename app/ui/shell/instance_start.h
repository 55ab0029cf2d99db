#pragma once
// Deciding, at a launch, between opening the book and handing over to the Orvanta already running on the
// same data folder: the instance lock is taken, or its holder is asked over the channel to show its
// window.

#include "app/ui/shell/instance_server.h"

#include <QString>
#include <functional>

namespace orvanta {
class InstanceLock;
}

namespace orvanta::ui {

enum class InstanceStart { run, alreadyShown, refused };

// How long a launch waits, at most, for a running instance that neither shows its window nor lets the
// lock go (one that hangs). One that is still starting answers once its window is up.
inline constexpr int instanceWaitMs = 60'000;

using AskHolder = std::function<InstanceServer::Answer(const QString& channel, int timeoutMs)>;

// Takes the lock, or has the running instance show its window. The holder listens from the moment it
// holds the lock, but a launch at the same instant may ask a moment before that: so the request is made
// again at every look at the lock, until the holder answers (shown) or lets the lock go (it was quitting,
// and drops requests at once). The holder is asked where its lock says it answers, else on `channel`.
// A holder that nothing can ask (it left word that it has no channel, or it left none and this launch
// has none) is refused at once: waiting would only delay the refusal. A folder nobody
// can write to holds no lock: the stand-in beside the channel is taken instead, a running instance is
// asked all the same, and else the book is opened.
InstanceStart takeInstanceLock(InstanceLock& lock, const QString& channel, int waitMs = instanceWaitMs,
    const AskHolder& ask = &InstanceServer::askToShow);

} // namespace orvanta::ui
