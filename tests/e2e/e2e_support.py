"""Helpers of the end-to-end scenarios: temporary folders, launching the program, finding controls over
AT-SPI by role and accessible name."""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(predicate, timeout=45.0, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            value = predicate()
        except Exception:  # the tree changes under us while windows come and go
            value = None
        if value:
            return value
        time.sleep(0.2)
    raise Failure("timed out waiting for " + what)


class Session:
    """A fresh user: XDG folders in a temporary folder, fixed locale and zone."""

    def __init__(self, build):
        self.build = build
        self.program = os.path.join(build, "app", "orvanta")
        self.root = tempfile.mkdtemp(prefix="orvanta-e2e-")
        self.env = dict(os.environ)
        for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            self.env[name] = os.path.join(self.root, name.lower())
            os.makedirs(self.env[name])
        self.env.update({
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "LC_ALL": "C.UTF-8",
            "LANGUAGE": "it",
            "TZ": "UTC",
            # The sanitizers' leak report would turn the desktop libraries' caches into a failed exit.
            "ASAN_OPTIONS": "detect_leaks=0:abort_on_error=1",
        })
        self.env.pop("QT_QPA_PLATFORM", None)
        self.data = os.path.join(self.env["XDG_DATA_HOME"], "Orvanta")
        os.makedirs(self.data)
        self.process = None

    def ledger_file(self):
        return os.path.join(self.data, "movimenti.json")

    def write_book(self, book):
        with open(self.ledger_file(), "w", encoding="utf-8") as out:
            json.dump(book, out)

    def read_book(self):
        with open(self.ledger_file(), encoding="utf-8") as source:
            return json.load(source)

    def launch(self):
        self.process = subprocess.Popen([self.program], env=self.env)
        return self.process

    def run_again(self, timeout=90):
        """A second launch; its exit code."""
        return subprocess.run([self.program], env=self.env, timeout=timeout).returncode

    def terminate(self, timeout=90):
        self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout=timeout)

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.root, ignore_errors=True)


def application(name="Orvanta", timeout=120.0):
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name and name.lower() in app.name.lower():
                return app
        return None
    return wait_for(find, timeout, "the application on the accessibility bus")


def descendants(node, role=None, name=None):
    """Every descendant with the role and (exact) name given."""
    found = []

    def visit(current, depth):
        if current is None or depth > 40:
            return
        try:
            if (role is None or current.getRole() == role) and (name is None or current.name == name):
                found.append(current)
            for child in current:
                visit(child, depth + 1)
        except Exception:
            return

    visit(node, 0)
    return found


def find(node, role, name, timeout=45.0):
    return wait_for(lambda: (descendants(node, role, name) or [None])[0], timeout,
                    "role %s named %r" % (role, name))


BUTTON_ROLES = tuple(getattr(pyatspi, name) for name in
                     ("ROLE_PUSH_BUTTON", "ROLE_PUSH_BUTTON_MENU", "ROLE_TOGGLE_BUTTON") if hasattr(pyatspi, name))


def find_button(node, name, timeout=45.0):
    """A button of any kind (plain, with a menu, toggle) by its accessible name."""
    def look():
        for role in BUTTON_ROLES:
            found = descendants(node, role, name)
            if found:
                return found[0]
        return None
    return wait_for(look, timeout, "a button named %r" % name)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def shown(nodes):
    return [n for n in nodes if showing(n)]


def focus(control):
    """Moves the keyboard focus to the control, asking again until its window has taken it."""
    def ask():
        control.queryComponent().grabFocus()
        time.sleep(0.1)
        return control.getState().contains(pyatspi.STATE_FOCUSED)
    wait_for(ask, timeout=20, what="the focus on %r" % control.name)


def type_into(field, text):
    focus(field)
    field.queryEditableText().setTextContents(text)


def press(control):
    action = control.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "click", "activate", "toggle"):
            action.doAction(i)
            return
    action.doAction(0)


def main(run):
    build = sys.argv[1]
    session = Session(build)
    try:
        run(session)
    except Failure as failure:
        print("FAILED:", failure, file=sys.stderr)
        session.close()
        sys.exit(1)
    session.close()
    print("passed")
