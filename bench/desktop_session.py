"""A screen-reader user's desktop for a benchmark: a virtual X display of its own and a session bus
with the accessibility bus launched on it. Needs Xvfb, dbus-run-session and at-spi2-core."""

import os
import shutil
import subprocess
import tempfile
import time

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def missing():
    """The first tool the desktop needs that this machine lacks, or None."""
    for tool in ("Xvfb", "dbus-run-session"):
        if shutil.which(tool) is None:
            return tool
    if not os.path.exists(BUS_LAUNCHER):
        return BUS_LAUNCHER
    return None


def run(command, prefix="orvanta-desktop-"):
    """Runs COMMAND (a list) on the desktop and returns its exit status. Its environment has DISPLAY, an
    XDG_RUNTIME_DIR of this run's own (where the bus puts its socket) and ORVANTA_XVFB_PID."""
    runtime = tempfile.mkdtemp(prefix=prefix)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    display_file = os.path.join(runtime, "display")
    with open(display_file, "w") as out:
        fd = out.fileno()
        # The X server picks a free display itself (-displayfd): no race with another run. It never resets
        # (-noreset): a reset when the last client leaves (the bus launcher closes its connection at once)
        # refuses the program's connection made at that moment and wipes the launcher's AT_SPI_BUS.
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(fd), "-screen", "0", "1400x900x24", "-nolisten", "tcp",
                                 "-noreset"], pass_fds=(fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(200):
            if os.path.getsize(display_file) > 0:
                break
            time.sleep(0.05)
        env["DISPLAY"] = ":" + open(display_file).read().split()[0]
        env["ORVANTA_XVFB_PID"] = str(xvfb.pid)
        script = f'{BUS_LAUNCHER} --launch-immediately & l=$!; "$0" "$@"; r=$?; kill $l; exit $r'
        return subprocess.call(["dbus-run-session", "--", "bash", "-c", script, *command], env=env)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)
