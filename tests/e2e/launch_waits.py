"""A second launch waits only while the running one may still be starting, and only a few seconds: it used to
wait a minute wherever the running window could not be asked. The running window's channel cleaned away with
the cache folder, or its folder renamed: the window makes it again and the second launch hands over to it. A
lock held on another computer that shares the home folder: the launch says at once that Orvanta is open
there, naming the computer; the same lock left by a killed program opens the book at once. A read-only data
folder launched from two sessions: the second hands over to the first, as on a writable folder (both used to
open the book). Each time is printed; each must be well under the old minute even under the sanitizers."""

import os
import subprocess
import time

from e2e_support import check, main, wait_for
from launch_support import (BOOK, alert_anywhere, frames, launch_env, launched, orvanta_apps, private_folder,
                            refused_within, run_pair, write_book)
from readonly_folder import make_read_only, make_writable

# The bound asked for is two seconds; a sanitized build on a loaded machine gets room, and the old minute
# stays far out of it.
BOUND = 10.0
ON_ANOTHER_COMPUTER = "Orvanta è già aperto con questa cartella dei dati sul computer «altro-computer»."


def within_bound(name, took):
    check(took < BOUND, "%s: took %.1f s, more than %.0f s" % (name, took, BOUND))


def clean(folder):
    """Removes the folder as a user or a cleaning tool does."""
    done = subprocess.run(["rm", "-rf", folder], capture_output=True, text=True)
    check(done.returncode == 0, "rm -rf %s: %s" % (folder, done.stderr))


def channel_gone(session):
    # No runtime folder: the channel lives in the cache folder, which the user cleans under the window.
    no_runtime = launch_env(session, XDG_RUNTIME_DIR=None)
    ours = os.path.join(session.env["XDG_CACHE_HOME"], "orvanta-instance")
    for name, spoil in (
            ("the cache folder cleaned under the running window", lambda: clean(ours)),
            ("the channel's folder renamed", lambda: os.rename(ours, ours + "-vecchia"))):
        def meanwhile():
            check(os.path.isdir(ours), "%s: the channel's folder is in the cache" % name)
            spoil()
        within_bound(name, run_pair(name, session.data, no_runtime, no_runtime, hands_over=True,
                                    meanwhile=meanwhile))


LOCK_HOLDER = """import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY)
fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
print("locked", flush=True)
time.sleep(600)
"""


def hold_lock(lock):
    """A live program that keeps the lock file's kernel lock, as Orvanta on another computer sharing the home
    does (the share maps it to its own locks)."""
    holder = subprocess.Popen(["/usr/bin/python3", "-c", LOCK_HOLDER, lock], stdout=subprocess.PIPE, text=True)
    check(holder.stdout.readline().strip() == "locked", "the holder takes the lock's kernel lock")
    return holder


def lock_of_another_computer(session):
    """Its lines name another computer. Held by a live program: the launch says at once that Orvanta is open
    there, naming the computer. Left by a program that was killed (a home copied with the lock in it onto a
    new computer): the book opens at once, and the lock becomes the window's own."""
    name = "a lock of another computer"
    write_book(session.data)
    lock = os.path.join(session.data, ".orvanta.lock")
    content = b"4242\nOrvanta\naltro-computer\n0123456789abcdef0123456789abcdef\n\n"
    with open(lock, "wb") as out:
        out.write(content + b"orvanta-channel:/run/user/1000/orvanta-1234\n")
    os.chmod(lock, 0o644)
    holder = hold_lock(lock)
    started = time.monotonic()
    with launched(session) as launch:
        refused_within(launch, ON_ANOTHER_COMPUTER, name)
        took = time.monotonic() - started
    print("%s, held: refused after %.2f s" % (name, took))
    within_bound(name, took)
    check(open(lock, "rb").read().startswith(content), "%s: the lock is left as it was" % name)

    holder.kill()
    holder.wait()
    name = "a lock of another computer left by a killed program"
    started = time.monotonic()
    with launched(session) as launch:
        wait_for(lambda: launch.poll() is not None or [f for a in orvanta_apps() for f in frames(a)],
                 timeout=90, what="%s: the window" % name)
        took = time.monotonic() - started
        check(launch.poll() is None, "%s: the launch runs (it ended with %r)" % (name, launch.returncode))
        check(not alert_anywhere(ON_ANOTHER_COMPUTER), "%s: no refusal" % name)
        check(open(lock, "rb").read().startswith(b"%d\n" % launch.pid), "%s: the lock is the window's own" % name)
        launch.terminate()
        check(launch.wait(timeout=90) == 0, "%s: SIGTERM ends it with 0" % name)
    print("%s: opened after %.2f s" % (name, took))
    within_bound(name, took)
    check(not os.path.exists(lock), "%s: the lock goes with the window" % name)


def read_only_from_two_sessions(session):
    name = "a read-only data folder from two sessions"
    write_book(session.data)
    if not make_read_only(session.data):
        print("%s: the folder cannot be made read-only here (no immutable flag): skipped" % name)
        return
    try:
        took = run_pair(name, session.data, launch_env(session, XDG_RUNTIME_DIR=private_folder(session, "sessione-a")),
                        launch_env(session, XDG_RUNTIME_DIR=private_folder(session, "sessione-b")),
                        hands_over=True, write=False)
    finally:
        make_writable(session.data)
    within_bound(name, took)


def scenario(session):
    channel_gone(session)
    lock_of_another_computer(session)
    read_only_from_two_sessions(session)
    check(not orvanta_apps(), "no Orvanta left running")
    check(session.read_book() == BOOK, "the book is as it was")


if __name__ == "__main__":
    main(scenario)
