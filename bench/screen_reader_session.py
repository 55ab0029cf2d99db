#!/usr/bin/python3
"""Runs a program as a screen-reader user's desktop runs it: on a virtual X display, with the
accessibility bus on and a client registered for the events a screen reader listens to (so the
program's accessibility bridge is active and sends them), then exits with the program's status.

    bench/screen_reader_session.py PROGRAM [ARGS...]

scripts/bench runs bench_window_with_screen_reader so. Needs Xvfb, dbus-run-session, at-spi2-core and
python3-pyatspi (Debian's /usr/bin/python3); exits 77 when one is missing.
"""

import os
import subprocess
import sys
import time

import desktop_session


def missing():
    lacking = desktop_session.missing()
    if lacking:
        return lacking
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        return "python3-pyatspi"
    return None


def outer(command):
    """The desktop; this script again inside it."""
    lacking = missing()
    if lacking:
        print(f"missing {lacking}: skipped", file=sys.stderr)
        return 77
    return desktop_session.run([sys.executable, os.path.abspath(__file__), "--inner", *command],
                               prefix="orvanta-reader-")


def inner(command):
    """Registers the listener, runs the program and reads the events it sends until it exits."""
    import pyatspi
    from gi.repository import GLib
    heard = [0]

    def listen(event):
        heard[0] += 1

    for kind in ("object:", "window:", "focus:"):
        pyatspi.Registry.registerEventListener(listen, kind)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    program = subprocess.Popen(command, env=env)
    context = GLib.MainContext.default()
    while program.poll() is None:
        while context.iteration(False):
            pass
        time.sleep(0.002)
    print(f"accessibility events heard: {heard[0]}", file=sys.stderr)
    return program.returncode


def main():
    args = sys.argv[1:]
    if args and args[0] == "--inner":
        return inner(args[1:])
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    return outer(args)


if __name__ == "__main__":
    sys.exit(main())
