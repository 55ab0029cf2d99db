"""A second launch on the same data folder reached in unusual ways: through a linked data folder, with a home
folder so long that the channel's path no longer fits a socket's address (and no runtime folder), from
another session (the first has a runtime folder, the second none), and against a first launch that has no
channel at all. Where the first has a channel the second hands over to it and exits
0 at once; where the first has none, the second says at once that Orvanta is open already (it used to wait a
minute in each). One window stays throughout, and the book on disk is as it was."""

import json
import os
import subprocess
import time

import pyatspi

from e2e_support import application, check, descendants, main, showing, wait_for
from readonly_folder import alert_saying, dismiss_alert

ALREADY_OPEN = "Orvanta è già aperto con questa cartella dei dati."
BOOK = {"version": 7, "transactions": [{
    "id": "6A1F0C2E-0B0B-4C55-9B7B-2D0B8E6B1A01", "kind": "expense", "amount": "12.50",
    "date": "2026-03-02T12:00:00Z", "category": "spesa", "note": "pane", "attachments": [],
    "account": "principale"}]}


def orvanta_apps():
    desktop = pyatspi.Registry.getDesktop(0)
    return [a for a in desktop if a is not None and a.name and "orvanta" in a.name.lower()]


def frames(app):
    return [f for f in descendants(app, pyatspi.ROLE_FRAME) if showing(f)]


def alert_anywhere():
    for app in orvanta_apps():
        if alert_saying(app, ALREADY_OPEN):
            return app
    return None


def write_book(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "movimenti.json"), "w", encoding="utf-8") as out:
        json.dump(BOOK, out)


def run_pair(name, data, first_env, second_env, hands_over):
    """Two launches, the second once the first's window is up; answers the seconds the second took to hand
    over (or to say the book is open already)."""
    write_book(data)
    before = open(os.path.join(data, "movimenti.json"), "rb").read()
    launches = []
    try:
        first = subprocess.Popen([first_env["program"]], env=first_env["env"])
        launches.append(first)
        wait_for(lambda: first.poll() is not None or [f for a in orvanta_apps() for f in frames(a)],
                 timeout=90, what="%s: the first launch's window" % name)
        check(first.poll() is None, "%s: the first launch keeps running (it ended with %r)" % (name, first.returncode))
        app = application()

        started = time.monotonic()
        second = subprocess.Popen([second_env["program"]], env=second_env["env"])
        launches.append(second)
        if hands_over:
            wait_for(lambda: second.poll() is not None, what="%s: the second launch to hand over" % name)
            took = time.monotonic() - started
            check(second.returncode == 0, "%s: the second launch exits 0 (handed over), not %r"
                  % (name, second.returncode))
        else:
            wait_for(alert_anywhere, what="%s: the second launch to say the book is open already" % name)
            took = time.monotonic() - started
            dismiss_alert(alert_anywhere(), ALREADY_OPEN)
            code = second.wait(timeout=60)
            check(code == 1, "%s: the refused launch exits 1, not %r" % (name, code))
        print("%s: %s after %.2f s" % (name, "handed over" if hands_over else "refused", took))
        check(first.poll() is None, "%s: the first keeps running" % name)
        check(len(orvanta_apps()) == 1, "%s: one Orvanta on the bus, not %d" % (name, len(orvanta_apps())))
        check(len(frames(app)) == 1, "%s: one window" % name)

        first.terminate()
        code = first.wait(timeout=90)
        check(code == 0, "%s: SIGTERM ends the running one with 0, not %r" % (name, code))
        wait_for(lambda: not orvanta_apps(), what="%s: the window to leave the bus" % name)
        check(not os.path.exists(os.path.join(data, ".orvanta.lock")), "%s: the lock is freed" % name)
        check(open(os.path.join(data, "movimenti.json"), "rb").read() == before, "%s: the book is as it was" % name)
        return took
    finally:
        for launch in launches:
            if launch.poll() is None:
                launch.kill()
                launch.wait()


def launch_env(session, **changes):
    env = dict(session.env)
    for key, value in changes.items():
        if value is None:
            env.pop(key, None)
        else:
            env[key] = value
    return {"program": session.program, "env": env}


def no_private_folder(session, name):
    """An environment with no folder for a channel: no runtime folder, and a file where our folder would go
    in the cache and the data folder."""
    cache = os.path.join(session.root, name)
    os.makedirs(cache)
    for parent in (cache, session.env["XDG_DATA_HOME"]):
        open(os.path.join(parent, "orvanta-instance"), "w").close()
    return launch_env(session, XDG_RUNTIME_DIR=None, XDG_CACHE_HOME=cache)


def scenario(session):
    data_home = session.env["XDG_DATA_HOME"]

    linked = os.path.join(session.root, "linkdata")
    os.symlink(data_home, linked)
    run_pair("a linked data folder", session.data, launch_env(session),
             launch_env(session, XDG_DATA_HOME=linked), hands_over=True)

    # 70 characters: the channel's path is 127 bytes, beyond the 107 a socket's address holds.
    home = os.path.join(session.root, "casa-")
    home += "h" * (70 - len(home))
    os.makedirs(home)
    long_home = launch_env(session, HOME=home, XDG_RUNTIME_DIR=None, XDG_CACHE_HOME=None, XDG_DATA_HOME=None,
                           XDG_CONFIG_HOME=None, XDG_STATE_HOME=None)
    run_pair("a 70-character home and no runtime folder", os.path.join(home, ".local", "share", "Orvanta"),
             long_home, long_home, hands_over=True)

    # Started from the desktop, then again from a shell with no runtime folder (su, ssh): the first listens
    # in its runtime folder, where the second would not look but for the first's word in the lock.
    session_runtime = os.path.join(session.root, "runtime-desktop")
    os.makedirs(session_runtime, mode=0o700)
    run_pair("a second launch from another session", session.data,
             launch_env(session, XDG_RUNTIME_DIR=session_runtime), launch_env(session, XDG_RUNTIME_DIR=None),
             hands_over=True)

    # The first has no channel; the second has one, and used to ask on it for a minute before refusing.
    without = no_private_folder(session, "cache-senza")
    run_pair("a first launch with no channel", session.data, without, launch_env(session), hands_over=False)
    run_pair("neither launch with a channel", session.data, without, without, hands_over=False)


if __name__ == "__main__":
    main(scenario)
