"""Helpers of the end-to-end scenarios: temporary folders, launching the program, finding controls over
AT-SPI by role and accessible name."""

import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

import pyatspi
from gi.repository import GLib


# The bus library gives up on a call after 0.8 s by default; an action whose reply comes after the page it
# opens is built takes longer than that under the sanitizers on a loaded machine. A program that stops
# answering is still caught: by the scenario's own waits, which fail long before this.
pyatspi.setTimeout(90000, 120000)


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
        if os.environ.get("ORVANTA_E2E_KEEP"):
            print("kept:", self.root, file=sys.stderr)
            return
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


def saved_when(session, predicate, what, timeout=45.0):
    """The book on disk once it answers the predicate."""
    def look():
        saved = session.read_book()
        return saved if predicate(saved) else None
    return wait_for(look, timeout, what)


def shown_dialog(node, title, timeout=45.0):
    """The dialog or alert on screen with that title (a closed one may linger in the tree a moment)."""
    def look():
        for role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
            found = shown(descendants(node, role, title))
            if found:
                return found[0]
        return None
    return wait_for(look, timeout, "the window %r" % title)


def dialog_gone(node, title, timeout=45.0):
    wait_for(lambda: not [d for role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
                          for d in shown(descendants(node, role, title))], timeout, "the window %r to close" % title)


def main_window(app):
    return wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")


def open_page(app, frame, title):
    """Selects the sidebar row with that title and waits for the window to show its page."""
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, title))
    wait_for(lambda: title in frame.name, what="the page %r" % title)


class Keyboard:
    """The keyboard (and the pointer) of the virtual display, through the XTest extension: keys reach the
    window that has the keyboard focus exactly as a keyboard's do."""

    KEYSYMS = {
        "Tab": 0xFF09, "Return": 0xFF0D, "Escape": 0xFF1B, "Delete": 0xFFFF, "Home": 0xFF50, "End": 0xFF57,
        "Left": 0xFF51, "Up": 0xFF52, "Right": 0xFF53, "Down": 0xFF54, "space": 0x20, "Shift_L": 0xFFE1,
        "Control_L": 0xFFE3, **{letter: ord(letter) for letter in "abcdefghijklmnopqrstuvwxyz"},
    }

    def __init__(self):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        check(self.display, "the virtual display opens")

    def click(self, node):
        """A click of the pointer's first button in the middle of the node, as a hand makes it."""
        x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.xtst.XTestFakeMotionEvent(self.display, -1, x + width // 2, y + height // 2, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XSync(self.display, 0)

    def type(self, text):
        """Each letter of the text, one key at a time."""
        for letter in text:
            self.tap(letter)

    def _key(self, name, down):
        code = self.x11.XKeysymToKeycode(self.display, self.KEYSYMS[name])
        check(code, "the display has a key for %s" % name)
        self.xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)

    def tap(self, name, modifier=None):
        """Presses and releases the key, with Shift_L or Control_L held when given."""
        if modifier:
            self._key(modifier, True)
        self._key(name, True)
        self._key(name, False)
        if modifier:
            self._key(modifier, False)
        self.x11.XSync(self.display, 0)


# A key's focus change, under the sanitizers on a loaded machine, is reported well inside this.
FOCUS_TIMEOUT = 20.0


def pump_events():
    """Hands the listeners the events the bus has delivered so far."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def same_node(one, other):
    """Whether two references name the same object of the program: the same path on the bus."""
    try:
        return one.path == other.path
    except AttributeError:
        return one == other


class FocusEvents:
    """The focus as the bus reports it: every object:state-changed:focused event, in order."""

    def __init__(self):
        self.events = []
        self.current = None
        pyatspi.Registry.registerEventListener(self.heard, "object:state-changed:focused")

    def heard(self, event):
        if event.detail1:
            self.events.append(event.source)

    def pump(self):
        pump_events()

    def count(self):
        self.pump()
        return len(self.events)

    def after(self, seen, what, unlike=None):
        """The newest object focused after the first `seen` events that still holds the focus (and is
        not `unlike`: a late report of the focus left by the key before must not pass for this one's)."""
        def look():
            self.pump()
            for source in reversed(self.events[seen:]):
                try:
                    if source.getState().contains(pyatspi.STATE_FOCUSED) \
                            and (unlike is None or not same_node(source, unlike)):
                        return source
                except Exception:
                    continue
            return None
        try:
            self.current = wait_for(look, FOCUS_TIMEOUT, what)
            return self.current
        except Failure:
            heard = []
            for source in self.events[max(0, seen - 2):]:
                try:
                    heard.append("%s %r" % (source.getRoleName(), source.name))
                except Exception:
                    heard.append("(gone)")
            raise Failure("no object has the accessible focus after %s (focus heard last: %s)"
                          % (what, ", ".join(heard) or "nothing"))

    def settles(self, seen, want, what, timeout=FOCUS_TIMEOUT, passing=None):
        """The newest object focused after the first `seen` events, once it is one `want` accepts (objects
        `passing` accepts are passed over); raises Failure saying what has the focus when it does not come.
        The answer becomes `current`."""
        holder = [None]

        def look():
            self.pump()
            for source in reversed(self.events[seen:]):
                try:
                    if source.getState().contains(pyatspi.STATE_FOCUSED) and not (passing and passing(source)):
                        holder[0] = source
                        return want(source)
                except Exception:
                    continue
            return False
        try:
            wait_for(look, timeout, what)
        except Failure:
            self.current = holder[0]
            raise Failure("%s: the focus is on %s" % (what, describe(holder[0]) if holder[0] else "nothing"))
        self.current = holder[0]
        return holder[0]

    def key(self, keyboard, name, what, shift=False):
        """One key from the keyboard; the object it leaves with the focus."""
        seen = self.count()
        before = self.current
        keyboard.tap(name, "Shift_L" if shift else None)
        return self.after(seen, what, unlike=before)


class KeyboardUser:
    """A user at the program's window with the keyboard alone: the keys pressed (`keyboard`) and the focus
    as the bus reports it (`focus`)."""

    def __init__(self, session, app, frame):
        self.session = session
        self.app = app
        self.frame = frame
        self.focus = FocusEvents()
        self.keyboard = Keyboard()

    def key(self, name, what, shift=False):
        """One key; the object it leaves focused."""
        return self.focus.key(self.keyboard, name, what, shift)


def describe(node):
    """The node's role and name, for a failure's message."""
    try:
        return "%s %r" % (node.getRoleName(), node.name)
    except Exception:
        return "(gone)"


def in_sidebar(node):
    """Whether the node is the sidebar's list of pages or lies in it."""
    try:
        for _ in range(3):
            if node is None:
                return False
            if node.getRole() == pyatspi.ROLE_LIST and node.name == "Pagine":
                return True
            node = node.parent
    except Exception:
        return False
    return False


TABLE_ROLES = (pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE)


def movement(when, note, amount, kind="expense", category="spesa", account="principale"):
    """A movement as the book's file holds it, with an id of its own."""
    return {"id": str(uuid.uuid4()).upper(), "kind": kind, "amount": amount, "category": category,
            "account": account, "note": note, "attachments": [], "date": when.strftime("%Y-%m-%dT%H:%M:%SZ")}


def movements_list(app):
    """The movements page's list on screen, if it is shown."""
    for role in TABLE_ROLES:
        for table in descendants(app, role, "Movimenti"):
            if showing(table):
                return table
    return None


def open_in_front(session, book):
    """Writes the book, launches the program and waits for its window; answers the application and the
    window. The virtual display has no window manager: a second launch brings the window forward and gives
    it the keyboard, as a user's click on it would."""
    session.write_book(book)
    session.launch()
    app = application()
    frame = main_window(app)
    check(session.run_again() == 0, "a second launch brings the window forward")
    find(app, pyatspi.ROLE_LIST, "Pagine")
    return app, frame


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
