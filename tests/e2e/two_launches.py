"""Two launches at the same instant on one data folder, several times over: whichever comes second hands over
to the first (its window comes forward) and exits 0 at once, however their starts interleave; one window
stays, and one SIGTERM ends it with the book saved. The same on a read-only data folder, where neither can
hold the lock."""

import os
import subprocess
import time

from e2e_support import application, check, main, wait_for
from launch_support import frames, orvanta_apps
from readonly_folder import make_read_only, make_writable

ROUNDS = 5


def one_round(session, number, read_only=False):
    # Started back to back, as a double click on the launcher would: neither has the lock yet.
    first = subprocess.Popen([session.program], env=session.env)
    second = subprocess.Popen([session.program], env=session.env)
    launches = [first, second]
    try:
        run_round(session, number, first, second, read_only)
    finally:
        for launch in launches:
            if launch.poll() is None:
                launch.kill()
                launch.wait()


def run_round(session, number, first, second, read_only):
    launches = [first, second]
    started = time.monotonic()

    def one_ended():
        ended = [p for p in launches if p.poll() is not None]
        return ended[0] if ended else None

    ended = wait_for(one_ended, timeout=120, what="one of the two launches to hand over (round %d)" % number)
    waited = time.monotonic() - started
    running = second if ended is first else first
    check(ended.returncode == 0, "round %d: the launch that handed over exits 0, not %r" % (number, ended.returncode))
    check(running.poll() is None, "round %d: the other keeps running" % number)

    app = application()
    wait_for(lambda: frames(app), what="round %d: the running window" % number)
    check(len(orvanta_apps()) == 1, "round %d: one Orvanta on the bus, not %d" % (number, len(orvanta_apps())))
    print("round %d: handed over after %.1f s" % (number, waited))

    running.terminate()
    code = running.wait(timeout=90)
    check(code == 0, "round %d: SIGTERM ends the running one with 0, not %r" % (number, code))
    if not read_only:
        check(not os.path.exists(os.path.join(session.data, ".orvanta.lock")), "round %d: the lock is freed" % number)
    wait_for(lambda: not orvanta_apps(), what="round %d: the window to leave the bus" % number)


def scenario(session):
    session.write_book({"version": 7, "transactions": []})
    for number in range(1, ROUNDS + 1):
        one_round(session, number)
    check(session.read_book()["version"] == 7, "the book is a valid ledger file")

    before = open(session.ledger_file(), "rb").read()
    if not make_read_only(session.data):
        print("the folder cannot be made read-only here (no immutable flag): read-only rounds skipped")
        return
    try:
        for number in range(ROUNDS + 1, 2 * ROUNDS + 1):
            one_round(session, number, read_only=True)
    finally:
        make_writable(session.data)
    check(open(session.ledger_file(), "rb").read() == before, "the read-only book is as it was")


if __name__ == "__main__":
    main(scenario)
