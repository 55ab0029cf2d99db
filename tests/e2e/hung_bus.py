"""A session bus that never answers keeps neither the window nor the book shut, and a quit never waits on the
bus. The program starts with its session bus at a socket that takes every connection and never answers (a
hung bus daemon): the book opens (its start-up backup is made), the main window is mapped on the display, one
line on stderr says the bus was left aside, and SIGTERM ends the program with 0. Then the bus answers at the
start and its daemon is stopped once the window is up and reachable over the accessibility bus: SIGTERM ends
the program all the same. Last, the desktop's tray lives on that bus, as KDE's does, and the salary reminder
is switched on once the daemon is stopped, which asks whether a notification could be shown, by the server
(there is none) and then by the tray: the window answers and SIGTERM ends the program. The times are
printed."""

import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import Gio, GLib
from Xlib import X, display as xdisplay

from e2e_support import application, check, find, main, main_window, open_page, press, wait_for
from launch_support import BOOK, orvanta_apps

# The quit asked for takes well under two seconds; a sanitized build on a loaded machine gets room, and a
# quit that waits on the bus waits for ever.
BOUND = 10.0
SILENT_NOTICE = "did not answer"


class SilentBus:
    """A unix socket that takes every connection and never reads or answers one."""

    def __init__(self, folder):
        self.address = "unix:path=" + os.path.join(folder, "silent-bus")
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(self.address[len("unix:path="):])
        self.server.listen(64)
        self.held = []
        threading.Thread(target=self.take, daemon=True).start()

    def take(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            self.held.append(connection)

    def close(self):
        self.server.close()
        for connection in self.held:
            connection.close()


class StoppableSessionBus:
    """The scenario's own session bus, whose daemon can be stopped as a hung one is: connections still reach
    its socket and nothing answers them. The accessibility bus, a bus of its own, goes on."""

    def __init__(self):
        self.connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = self.connection.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetConnectionUnixProcessID",
            GLib.Variant("(s)", ("org.freedesktop.DBus",)), GLib.VariantType.new("(u)"), Gio.DBusCallFlags.NONE,
            30000, None)
        self.pid = reply.unpack()[0]
        self.stopped = False

    def stop(self):
        os.kill(self.pid, signal.SIGSTOP)
        self.stopped = True
        wait_for(lambda: process_state(self.pid) == "T", timeout=30, what="the bus daemon to stop")

    def resume(self):
        if self.stopped:
            os.kill(self.pid, signal.SIGCONT)
            self.stopped = False


TRAY_WATCHER = """<node><interface name="org.kde.StatusNotifierWatcher">
<method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
<property name="ProtocolVersion" type="i" access="read"/>
<property name="RegisteredStatusNotifierItems" type="as" access="read"/>
</interface></node>"""


def serve_tray_watcher():
    """A desktop's tray on the session bus, as KDE's: Qt then puts its tray icon on the bus. Runs in a process
    of its own, says "ready" once it owns its name and "item" when an icon is registered with it."""
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    interface = Gio.DBusNodeInfo.new_for_xml(TRAY_WATCHER).interfaces[0]
    values = {"IsStatusNotifierHostRegistered": GLib.Variant("b", True), "ProtocolVersion": GLib.Variant("i", 0),
              "RegisteredStatusNotifierItems": GLib.Variant("as", [])}

    def called(*call):
        print("item", flush=True)
        call[-1].return_value(None)
    connection.register_object("/StatusNotifierWatcher", interface, called,
                               lambda _c, _s, _p, _i, name: values[name], None)
    Gio.bus_own_name_on_connection(connection, "org.kde.StatusNotifierWatcher", Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print("ready", flush=True), None)
    GLib.MainLoop().run()


def line_within(stream, timeout=60):
    """The next line of an unbuffered stream within the timeout, without its line break; None when none comes.
    Unbuffered, so that no line read ahead hides from the next wait."""
    if not select.select([stream], [], [], timeout)[0]:
        return None
    return stream.readline().decode().strip()


def process_state(pid):
    with open("/proc/%d/stat" % pid) as stat:
        return stat.read().rsplit(")", 1)[1].split()[0]


def backup_made(session):
    """Whether a finished backup (not one still being put together under a hidden name) is in the folder."""
    folder = os.path.join(session.data, "Backup")
    return os.path.isdir(folder) and any(
        name.startswith("Orvanta ") and os.path.isdir(os.path.join(folder, name)) for name in os.listdir(folder))


def mapped_window(screen, pid):
    """Whether a window of the process is mapped and viewable on the display."""
    wm_pid = screen.intern_atom("_NET_WM_PID")

    def visit(window):
        try:
            owner = window.get_full_property(wm_pid, X.AnyPropertyType)
            if owner and owner.value and owner.value[0] == pid \
                    and window.get_attributes().map_state == X.IsViewable:
                return True
            return any(visit(child) for child in window.query_tree().children)
        except Exception:  # windows come and go while the tree is read
            return False
    return visit(screen.screen().root)


def started_and_shown(session, env, name):
    """Launches the program with `env`; answers it once the book is open and the window mapped."""
    log = open(os.path.join(session.root, name + ".stderr"), "w")
    started = time.monotonic()
    program = subprocess.Popen([session.program], env=env, stderr=log)
    session.process = program
    screen = xdisplay.Display()
    wait_for(lambda: program.poll() is not None or backup_made(session), timeout=60,
             what="%s: the start-up backup" % name)
    check(program.poll() is None, "%s: the program runs (it ended with %r)" % (name, program.returncode))
    backed_up = time.monotonic() - started
    wait_for(lambda: mapped_window(screen, program.pid), timeout=60, what="%s: the main window mapped" % name)
    shown = time.monotonic() - started
    print("%s: the start-up backup after %.2f s, the window mapped after %.2f s" % (name, backed_up, shown))
    screen.close()
    return program


def quits_at_once(program, name, accessible):
    started = time.monotonic()
    program.terminate()
    try:
        code = program.wait(timeout=90)
    except subprocess.TimeoutExpired:
        check(False, "%s: the program still runs 90 s after SIGTERM" % name)
    took = time.monotonic() - started
    print("%s: the process ended %.2f s after SIGTERM" % (name, took))
    check(code == 0, "%s: SIGTERM ends the program with 0, not %r" % (name, code))
    check(took < BOUND, "%s: the process ended %.1f s after SIGTERM, more than %.0f s" % (name, took, BOUND))
    if accessible:
        wait_for(lambda: not orvanta_apps(), what="%s: the window to leave the accessibility bus" % name)


def scenario(session):
    session.write_book(BOOK)

    name = "a bus that never answers"
    silent = SilentBus(session.root)
    try:
        env = dict(session.env, DBUS_SESSION_BUS_ADDRESS=silent.address)
        program = started_and_shown(session, env, name)
        # Qt finds the accessibility bus through the session bus: without one the program goes without both.
        quits_at_once(program, name, accessible=False)
        with open(os.path.join(session.root, name + ".stderr")) as said:
            notices = [line for line in said if SILENT_NOTICE in line]
        check(len(notices) == 1, "%s: one line on stderr says the bus was left aside, not %r" % (name, notices))
    finally:
        silent.close()

    name = "a bus that stops answering once the window is up"
    # A backup a day old at most is not made again.
    shutil.rmtree(os.path.join(session.data, "Backup"))
    bus = StoppableSessionBus()
    try:
        program = started_and_shown(session, session.env, name)
        main_window(application())
        bus.stop()
        quits_at_once(program, name, accessible=True)
    finally:
        bus.resume()

    name = "a bus that stops answering under the tray icon, the reminder switched on"
    shutil.rmtree(os.path.join(session.data, "Backup"))
    here = os.path.dirname(os.path.abspath(__file__))
    watcher = subprocess.Popen([sys.executable, "-c", "import hung_bus; hung_bus.serve_tray_watcher()"], cwd=here,
                               stdout=subprocess.PIPE, bufsize=0)
    try:
        check(line_within(watcher.stdout) == "ready", "%s: the tray's watcher owns its name" % name)
        program = started_and_shown(session, session.env, name)
        check(line_within(watcher.stdout) == "item", "%s: the tray icon is on the bus" % name)
        app = application()
        frame = main_window(app)
        open_page(app, frame, "Lavoro")
        toggle = find(app, pyatspi.ROLE_CHECK_BOX, "Ricordami di registrare lo stipendio")
        bus.stop()
        # The reminder asks whether a notification can be shown: no server on the bus, so the tray is asked.
        try:
            press(toggle)
        except GLib.GError as error:
            check(False, "%s: the window answers the reminder's switch (%s)" % (name, error))
        # The switch's own question is answered on a later turn of the event loop.
        time.sleep(1)
        quits_at_once(program, name, accessible=True)
    finally:
        bus.resume()
        watcher.terminate()
        watcher.wait(timeout=30)


if __name__ == "__main__":
    main(scenario)
