"""A quit while the reference rate is being downloaded and the name server does not answer: the USD rate is
asked for in the movement editor, the feed's host is being looked up, and SIGTERM (a logout) ends the program
at once. It used to stay until the lookup gave up (8.5 s with the usual resolver settings; here, where a
lookup would go on for minutes, that long). The program runs in a mount namespace of its own whose resolver
asks only a loopback socket that takes every query and answers none: nothing leaves the machine. The book is
as it was."""

import os
import random
import select
import shutil
import socket
import subprocess
import sys
import time

import pyatspi

from e2e_support import Keyboard, application, check, descendants, main, main_window, shown, wait_for
from launch_support import BOOK, orvanta_apps

# The bound asked for is one second; a sanitized build on a loaded machine gets room, and the lookup's
# minutes stay far out of it.
BOUND = 10.0
EURO = "EUR – euro"


def silent_name_server():
    """A UDP socket on a loopback address of its own, port 53, that never answers; and that address."""
    for _ in range(20):
        address = "127.%d.%d.%d" % (random.randint(1, 254), random.randint(1, 254), random.randint(2, 254))
        server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            server.bind((address, 53))
            return server, address
        except OSError:
            server.close()
    check(False, "no loopback address free for a name server")


def launch_with_resolver(session, configuration):
    """The program with /etc/resolv.conf replaced by `configuration` for it alone."""
    return subprocess.Popen(
        ["unshare", "--mount", "--propagation", "private", "sh", "-c",
         'mount --bind "$1" /etc/resolv.conf && exec "$2"', "sh", configuration, session.program],
        env=session.env)


def scenario(session):
    if os.geteuid() != 0 or not shutil.which("unshare"):
        print("a resolver of the scenario's own needs root and unshare: skipped")
        sys.exit(77)
    session.write_book(BOOK)
    before = open(session.ledger_file(), "rb").read()
    server, address = silent_name_server()
    configuration = os.path.join(session.root, "resolv.conf")
    with open(configuration, "w") as out:
        out.write("nameserver %s\noptions timeout:30 attempts:5\n" % address)

    program = launch_with_resolver(session, configuration)
    session.process = program
    app = application()
    main_window(app)
    check(program.poll() is None, "the program runs (it ended with %r)" % program.returncode)
    # A second launch brings the window forward and gives it the keyboard, as a click would.
    check(session.run_again() == 0, "a second launch brings the window forward")

    keyboard = Keyboard()
    # Ctrl+N: the editor on a new expense.
    keyboard.tap("n", "Control_L")
    # The bus names the currency picker by the currency shown.
    editor = wait_for(lambda: [d for d in shown(descendants(app, pyatspi.ROLE_DIALOG))
                               if descendants(d, pyatspi.ROLE_COMBO_BOX, EURO)],
                      what="the movement editor with its currency")[0]
    currency = descendants(editor, pyatspi.ROLE_COMBO_BOX, EURO)[0]
    # A click opens the list; U goes to the first currency whose code begins with it, the dollar, and Return
    # chooses it, which asks for its rate.
    keyboard.click(currency)
    wait_for(lambda: shown(descendants(app, pyatspi.ROLE_LIST_ITEM, "USD")), what="the list of currencies")
    keyboard.tap("u")
    keyboard.tap("Return")
    check(select.select([server], [], [], 60)[0], "the feed's host is looked up after USD is chosen")
    server.recvfrom(512)

    started = time.monotonic()
    program.terminate()
    try:
        code = program.wait(timeout=90)
    except subprocess.TimeoutExpired:
        check(False, "the program still runs 90 s after SIGTERM")
    took = time.monotonic() - started
    print("quit during a name lookup that never ends: the process ended %.2f s after SIGTERM" % took)
    check(code == 0, "SIGTERM ends the program with 0, not %r" % code)
    check(took < BOUND, "the process ended %.1f s after SIGTERM, more than %.0f s" % (took, BOUND))
    wait_for(lambda: not orvanta_apps(), what="the window to leave the bus")
    check(open(session.ledger_file(), "rb").read() == before, "the book is as it was")
    server.close()


if __name__ == "__main__":
    main(scenario)
