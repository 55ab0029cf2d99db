"""A second accessibility client that reads the whole tree of the running program again and again, as a
screen reader does on focus and on events: names, roles, states, children, actions, texts, values,
descriptions. It runs as a process of its own (its own bus connection, its own calls racing the
scenario's), started with `Walker.start()`, and writes one JSON line per finished walk and per finding:

    {"walk": N, "page": TITLE, "started": T0, "ended": T1, "nodes": COUNT}
    {"finding": KIND, "page": TITLE, "window": NAME, "role": ROLE, "path": [...], "detail": TEXT}

Findings: a control with no accessible name, a name or description holding markup, a control whose name
has no figure while the control shows one. A call that blocks for longer than the bus allows is written
as {"stall": SECONDS, "what": ...}.

    python3 walker_support.py OUTPUT_FILE APPLICATION_NAME
"""

import collections
import json
import os
import re
import subprocess
import sys
import time

MARKUP = re.compile(r"<\s*/?\s*(p|b|i|u|s|br|hr|qt|html|body|head|span|div|font|em|strong|nobr|a|img|table|tr|td|"
                    r"ul|ol|li|pre|tt|code|h[1-6]|big|small|sub|sup)\b[^>]*>|&(amp|lt|gt|quot|apos|nbsp|#\d+);",
                    re.IGNORECASE)
FIGURE = re.compile(r"\d")
# A call slower than this is a stall: the program's main thread did not answer. Generous, for the
# sanitizers on a loaded two-core machine; the bus itself gives up at STALL_LIMIT.
STALL_SECONDS = 15.0
STALL_LIMIT_MS = 60000


class Walker:
    """The walking process, seen from the scenario."""

    def __init__(self, output, application="Orvanta"):
        self.output = output
        self.application = application
        self.process = None
        self.offset = 0
        self.walks = []
        self.findings = {}
        self.stalls = []
        # The walks made while the window stood still: only their findings count, so what a walk meets
        # half-way through a change (a closing sheet) cannot come and go from one run to the next.
        self.still = set()

    def restart(self):
        """Asks the walker to leave the walk it is in and begin a new one from the top: the next walk to
        end then reads the window as it is now."""
        with open(self.output + ".restart", "a"):
            os.utime(self.output + ".restart")

    def start(self):
        # The bus library's complaints about the program's signals would drown the scenario's log; they
        # go to a file of their own, read back when the walker dies.
        self.errors = open(self.output + ".stderr", "w")
        self.process = subprocess.Popen([sys.executable, os.path.abspath(__file__), self.output, self.application],
                                        stderr=self.errors)

    def last_errors(self):
        with open(self.output + ".stderr", encoding="utf-8", errors="replace") as source:
            lines = [l for l in source.read().splitlines() if l.strip() and "dbind-WARNING" not in l]
        return "\n".join(lines[-20:])

    def summary(self):
        self.read()
        if not self.walks:
            return "no walk finished"
        spans = [w["ended"] - w["started"] for w in self.walks]
        return "%d walks, %d nodes in the last, %.1f s the longest" % (len(self.walks), self.walks[-1]["nodes"],
                                                                       max(spans))

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def read(self):
        """Takes in what the walker wrote since the last read."""
        try:
            with open(self.output, encoding="utf-8") as source:
                source.seek(self.offset)
                text = source.read()
        except FileNotFoundError:
            return
        end = text.rfind("\n")
        if end < 0:
            return
        self.offset += len(text[:end + 1].encode("utf-8"))
        for line in text[:end + 1].splitlines():
            record = json.loads(line)
            if "walk" in record:
                self.walks.append(record)
            elif "finding" in record:
                key = (record["finding"], record["page"], record["window"], tuple(record["path"]), record["role"])
                self.findings.setdefault(key, []).append(record)
            elif "stall" in record:
                self.stalls.append(record)

    def walked_since(self, moment):
        """A walk that started after the moment has ended; it counts as made while the window stood still."""
        self.read()
        done = [w for w in self.walks if w["started"] >= moment]
        if done:
            self.still.add(done[0]["walk"])
        return bool(done)

    def last_walk_end(self):
        self.read()
        return self.walks[-1]["ended"] if self.walks else None

    def report(self):
        """The findings, per page, as lines of text."""
        self.read()
        pages = collections.OrderedDict()
        for records in self.findings.values():
            record = next((r for r in records if r["during"] in self.still), None)
            if record:
                pages.setdefault(record["page"], []).append(record)
        lines = []
        for page, records in pages.items():
            lines.append("page %r:" % page)
            for r in records:
                where = " > ".join(r["path"][-4:])
                lines.append("  %s: %s %s [%s]%s" % (r["finding"], r["role"], where or "(top)",
                                                    r["window"], (": " + r["detail"]) if r["detail"] else ""))
        return lines


# ---- the walking process ---------------------------------------------------------------------------

CONTROL_ROLE_NAMES = (
    "ROLE_PUSH_BUTTON", "ROLE_PUSH_BUTTON_MENU", "ROLE_TOGGLE_BUTTON", "ROLE_CHECK_BOX", "ROLE_RADIO_BUTTON",
    "ROLE_COMBO_BOX", "ROLE_TEXT", "ROLE_ENTRY", "ROLE_PASSWORD_TEXT", "ROLE_SPIN_BUTTON", "ROLE_SLIDER",
    "ROLE_MENU_ITEM", "ROLE_CHECK_MENU_ITEM", "ROLE_RADIO_MENU_ITEM", "ROLE_PAGE_TAB", "ROLE_LINK",
    "ROLE_LIST_ITEM", "ROLE_TREE_ITEM", "ROLE_PROGRESS_BAR", "ROLE_LEVEL_BAR", "ROLE_LIST", "ROLE_TABLE",
    "ROLE_TREE_TABLE", "ROLE_TREE", "ROLE_DIAL")
# Controls whose own text is what a reader reads as their value.
EDITABLE_ROLE_NAMES = ("ROLE_TEXT", "ROLE_ENTRY", "ROLE_PASSWORD_TEXT", "ROLE_SPIN_BUTTON", "ROLE_COMBO_BOX")
# Where a figure may stand in the text without the name having to repeat it.
TEXT_ROLE_NAMES = ("ROLE_LABEL", "ROLE_STATIC", "ROLE_HEADING", "ROLE_PARAGRAPH", "ROLE_CAPTION",
                   "ROLE_TABLE_CELL", "ROLE_TOOL_TIP", "ROLE_STATUS_BAR")


def walk_forever(output, application_name):
    import pyatspi
    from gi.repository import GLib

    def roles(names):
        return {getattr(pyatspi, n) for n in names if hasattr(pyatspi, n)}

    controls = roles(CONTROL_ROLE_NAMES)
    editable = roles(EDITABLE_ROLE_NAMES)
    textual = roles(TEXT_ROLE_NAMES)
    windows = roles(("ROLE_FRAME", "ROLE_DIALOG", "ROLE_ALERT", "ROLE_WINDOW", "ROLE_FILE_CHOOSER"))

    pyatspi.setTimeout(STALL_LIMIT_MS, STALL_LIMIT_MS)
    out = open(output, "a", encoding="utf-8")

    def write(record):
        out.write(json.dumps(record, ensure_ascii=False) + "\n")
        out.flush()

    def timed(what, call):
        """Runs a bus call; a slow one is written down as a stall; a failed one gives None."""
        began = time.monotonic()
        try:
            return call()
        except Exception:
            return None
        finally:
            spent = time.monotonic() - began
            if spent > STALL_SECONDS:
                write({"stall": round(spent, 1), "what": what, "at": time.time()})

    events = collections.deque(maxlen=400)

    def heard(event):
        events.append(event.source)

    for kind in ("object:state-changed:focused", "object:state-changed:showing", "object:children-changed",
                 "object:property-change:accessible-name", "object:property-change:accessible-description",
                 "object:text-changed", "object:value-changed", "object:selection-changed",
                 "window:activate", "window:create"):
        pyatspi.Registry.registerEventListener(heard, kind)

    def find_app():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name and application_name.lower() in app.name.lower():
                return app
        return None

    def inspect(node):
        """Everything a reader asks of a node; a dict of it, or None when the node is gone."""
        info = {}
        info["name"] = timed("name", lambda: node.name) or ""
        info["role"] = timed("role", node.getRole)
        state = timed("state", node.getState)
        info["states"] = set(state.getStates()) if state is not None else set()
        info["description"] = timed("description", lambda: node.description) or ""
        timed("attributes", node.getAttributes)
        action = timed("action", node.queryAction)
        if action is not None:
            for i in range(timed("actions", lambda: action.nActions) or 0):
                timed("action name", lambda: action.getName(i))
        text = timed("text", node.queryText)
        info["text"] = ""
        if text is not None:
            count = timed("characters", lambda: text.characterCount) or 0
            info["text"] = timed("text contents", lambda: text.getText(0, min(count, 2000))) or ""
        value = timed("value", node.queryValue)
        info["value"] = None
        if value is not None:
            info["value"] = timed("current value", lambda: value.currentValue)
        return info

    def pump(limit=10):
        """What a reader does on the events heard meanwhile: reads their sources, and the parent."""
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        for _ in range(min(limit, len(events))):
            source = events.popleft()
            if source is None:
                continue
            inspect(source)
            parent = timed("parent", lambda: source.parent)
            if parent is not None:
                timed("parent name", lambda: parent.name)
                timed("parent children", lambda: parent.childCount)

    def check_node(info, page, window, path, named_below):
        role = info["role"]
        states = info["states"]
        if pyatspi.STATE_SHOWING not in states or pyatspi.STATE_VISIBLE not in states:
            return
        role_name = role_label(role)

        def finding(kind, detail=""):
            write({"finding": kind, "page": page, "window": window, "role": role_name, "path": path,
                   "detail": detail, "during": state["walk"]})

        name = info["name"].strip()
        is_control = role in controls or pyatspi.STATE_FOCUSABLE in states
        if is_control and not name and role not in textual:
            finding("no accessible name", info["text"][:60])
        for field in ("name", "description"):
            marked = MARKUP.search(info[field])
            if marked:
                finding("markup in the %s" % field, info[field][:120])
        # A control that shows a figure (in its own text, or in what it groups when it takes the focus)
        # whose name reads without it.
        if is_control and name and role not in editable and role not in textual and info["value"] is None \
                and not FIGURE.search(name) and not FIGURE.search(info["description"]):
            shown = info["text"] if FIGURE.search(info["text"]) else ""
            if not shown and pyatspi.STATE_FOCUSABLE in states and role not in (
                    pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE):
                shown = next((t for t in named_below if FIGURE.search(t)), "")
            if shown:
                finding("name without the figure shown", "%r shows %r" % (name, shown[:60]))
        # The same name on several controls of a window (a "Modifica" on every row): the reader cannot
        # tell which row each one acts on.
        if is_control and name and role not in textual and role not in (pyatspi.ROLE_LIST_ITEM,
                                                                         pyatspi.ROLE_TABLE_CELL):
            key = (window, role_name, name, info["description"].strip())
            state["same"].setdefault(key, []).append((page, path))

    def role_label(role):
        nick = getattr(role, "value_nick", None)
        return nick.replace("-", " ") if nick else str(role)

    class Restart(Exception):
        pass

    restart_file = output + ".restart"

    def asked_to_restart(since):
        try:
            return os.stat(restart_file).st_mtime >= since
        except FileNotFoundError:
            return False

    walks = 0
    while True:
        app = timed("application", find_app)
        if app is None:
            time.sleep(0.2)
            continue
        started = time.time()
        # Every walk has a number of its own, a restarted one too: what a walk left half-way met is
        # never taken for what the walk after it read.
        walks += 1
        state = {"page": "", "nodes": 0, "same": {}, "walk": walks}

        def visit(node, window, path, depth):
            """Walks the node's subtree; answers the texts of the labels in it (for the figure check)."""
            if node is None or depth > 50:
                return []
            info = inspect(node)
            state["nodes"] += 1
            if state["nodes"] % 25 == 0:
                pump()
                if asked_to_restart(started):
                    raise Restart()
            role = info["role"]
            if role is None:
                return []
            if role in windows:
                window = info["name"]
                if role == pyatspi.ROLE_FRAME and not state["page"]:
                    state["page"] = info["name"]
            here = path + ["%s %r" % (role_label(role), info["name"][:40])]
            count = timed("children", lambda: node.childCount) or 0
            below = []
            for i in range(min(count, 400)):
                child = timed("child", lambda: node.getChildAtIndex(i))
                below += visit(child, window, here, depth + 1)
            if info["role"] is not None:
                check_node(info, state["page"], window, here[1:], below)
            own = info["text"] or (info["name"] if role in textual else "")
            return below + ([own] if own else [])

        try:
            visit(app, "", [], 0)
            pump(400)
        except Restart:
            continue
        for (window, role_name, name, _), places in state["same"].items():
            if len(places) > 1:
                page, path = places[0]
                write({"finding": "the same name on %d controls" % len(places), "page": page, "window": window,
                       "role": role_name, "path": path, "detail": "%r, told apart by nothing" % name,
                       "during": state["walk"]})
        write({"walk": state["walk"], "page": state["page"], "started": started, "ended": time.time(),
               "nodes": state["nodes"]})


if __name__ == "__main__":
    walk_forever(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "Orvanta")
