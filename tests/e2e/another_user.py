"""Another local user (nobody) prepares the shared temporary folder before our launches: a folder at the
name of our fallback runtime folder, a socket that answers "shown" to anyone at the name the channel used to
fall back to, a pipe or a lock naming another computer at the stand-in lock's name. None of it is asked,
read or believed: the first launch opens its window, a second one hands over to it at once and exits 0, and
one window stays. The same where the runtime folder is the user's own but cannot be written (a read-only
mount): the channel goes to a private folder, and a second launch is still answered at once."""

import hashlib
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_support import application, check, main, wait_for
from launch_support import frames, orvanta_apps
from readonly_folder import make_read_only, make_writable

NOBODY = 65534
# A second launch hands over as soon as it has asked: well inside the minute it used to wait.
HAND_OVER_TIMEOUT = 45
WINDOW_TIMEOUT = 90

# What the other user runs: it makes each thing asked for, says "ready", and then answers "shown" on the
# socket it made (if any), saying "asked" each time a request reached it.
OTHER_USER = r"""
import os, socket, sys
listener = None
for item in sys.argv[1:]:
    kind, path = item.split(":", 1)
    if kind == "folder":
        os.mkdir(path, 0o777)
        os.chmod(path, 0o777)
    elif kind == "pipe":
        os.mkfifo(path, 0o666)
    elif kind == "lock":
        with open(path, "w") as lock:
            lock.write("4242\nOrvanta\naltro-computer\n")
    elif kind == "socket":
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(path)
        os.chmod(path, 0o777)
        listener.listen(8)
print("ready", flush=True)
while listener:
    client, _ = listener.accept()
    client.settimeout(2)
    try:
        if client.recv(64):
            print("asked", flush=True)
    except OSError:
        pass
    try:
        client.sendall(b"shown\n")
    except OSError:
        pass
    client.close()
"""


class OtherUser:
    """The other user's process, started with what it is to make."""

    def __init__(self, items):
        self.process = subprocess.Popen(
            ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups",
             sys.executable, "-c", OTHER_USER] + items,
            stdout=subprocess.PIPE, text=True)
        check(self.lines(20) == ["ready"], "the other user made its things")

    def lines(self, timeout):
        """The lines it said within `timeout` seconds (up to the first, when waiting)."""
        said = []
        while select.select([self.process.stdout], [], [], timeout)[0]:
            line = self.process.stdout.readline()
            if not line:
                break
            said.append(line.strip())
            timeout = 0
        return said

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def channel_key(folder):
    """The name the channel and the stand-in lock take after the data folder."""
    return "orvanta-" + hashlib.sha256(os.path.realpath(folder).encode()).hexdigest()[:24]


def run_case(session, case):
    name = case["name"]
    # A folder everyone may write to, as /tmp is, standing for the temporary folder of both users.
    shared = tempfile.mkdtemp(prefix="condivisa-", dir=session.root)
    os.chmod(shared, 0o1777)
    key = os.path.join(shared, channel_key(session.data))
    env = dict(session.env, TMPDIR=shared)
    env.pop("XDG_RUNTIME_DIR", None)
    places = {"shared": shared, "key": key}
    items = [item % places for item in case["other"]]
    runtime = None
    if case.get("runtime") == "theirs":
        items.insert(0, "folder:%s/loro" % shared)
        env["XDG_RUNTIME_DIR"] = os.path.join(shared, "loro")
    elif case.get("runtime") == "read-only":
        runtime = tempfile.mkdtemp(prefix="runtime-", dir=session.root)
        env["XDG_RUNTIME_DIR"] = runtime
    other = OtherUser(items) if items else None
    locked = []
    launches = []
    try:
        if runtime:
            check(make_read_only(runtime), "%s: the runtime folder is made read-only" % name)
            locked.append(runtime)
        if case.get("read_only_data"):
            check(make_read_only(session.data), "%s: the data folder is made read-only" % name)
            locked.append(session.data)

        first = subprocess.Popen([session.program], env=env)
        launches.append(first)
        wait_for(lambda: first.poll() is not None or [f for a in orvanta_apps() for f in frames(a)],
                 timeout=WINDOW_TIMEOUT, what="%s: the first launch's window" % name)
        check(first.poll() is None, "%s: the first launch keeps running (it ended with %r, without a window)"
              % (name, first.returncode))
        app = application()

        started = time.monotonic()
        second = subprocess.Popen([session.program], env=env)
        launches.append(second)
        wait_for(lambda: second.poll() is not None, timeout=HAND_OVER_TIMEOUT,
                 what="%s: the second launch to hand over" % name)
        print("%s: handed over after %.1f s" % (name, time.monotonic() - started))
        check(second.returncode == 0, "%s: the second launch exits 0, not %r" % (name, second.returncode))
        check(first.poll() is None, "%s: the first keeps running" % name)
        check(len(orvanta_apps()) == 1, "%s: one Orvanta on the bus, not %d" % (name, len(orvanta_apps())))
        check(len(frames(app)) == 1, "%s: one window" % name)
        if other:
            check("asked" not in other.lines(0), "%s: the other user's socket was asked" % name)

        first.terminate()
        code = first.wait(timeout=90)
        check(code == 0, "%s: SIGTERM ends the running one with 0, not %r" % (name, code))
        wait_for(lambda: not orvanta_apps(), what="%s: the window to leave the bus" % name)
        ours = [entry for entry in os.listdir(shared) if os.lstat(os.path.join(shared, entry)).st_uid == os.geteuid()]
        check(not ours, "%s: nothing of ours in the shared temporary folder: %r" % (name, ours))
    finally:
        for launch in launches:
            if launch.poll() is None:
                launch.kill()
                launch.wait()
        for folder in locked:
            make_writable(folder)
        if other:
            other.stop()


CASES = [
    {"name": "no runtime folder, another user's socket where the channel used to go",
     "other": ["folder:%(shared)s/runtime-root", "socket:%(key)s"]},
    {"name": "the same on a read-only data folder",
     "other": ["folder:%(shared)s/runtime-root", "socket:%(key)s"], "read_only_data": True},
    {"name": "a runtime folder of another user, a pipe where the stand-in lock used to go",
     "runtime": "theirs", "other": ["folder:%(shared)s/runtime-root", "pipe:%(key)s.lock"], "read_only_data": True},
    {"name": "no runtime folder, a lock naming another computer where the stand-in used to go",
     "other": ["folder:%(shared)s/runtime-root", "lock:%(key)s.lock"], "read_only_data": True},
    {"name": "a read-only runtime folder", "runtime": "read-only", "other": []},
    {"name": "a read-only runtime folder and a read-only data folder", "runtime": "read-only", "other": [],
     "read_only_data": True},
]


def scenario(session):
    if os.geteuid() != 0 or not shutil.which("setpriv"):
        print("another user's folder and socket need root and setpriv: skipped")
        sys.exit(77)
    session.write_book({"version": 7, "transactions": []})
    # The other user reaches the shared folder through the session's own.
    os.chmod(session.root, 0o711)
    for case in CASES:
        run_case(session, case)
    check(session.read_book()["version"] == 7, "the book is a valid ledger file")


if __name__ == "__main__":
    main(scenario)
