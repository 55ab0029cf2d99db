"""Helpers of the scenarios on launching Orvanta more than once: the programs on the bus, a launch's own
environment, and a pair of launches timed from the second's start to its hand-over or refusal."""

import contextlib
import json
import os
import subprocess
import time

import pyatspi

from e2e_support import application, check, descendants, showing, wait_for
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


def alert_anywhere(text=ALREADY_OPEN):
    for app in orvanta_apps():
        if alert_saying(app, text):
            return app
    return None


def write_book(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "movimenti.json"), "w", encoding="utf-8") as out:
        json.dump(BOOK, out)


def launch_env(session, **changes):
    """The session's launch with some variables changed (None: unset)."""
    env = dict(session.env)
    for key, value in changes.items():
        if value is None:
            env.pop(key, None)
        else:
            env[key] = value
    return {"program": session.program, "env": env}


def private_folder(session, name):
    """A folder of the session only its user can enter, as a runtime folder is."""
    folder = os.path.join(session.root, name)
    os.makedirs(folder, mode=0o700)
    return folder


@contextlib.contextmanager
def launched(session):
    """A launch with the session's environment, killed on the way out if it still runs."""
    launch = subprocess.Popen([session.program], env=session.env)
    try:
        yield launch
    finally:
        if launch.poll() is None:
            launch.kill()
            launch.wait()


def refused_within(launch, text, name, timeout=45):
    """Waits for the launch's alert beginning with `text`, dismisses it and checks the launch then exits 1;
    answers the alert's text."""
    wait_for(lambda: alert_anywhere(text), timeout=timeout, what="%s: the launch to say %r" % (name, text))
    said = dismiss_alert(alert_anywhere(text), text)
    code = launch.wait(timeout=60)
    check(code == 1, "%s: the refused launch exits 1, not %r" % (name, code))
    return said


def run_pair(name, data, first_env, second_env, hands_over, meanwhile=None, write=True):
    """Two launches, the second once the first's window is up (and `meanwhile` has run); answers the seconds
    the second took to hand over (or to say the book is open already)."""
    if write:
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
        if meanwhile:
            meanwhile()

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
