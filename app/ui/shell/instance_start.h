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

// How long a launch waits, at most, for a running instance that may still be starting (it holds the lock
// but has said nothing yet of where it answers, or took the request and has no window to show yet) or is
// letting the lock go (it was quitting). One that hangs is given up on then.
inline constexpr int instanceWaitMs = 10'000;
// How long a holder that said where it answers, and is not there, has to be there again: it makes its
// channel again at once when the channel goes (a cleaned cache).
inline constexpr int channelGoneMs = 1'000;

using AskHolder = std::function<InstanceServer::Answer(const QString& channel, int timeoutMs)>;

// Follows the launch's table (launch_choice.h) through the instance lock, and has the running instance
// show its window where the table says to hand over. The holder listens from the moment it holds its
// lock, but a launch at the same instant may ask a moment before that: so the request is made again at
// every look at the locks, until the holder answers (shown) or lets its lock go (it was quitting, and
// drops requests at once). The holder is asked where its lock says it answers, else on `channel`.
// Nothing is waited for where nothing can answer: a holder that left word that it has no channel, or
// none while this launch has none either, or one on another computer (a shared home folder), is refused
// at once; one whose channel is not where it said is given a moment to make it again.
InstanceStart takeInstanceLock(InstanceLock& lock, const QString& channel, int waitMs = instanceWaitMs,
    const AskHolder& ask = &InstanceServer::askToShow);

} // namespace orvanta::ui
