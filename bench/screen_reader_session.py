#!/usr/bin/python3
"""Runs a program as a screen-reader user's desktop runs it: on a virtual X display, with the
accessibility bus on and a client registered for the events a screen reader listens to (so the
program's accessibility bridge is active and sends them), then exits with the program's status.

    bench/screen_reader_session.py PROGRAM [ARGS...]

scripts/bench runs bench_window_with_screen_reader so. Needs Xvfb, dbus-run-session, at-spi2-core and
python3-pyatspi (Debian's /usr/bin/python3); exits 77 when one is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def missing():
    for tool in ("Xvfb", "dbus-run-session"):
        if shutil.which(tool) is None:
            return tool
    if not os.path.exists(BUS_LAUNCHER):
        return BUS_LAUNCHER
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        return "python3-pyatspi"
    return None


def outer(command):
    """The X display and the session bus with the accessibility bus; this script again inside them."""
    lacking = missing()
    if lacking:
        print(f"missing {lacking}: skipped", file=sys.stderr)
        return 77
    # The bus puts its socket under XDG_RUNTIME_DIR: a folder of this run's own.
    runtime = tempfile.mkdtemp(prefix="orvanta-reader-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    display_file = os.path.join(runtime, "display")
    with open(display_file, "w") as out:
        fd = out.fileno()
        # The X server picks a free display itself (-displayfd): no race with another run.
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(fd), "-screen", "0", "1400x900x24", "-nolisten", "tcp"],
                                pass_fds=(fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(200):
            if os.path.getsize(display_file) > 0:
                break
            time.sleep(0.05)
        env["DISPLAY"] = ":" + open(display_file).read().split()[0]
        script = (f'{BUS_LAUNCHER} --launch-immediately & l=$!; "$0" "$@"; r=$?; kill $l; exit $r')
        return subprocess.call(["dbus-run-session", "--", "bash", "-c", script, sys.executable,
                                os.path.abspath(__file__), "--inner", *command], env=env)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)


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
