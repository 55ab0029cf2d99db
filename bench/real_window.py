#!/usr/bin/python3
"""The built program measured from outside, as a user with a screen reader runs it: a generated book,
the real window on a virtual X display, the accessibility bus on with a client listening to the events
a screen reader listens to, keys and clicks sent by XTest, repaints seen through XDamage on the root
window.

    bench/real_window.py [BUILD_DIR] [--movements 100000] [--repeat 9]
                         [--steps month,cerca,search,import,import-commit] [--perf FOLDER]

BUILD_DIR defaults to build/release (scripts/bench builds it). Needs Xvfb, dbus-run-session,
at-spi2-core, python3-pyatspi and python3-xlib; the script starts the display and the bus itself.

The month step switches back and forth between two months, then walks back through months never shown
before (nothing of theirs kept from an earlier visit). For each step it prints the median and the worst
of its repetitions:
  echo      the first repaint after the input (a typed letter shown in the field);
  settled   the last repaint of the burst the input caused (no repaint for --quiet ms after it);
  pause     the longest the main thread left a request over the accessibility bus unanswered, beyond
            the fastest answer (reading a statement, closing the import sheet; "Importa" pressed on as many
            rows as the book has movements until the summary's "OK" has closed the sheet, the merged book
            shown and its save started, each repetition on a program started afresh on the generated book).
Repaints narrower than 4 px (the text cursor blinking) are not counted. In the search steps, repaints
inside the search field (the clear button's 160 ms fade) are an echo but never the settled repaint:
"settled" there is the results.

Under each timed step a line says where its time went (medians per input, from the kernel's schedstat):
the CPU time of the program's main thread, the time that thread waited for a CPU (a busy machine), the
CPU time of all its threads (the search worker's included) and the X server's. A wall time well above
the main thread's CPU is a busy machine or a wait on another process, not the program's work.

--perf FOLDER records each step with `perf record` (call graphs) into FOLDER/<step>.data, sampling 400
times a second, or as often as the environment variable PERF_HZ says (4000 shows a single turn's parts).
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import desktop_session

# Walks of the tree skip the cells of a list longer than this: reading 600,000 cells over the bus would
# take minutes, and would make the program build an accessible for each, which no screen reader does.
LONG_LIST = 400

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def outer(args):
    """Starts the X display and the session bus with the accessibility bus, then runs itself inside."""
    return desktop_session.run([sys.executable, os.path.abspath(__file__), "--inner", *sys.argv[1:]],
                               prefix="orvanta-window-")


def inside(area, rect):
    """Whether a damaged area lies wholly inside rect (x, y, width, height); never without a rect."""
    if rect is None:
        return False
    x, y, width, height = rect
    return (area.x >= x and area.y >= y and area.x + area.width <= x + width
            and area.y + area.height <= y + height)


class Window:
    """The program's window: XTest input, XDamage repaints, the accessibility tree, the bus listener."""

    def __init__(self, program, env, quiet_ms):
        import pyatspi
        from gi.repository import GLib
        from Xlib import X, display
        from Xlib.ext import damage
        self.pyatspi, self.X = pyatspi, X
        self.context = GLib.MainContext.default()
        self.quiet = quiet_ms / 1000.0
        self.events = 0
        self.spent = []
        self.xvfb = os.environ.get("ORVANTA_XVFB_PID")
        # What a screen reader listens to: with a listener registered, the program sends these events.
        for kind in ("object:", "window:", "focus:"):
            pyatspi.Registry.registerEventListener(self.heard, kind)
        self.x = display.Display()
        self.root = self.x.screen().root
        self.x.damage_query_version()
        self.damage = self.root.damage_create(damage.DamageReportRawRectangles)
        self.launch(program, env)

    def launch(self, program, env):
        """Starts the program and waits for its main window on the accessibility bus."""
        self.process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.app = self.wait(self.find_app, 120, "the program on the accessibility bus")
        self.frame = self.wait(lambda: self.find(self.app, self.pyatspi.ROLE_FRAME), 120, "the main window")

    def profiled(self, folder, step):
        """A context in which `perf record` samples the program into FOLDER/STEP.data (none without FOLDER)."""
        window = self

        class Recording:
            def __enter__(self):
                self.perf = None
                if folder:
                    os.makedirs(folder, exist_ok=True)
                    self.perf = subprocess.Popen(["perf", "record", "-q", "--call-graph", "dwarf,32768", "-F", os.environ.get("PERF_HZ", "400"), "-p", str(window.process.pid),
                                                  "-o", os.path.join(folder, step + ".data")],
                                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    time.sleep(0.5)

            def __exit__(self, *exc):
                if self.perf:
                    self.perf.send_signal(signal.SIGINT)
                    self.perf.wait()
        return Recording()

    def heard(self, event):
        self.events += 1

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()

    # The accessibility tree.
    def find_app(self):
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.name and "orvanta" in app.name.lower():
                # A program closed for a restart can stay listed for a moment.
                try:
                    if app.get_process_id() != self.process.pid:
                        continue
                except Exception:
                    pass
                return app
        return None

    def find(self, node, role=None, name=None, showing=True, depth=0):
        if node is None or depth > 40:
            return None
        try:
            if (role is None or node.getRole() == role) and (name is None or node.name == name) and (
                    not showing or node.getState().contains(self.pyatspi.STATE_SHOWING)):
                return node
            if node.childCount > LONG_LIST:
                return None
            for child in node:
                found = self.find(child, role, name, showing, depth + 1)
                if found is not None:
                    return found
        except Exception:
            return None
        return None

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait(self, predicate, timeout=60, what="condition"):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.pump()
            try:
                value = predicate()
            except Exception:
                value = None
            if value:
                return value
            time.sleep(0.05)
        raise RuntimeError("timed out waiting for " + what)

    def centre(self, node):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return extents.x + extents.width // 2, extents.y + extents.height // 2

    # Input and repaints.
    def drain(self, beside=None):
        """Repaint times (monotonic) of the damage events waiting, thin ones (the text cursor) left out, each
        with whether it lies wholly inside the rectangle `beside` (x, y, width, height)."""
        times = []
        while self.x.pending_events():
            event = self.x.next_event()
            if event.type == self.x.extension_event.DamageNotify:
                if event.area.width >= 4:
                    times.append((time.monotonic(), inside(event.area, beside)))
        return times

    def settle(self, timeout=5.0, beside=None):
        """Waits until nothing repaints for the quiet span; the repaint times seen, each with whether it lay
        wholly inside `beside` (see drain)."""
        seen = []
        last = time.monotonic()
        deadline = last + timeout
        while time.monotonic() < deadline:
            self.pump()
            got = self.drain(beside)
            if got:
                seen += got
                last = got[-1][0]
            elif time.monotonic() - last > self.quiet:
                break
            time.sleep(0.0005)
        return seen

    def clocks(self):
        """CPU time of the program's main thread, its time waiting for a CPU, the CPU time of all the program's
        threads, and the X server's CPU time (ns)."""
        def schedstat(path):
            try:
                with open(path) as source:
                    ran, waited, _ = source.read().split()
                return int(ran), int(waited)
            except (OSError, ValueError):
                return 0, 0
        pid = self.process.pid
        ran, waited = schedstat(f"/proc/{pid}/task/{pid}/schedstat")
        x_ran = schedstat(f"/proc/{self.xvfb}/schedstat")[0] if self.xvfb else 0
        try:
            threads = os.listdir(f"/proc/{pid}/task")
        except OSError:
            threads = []
        # Threads that ended since the last look are missed: the pool's threads live on between steps.
        all_ran = sum(schedstat(f"/proc/{pid}/task/{t}/schedstat")[0] for t in threads)
        return ran, waited, all_ran, x_ran

    def costs(self, name):
        """Prints the medians of what the acts since the last call cost beside their wall time, and forgets them."""
        if self.spent:
            ran, waited, all_ran, x_ran = (statistics.median(c[i] for c in self.spent) / 1e6 for i in range(4))
            print(f"{'':4s}{name}: main thread CPU {ran:.1f} ms, waiting for a CPU {waited:.1f} ms; all threads CPU "
                  f"{all_ran:.1f} ms; X server CPU {x_ran:.1f} ms (medians)", flush=True)
        self.spent = []

    def act(self, send, timeout=5.0, beside=None):
        """Sends the input; (echo, settled) in ms from the moment the X server had it. Repaints wholly inside
        the rectangle `beside` can be the echo but never the settled repaint: the search field's clear
        button fades in and out over 160 ms, which is not the results settling."""
        self.settle()
        before = self.clocks()
        start = time.monotonic()
        send()
        self.x.sync()
        seen = self.settle(timeout, beside)
        # The quiet span ends the step: what ran in it belongs to the step too.
        self.spent.append([b - a for a, b in zip(before, self.clocks())])
        if not seen:
            return None, None
        counted = [at for at, within in seen if not within]
        return (seen[0][0] - start) * 1000, ((counted or [seen[0][0]])[-1] - start) * 1000

    def key(self, keysym_name, modifiers=()):
        from Xlib import XK
        from Xlib.ext import xtest
        codes = [self.x.keysym_to_keycode(XK.string_to_keysym(m)) for m in modifiers]
        code = self.x.keysym_to_keycode(XK.string_to_keysym(keysym_name))

        def send():
            for c in codes:
                xtest.fake_input(self.x, self.X.KeyPress, c)
            xtest.fake_input(self.x, self.X.KeyPress, code)
            xtest.fake_input(self.x, self.X.KeyRelease, code)
            for c in reversed(codes):
                xtest.fake_input(self.x, self.X.KeyRelease, c)
        return send

    def click(self, node):
        from Xlib.ext import xtest
        x, y = self.centre(node)

        def send():
            xtest.fake_input(self.x, self.X.MotionNotify, x=x, y=y)
            xtest.fake_input(self.x, self.X.ButtonPress, 1)
            xtest.fake_input(self.x, self.X.ButtonRelease, 1)
        return send

    def longest_pause(self, until, timeout=120.0):
        """Asks the program for its window's extents over the bus, again and again, until `until()`; the
        longest wait for an answer beyond the fastest one, in ms."""
        component = self.frame.queryComponent()
        gaps = []
        deadline = time.monotonic() + timeout
        checked = time.monotonic()
        while time.monotonic() < deadline:
            start = time.monotonic()
            component.getExtents(self.pyatspi.DESKTOP_COORDS)
            gaps.append(time.monotonic() - start)
            self.pump()
            self.drain()
            # A look for the end walks the tree, many requests: a few times a second, so the probe above
            # is what meets a pause.
            if time.monotonic() - checked > 0.25:
                if until():
                    break
                checked = time.monotonic()
            time.sleep(0.001)
        return (max(gaps) - min(gaps)) * 1000 if gaps else None


def report(name, values, unit="ms"):
    values = [v for v in values if v is not None]
    if not values:
        print(f"{name:44s} no repaint seen")
        return
    print(f"{name:44s} median {statistics.median(values):7.1f} {unit}   worst {max(values):7.1f} {unit}   "
          f"(n={len(values)})", flush=True)


def measure(args):
    import pyatspi
    build = os.path.abspath(args.build)
    program = os.path.join(build, "app", "orvanta")
    cache = os.path.join(build, "bench-books")
    os.makedirs(cache, exist_ok=True)
    book = os.path.join(cache, f"book-{args.movements}.json")
    if not os.path.exists(book):
        subprocess.check_call([os.path.join(build, "bench", "book_report"), "--generate", str(args.movements), book])

    home = tempfile.mkdtemp(prefix="orvanta-window-home-")
    env = dict(os.environ)
    for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
        env[name] = os.path.join(home, name.lower())
        os.makedirs(env[name])
    env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1", "LC_ALL": "C.UTF-8",
                "LANGUAGE": "it", "TZ": "Europe/Rome"})
    env.pop("QT_QPA_PLATFORM", None)
    data = os.path.join(env["XDG_DATA_HOME"], "Orvanta")
    os.makedirs(data)
    shutil.copy(book, os.path.join(data, "movimenti.json"))
    steps = args.steps.split(",")
    window = Window(program, env, args.quiet)
    try:
        print(f"book of {args.movements} movements; {args.repeat} repetitions per step; quiet span {args.quiet} ms",
              flush=True)
        window.wait(lambda: window.find(window.app, pyatspi.ROLE_LIST, "Pagine"), 60, "the sidebar")
        window.settle()
        if "month" in steps:
            previous = window.wait(lambda: window.find(window.app, None, "Mese precedente"), 30, "the month button")
            nxt = window.wait(lambda: window.find(window.app, None, "Mese successivo"), 30, "the month button")
            # Into the months the generated book fills (it ends on 1 March 2026).
            for _ in range(12):
                window.act(window.click(previous))
            settled = []
            window.spent = []
            with window.profiled(args.perf, "month"):
                for i in range(args.repeat):
                    settled.append(window.act(window.click(previous if i % 2 == 0 else nxt))[1])
            report("month switch: settled repaint", settled)
            window.costs("month switch")
            # Months never shown before: nothing of theirs is kept from an earlier visit.
            fresh = []
            window.spent = []
            for _ in range(args.repeat):
                fresh.append(window.act(window.click(previous))[1])
            report("month switch to a month not shown before", fresh)
            window.costs("month switch to a month not shown before")
        if "cerca" in steps or "search" in steps:
            sidebar = window.find(window.app, pyatspi.ROLE_LIST, "Pagine")
            movements = window.find(sidebar, pyatspi.ROLE_LIST_ITEM, "Movimenti")
            opened = []
            with window.profiled(args.perf if "cerca" in steps else None, "cerca"):
                for _ in range(args.repeat if "cerca" in steps else 1):
                    window.act(window.click(movements))
                    window.spent.pop()
                    opened.append(window.act(window.key("f", ("Control_L",)))[1])
            if "cerca" in steps:
                report('opening "Cerca" (Ctrl+F): settled repaint', opened)
                window.costs('"Cerca" opened')
        if "search" in steps:
            echoes, settled, back_echoes, back_settled = [], [], [], []
            window.spent = []
            word = "spesa"
            search = window.wait(lambda: window.find(window.app, pyatspi.ROLE_TEXT, "Cerca")
                                 or window.find(window.app, pyatspi.ROLE_ENTRY, "Cerca"), 30, "the search field")
            extents = search.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            field = (extents.x, extents.y, extents.width, extents.height)
            with window.profiled(args.perf, "search"):
                for _ in range(args.repeat):
                    for letter in word:
                        echo, done = window.act(window.key(letter), beside=field)
                        echoes.append(echo)
                        settled.append(done)
                    for _ in word:
                        echo, done = window.act(window.key("BackSpace"), beside=field)
                        back_echoes.append(echo)
                        back_settled.append(done)
            report("search keystroke: echo", echoes)
            report("search keystroke: settled", settled)
            report("search Backspace: echo", back_echoes)
            report("search Backspace: settled", back_settled)
            window.costs("a key or Backspace")
            # Typed at a user's pace (one key every 60 ms): the results settle after the last key.
            burst = []
            for _ in range(args.repeat):
                window.settle()
                start = time.monotonic()
                for letter in word:
                    window.key(letter)()
                    window.x.sync()
                    time.sleep(0.06)
                last_key = time.monotonic()
                seen = [at for at, within in window.settle(beside=field) if not within]
                burst.append((seen[-1] - last_key) * 1000 if seen else None)
                for _ in word:
                    window.key("BackSpace")()
                window.x.sync()
            report("search word typed at 60 ms a key: settled after the last key", burst)
        if "import" in steps:
            statement = write_statement(home, args.movements)
            reading, closing = [], []
            recording = window.profiled(args.perf, "import")
            recording.__enter__()
            for _ in range(max(1, args.repeat // 3)):
                open_statement(window, statement)
                reading.append(window.longest_pause(lambda: import_button(window)))
                cancel = window.wait(lambda: window.find(window.app, pyatspi.ROLE_PUSH_BUTTON, "Annulla"), 30, "Annulla")
                window.settle()
                cancel.queryAction().doAction(0)
                gone = lambda: window.find(window.app, pyatspi.ROLE_PUSH_BUTTON, "Annulla") is None
                closing.append(window.longest_pause(gone))
                window.settle()
            recording.__exit__(None, None, None)
            report("import: longest pause reading 100,000 rows", reading)
            report("import: longest pause closing the sheet", closing)
        if "import-commit" in steps:
            statement = write_statement(home, args.movements)
            committing = []
            for i in range(max(1, args.repeat // 3)):
                # Each time into the generated book as it was: the program started afresh on it.
                window.close()
                shutil.copy(book, os.path.join(data, "movimenti.json"))
                window.launch(program, env)
                window.wait(lambda: window.find(window.app, pyatspi.ROLE_LIST, "Pagine"), 60, "the sidebar")
                open_statement(window, statement)
                window.wait(lambda: import_button(window), 300, "the converted rows")
                window.settle()
                with window.profiled(args.perf, f"import-commit-{i + 1}"):
                    import_button(window).queryAction().doAction(0)
                    ok = lambda: window.find(window.app, pyatspi.ROLE_PUSH_BUTTON, "OK")
                    pause = window.longest_pause(ok)
                    window.wait(ok, 30, "the summary").queryAction().doAction(0)
                    gone = lambda: window.find(window.app, pyatspi.ROLE_PUSH_BUTTON, "Annulla") is None
                    committing.append(max(pause, window.longest_pause(gone)))
                window.settle()
            report(f"import commit: longest pause, {args.movements:,} rows into the book", committing)
        print(f"accessibility events heard: {window.events}")
    finally:
        window.close()
        shutil.rmtree(home, ignore_errors=True)
    return 0


def write_statement(home, rows):
    """A statement of ROWS expenses in 2025, each with a note of its own; its path."""
    statement = os.path.join(home, "estratto.csv")
    with open(statement, "w", encoding="utf-8") as out:
        out.write("Data;Importo;Descrizione\n")
        for i in range(rows):
            out.write(f"{1 + i % 28:02d}/{1 + i % 12:02d}/2025;-{1 + i % 500},{i % 100:02d};Spesa numero {i}\n")
    return statement


def open_statement(window, statement):
    """Chooses the statement through the menu's command and the file panel, as the end-to-end scenarios do."""
    pyatspi = window.pyatspi
    command = window.wait(lambda: window.find(window.app, pyatspi.ROLE_MENU_ITEM, "Importa estratto conto CSV…",
                                              showing=False), 30, "the import command")
    command.queryAction().doAction(0)
    panel = window.wait(lambda: window.find(window.app, pyatspi.ROLE_DIALOG, "Importa estratto conto CSV…")
                        or window.find(window.app, pyatspi.ROLE_FILE_CHOOSER), 30, "the file panel")
    field = [n for n in descendants(window, panel, pyatspi.ROLE_TEXT) if editable(n)][-1]
    field.queryEditableText().setTextContents(statement)
    button = None
    for name in ("Apri", "Open"):
        button = button or window.find(panel, pyatspi.ROLE_PUSH_BUTTON, name)
    button.queryAction().doAction(0)


def import_button(window):
    """The sheet's import button once it names the movements converted and can be pressed; else None."""
    for node in descendants(window, window.app, window.pyatspi.ROLE_PUSH_BUTTON):
        if (node.name.startswith("Importa ") and node.name.endswith(" movimenti")
                and node.getState().contains(window.pyatspi.STATE_SENSITIVE)):
            return node
    return None


def descendants(window, node, role):
    found = []

    def visit(current, depth):
        if current is None or depth > 40:
            return
        try:
            if current.getRole() == role and current.getState().contains(window.pyatspi.STATE_SHOWING):
                found.append(current)
            if current.childCount > LONG_LIST:
                return
            for child in current:
                visit(child, depth + 1)
        except Exception:
            return
    visit(node, 0)
    return found


def editable(node):
    try:
        node.queryEditableText()
        return True
    except Exception:
        return False


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--movements", type=int, default=100000)
    parser.add_argument("--repeat", type=int, default=9)
    parser.add_argument("--quiet", type=int, default=250, help="ms without a repaint that end a step")
    parser.add_argument("--steps", default="month,cerca,search,import,import-commit")
    parser.add_argument("--perf", metavar="FOLDER", help="record each step with perf into FOLDER/<step>.data")
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    return measure(args) if args.inner else outer(args)


if __name__ == "__main__":
    sys.exit(main())
