"""The language changed and "Riavvia ora" pressed right after a change: the running window puts the change on
disk and goes, and the new one starts while it goes. The new one must not read the book before that write
is done, nor hand over to the one that is going, nor be refused: it waits for the locks, then opens the
book with the change in it, holds the locks itself, and is the only Orvanta on the bus."""

import datetime
import os
import signal
import time

import pyatspi

from e2e_support import application, check, descendants, find, main, press, showing, wait_for
from launch_support import frames, orvanta_apps
from linked_book import add_expense
from readonly_folder import movement
from settings import choose_tab, shown_button, shown_dialog


def running(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A child of ours that ended and was not reaped yet is a zombie: it runs no more.
    with open("/proc/%d/stat" % pid) as stat:
        return stat.read().split(")")[-1].split()[0] != "Z"


def holder_of(lock):
    try:
        with open(lock, "rb") as source:
            return int(source.readline())
    except (OSError, ValueError):
        return None


def scenario(session):
    today = datetime.datetime.now(datetime.timezone.utc).replace(hour=12, minute=0, second=0, microsecond=0)
    session.write_book({"version": 7, "transactions": [movement(today, "Pane", "3.2")]})
    first = session.launch()
    app = application()
    frame = wait_for(lambda: [f for f in frames(app)], what="the main window")[0]
    lock = os.path.join(session.data, ".orvanta.lock")
    check(holder_of(lock) == first.pid, "the first window holds the folder's lock")

    press(wait_for(lambda: [b for b in descendants(app, pyatspi.ROLE_PUSH_BUTTON, "Impostazioni") if showing(b)],
                   what="\"Impostazioni\"")[0])
    settings = shown_dialog(app, "Impostazioni")
    choose_tab(settings, "Generali", "Aggiunta rapida nell'area di notifica")
    press(find(settings, pyatspi.ROLE_RADIO_BUTTON, "English"))
    restart = shown_button(settings, "Riavvia ora")
    add_expense(app, frame, "4,50")
    press(restart)

    first.wait(timeout=90)
    check(first.returncode == 0, "the window that relaunched ends with 0, not %r" % first.returncode)
    new = wait_for(lambda: (lambda pid: pid if pid and pid != first.pid and running(pid) else None)(holder_of(lock)),
                   timeout=60, what="the new window to hold the folder's lock")
    try:
        wait_for(lambda: [f for a in orvanta_apps() for f in frames(a) if "Movements" in f.name],
                 timeout=90, what="the new window, in English")
        check(len(orvanta_apps()) == 1, "one Orvanta on the bus, not %d" % len(orvanta_apps()))
        amounts = sorted(t["amount"] for t in session.read_book()["transactions"])
        check(amounts == ["3.2", "4.5"], "the change made before the relaunch is in the book: %r" % amounts)
    finally:
        os.kill(new, signal.SIGTERM)
        deadline = time.monotonic() + 90
        while running(new) and time.monotonic() < deadline:
            time.sleep(0.1)
    check(not running(new), "SIGTERM ends the new window")
    check(not os.path.exists(lock), "the lock goes with it")


if __name__ == "__main__":
    main(scenario)
