"""A data folder read-only at the start (a disk that came up read-only, its permissions), made writable while
the window stays open. A second launch used to take the folder's lock, which nobody held, and open a second
window on the same book; a movement saved in one window was then lost when the other saved. Now the second
launch hands over to the open window, which takes the folder's lock as soon as the folder takes writes and
saves the change it held back; every movement added at each step is in the book on disk."""

import os
import subprocess
import time

import pyatspi

from e2e_support import application, check, descendants, main, saved_when, shown, wait_for
from launch_support import frames, orvanta_apps
from linked_book import add_expense
from readonly_folder import dismiss_alert, make_writable, start_read_only

BOUND = 10.0


def amounts(book):
    return sorted(t["amount"] for t in book["transactions"])


def scenario(session):
    before = start_read_only(session)
    second = None
    try:
        session.launch()
        app = application()
        frame = wait_for(lambda: shown(descendants(app, pyatspi.ROLE_FRAME)), what="the main window")[0]
        dismiss_alert(app, "La cartella dei dati")

        # Read-only: the change waits in the window, which says so; the file is as it was.
        add_expense(app, frame, "4,50")
        text = dismiss_alert(app, "Non riesco a salvare i movimenti: ")
        check("movimenti.json" in text, "the message names the book's file: %r" % text)
        check(open(session.ledger_file(), "rb").read() == before, "nothing was written while read-only")

        make_writable(session.data)
        started = time.monotonic()
        second = subprocess.Popen([session.program], env=session.env)
        wait_for(lambda: second.poll() is not None, timeout=60, what="the second launch to hand over")
        took = time.monotonic() - started
        check(second.returncode == 0, "the second launch hands over and exits 0, not %r" % second.returncode)
        print("the folder made writable, a second launch: handed over after %.2f s" % took)
        check(took < BOUND, "the hand-over took %.1f s" % took)
        check(len(orvanta_apps()) == 1, "one Orvanta on the bus, not %d" % len(orvanta_apps()))
        check(len(frames(app)) == 1, "one window")

        # The window took the folder: what it held back reaches the file, and so does the next change.
        saved_when(session, lambda book: amounts(book) == ["3.2", "4.5"], "the held-back movement on disk")
        add_expense(app, frame, "7,25")
        saved_when(session, lambda book: amounts(book) == ["3.2", "4.5", "7.25"], "the new movement on disk")
        lock = os.path.join(session.data, ".orvanta.lock")
        check(open(lock, "rb").read().startswith(b"%d\n" % session.process.pid), "the window holds the folder's lock")

        code = session.terminate()
        check(code == 0, "SIGTERM ends the window with 0, not %r" % code)
        check(amounts(session.read_book()) == ["3.2", "4.5", "7.25"], "every movement is in the book")
        check(not os.path.exists(lock), "the lock goes with the window")
    finally:
        make_writable(session.data)
        if second is not None and second.poll() is None:
            second.kill()
            second.wait()


if __name__ == "__main__":
    main(scenario)
