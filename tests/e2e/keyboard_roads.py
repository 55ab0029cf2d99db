"""A keyboard-only user's roads through the window, from a fresh start with a small book: the sidebar
arrowed through from its first page to its last and back (no page may take the focus away from it as it
is passed over), every page's Tab cycle followed until it comes back to the sidebar, and the same cycle
backwards with Shift+Tab; on a few pages a sheet opened with Return and closed with Escape; on the
subscriptions page rows hidden with "Altro → Non è un abbonamento" and brought back with the link, the
focus staying on the page each time. Every key is sent as a keyboard sends it; every stop must be an
object that the accessibility bus reports focused (a cell only while its view has the focus: Qt says a
view's current cell is focused whether the view has the focus or not), that has a name, and that looks
otherwise on the screen once it has the focus: a stop that draws nothing tells the eye nothing. On each
page Tab meets the controls in reading order (no stop stands above the one before it, unless to its
right in the same row) and no two stops of a page share a name."""

import ctypes
import datetime
import time
import uuid

import pyatspi
from e2e_support import (
    Failure, KeyboardUser, check, describe, dialog_gone, find, in_sidebar, main, open_in_front, same_node,
    shown_dialog, wait_for)

# The sidebar's pages, top to bottom, with the book's saved search under "Cerca".
SAVED_SEARCH = "Spese di svago"
PAGES = ("Movimenti", "Grafici", "Avvisi", "Cerca", SAVED_SEARCH, "Budget", "Obiettivi", "Ricorrenti", "Simulazioni", "Conti",
         "Patrimonio", "Abbonamenti", "Condivise", "Categorie", "Regole", "Lavoro")
# The button that opens each page's sheet, and the sheet's title.
SHEETS = {"Conti": ("Nuovo conto", "Nuovo conto"), "Categorie": ("Nuova categoria", "Nuova categoria"),
          "Obiettivi": ("Nuovo obiettivo", "Nuovo obiettivo"), "Regole": ("Nuova regola", "Nuova regola")}
# More stops than any page has: a cycle longer than this never comes back.
MOST_STOPS = 120
STOP_TIMEOUT = 20.0
# A stop's focus is drawn on the next turns of the program's loop: well inside this under the sanitizers.
SHOWN_TIMEOUT = 8.0
CELLS = (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE_ITEM)
VIEWS = (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE)
# Charged every month, most expensive first as the page lists them; one more key hidden already, so the
# page shows the link that brings the hidden ones back.
SUBSCRIPTIONS = (("Palestra", "30"), ("Streaming", "12.99"), ("Giornale", "9"))
# An expense and an income category of the user's own, and two charges each entered twice (two alerts
# of a possible double charge, on "Avvisi" and on "Movimenti").
CATEGORIES = [{"id": "custom-palestra", "name": "Palestra", "symbol": "tag", "kind": "expense"},
              {"id": "custom-regali", "name": "Regali", "symbol": "gift", "kind": "income"}]
TWICE = (("Pizzeria", "31"), ("Farmacia", "12.40"))


def book(now):
    day = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)

    def movement(kind, amount, category, note, date=day):
        return {"id": str(uuid.uuid4()).upper(), "kind": kind, "amount": amount, "category": category,
                "account": "principale", "note": note, "attachments": [],
                "date": date.strftime("%Y-%m-%dT%H:%M:%SZ")}
    charges = [movement("expense", amount, "svago", name, now - datetime.timedelta(days=2 + 30 * month))
               for name, amount in SUBSCRIPTIONS for month in range(3)]
    twice = [movement("expense", amount, "ristoranti", name, now - datetime.timedelta(days=1))
             for name, amount in TWICE for _ in range(2)]
    return {"version": 7,
            "transactions": [movement("expense", "18", "svago", "Cinema"),
                             movement("expense", "42.5", "spesa", "Supermercato"),
                             movement("income", "1500", "stipendio", "Stipendio")] + charges + twice,
            "customCategories": CATEGORIES,
            "budgets": {"spesa": "300"},
            "ignoredSubscriptions": ["vecchio abbonamento"],
            "savedSearches": [{"id": str(uuid.uuid4()).upper(), "name": SAVED_SEARCH, "filter": {"text": "cinema"}}]}


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """What the virtual display shows, read back through Xlib: the pixels a user would see."""

    def __init__(self, keys):
        self.x11 = keys.x11
        self.display = keys.display
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.root = self.x11.XDefaultRootWindow(self.display)
        self.width = self.x11.XDisplayWidth(self.display, 0)
        self.height = self.x11.XDisplayHeight(self.display, 0)

    def shot(self):
        """The whole screen: (bytes per line, bytes per pixel, pixels)."""
        self.x11.XSync(self.display, 0)
        image = self.x11.XGetImage(self.display, self.root, 0, 0, self.width, self.height, 0xFFFFFFFF, 2)
        check(image, "the screen can be read")
        contents = image.contents
        pixels = ctypes.string_at(contents.data, contents.bytes_per_line * contents.height)
        stride, depth = contents.bytes_per_line, contents.bits_per_pixel // 8
        self.x11.XFree(contents.data)
        self.x11.XFree(image)
        return stride, depth, pixels

    def differs(self, before, after, area, leave_out=None):
        """Whether any pixel of the area (x, y, width, height) differs between two shots, outside the
        rectangle left out."""
        stride, depth, old = before
        _, _, new = after
        x, y, width, height = self.clip(area)
        if leave_out and leave_out[0] <= x and leave_out[1] <= y and x + width <= leave_out[0] + leave_out[2] \
                and y + height <= leave_out[1] + leave_out[3]:
            leave_out = None  # a stop inside the one before it: all of it counts
        for row in range(y, y + height):
            spans = [(x, x + width)]
            if leave_out:
                lx, ly, lw, lh = leave_out
                if ly <= row < ly + lh:
                    spans = [(x, max(x, min(x + width, lx))), (max(x, min(x + width, lx + lw)), x + width)]
            for start, end in spans:
                if end > start and old[row * stride + start * depth:row * stride + end * depth] \
                        != new[row * stride + start * depth:row * stride + end * depth]:
                    return True
        return False

    def clip(self, area):
        x, y, width, height = area
        left, top = max(0, x), max(0, y)
        right, bottom = min(self.width, x + width), min(self.height, y + height)
        return left, top, max(0, right - left), max(0, bottom - top)


def extents(node):
    try:
        return tuple(node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
    except Exception:
        return None


def grown(area, by):
    return (area[0] - by, area[1] - by, area[2] + 2 * by, area[3] + 2 * by) if area else None


def stale_cell(node):
    """A cell the bus calls focused while its view does not have the focus: the view's current cell,
    not where the keyboard is."""
    try:
        if node.getRole() not in CELLS:
            return False
        view = node.parent
        while view is not None and view.getRole() not in VIEWS:
            view = view.parent
        if view is None:
            return False
        states = view.getState()
        return states.contains(pyatspi.STATE_FOCUSABLE) and not states.contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False






def in_toolbar(node):
    """Whether the node lies in the window's toolbar."""
    try:
        for _ in range(40):
            if node is None:
                return False
            if node.name == "Barra degli strumenti":
                return True
            node = node.parent
    except Exception:
        return False
    return False


def out_of_reading_order(a, b):
    """Whether the stop at b (x, y, width, height) stands above the one at a, not to its right in the same
    row (the two sharing part of their heights)."""
    if b[1] >= a[1]:
        return False
    same_row = b[1] < a[1] + a[3] and a[1] < b[1] + b[3]
    return not (same_row and b[0] >= a[0] + a[2] // 2)


# What the walk finds and lets pass, each with why; each must still be found: (page, what, first stop,
# second stop). None now: the pages' repeated names and the categories' order are mended.
KNOWN = set()


def row_of(node, title):
    """Whether the node is the sidebar's row of the page (the alerts' row says its count after the title)."""
    try:
        if node.getRole() == pyatspi.ROLE_LIST:
            rows = [r for r in node if r is not None and r.getState().contains(pyatspi.STATE_FOCUSED)]
            node = rows[0] if rows else node
        return node.name == title or node.name.startswith(title + " ")
    except Exception:
        return False


class Roads(KeyboardUser):
    def __init__(self, session, app, frame):
        super().__init__(session, app, frame)
        self.screen = Screen(self.keyboard)
        self.stops = {}
        # What a user meets that does not stop the road: listed together at the end.
        self.problems = []
        self.known_seen = set()

    def finding(self, key, text):
        """A fault of a page's stops: a problem, unless it is a known one."""
        if key in KNOWN:
            self.known_seen.add(key)
        else:
            self.problems.append(text)

    def press(self, key, what, shift=False):
        """One key; the object it leaves focused."""
        current = self.focus.key(self.keyboard, key, what, shift)
        check(self.session.process.poll() is None, "the program ended after %s" % what)
        if stale_cell(current):
            self.problems.append("%s: the bus calls %s focused, but its view does not have the focus"
                                 % (what, describe(current)))
        return current

    def shows_focus(self, before, current, previous_area):
        """Whether the stop that just took the focus looks otherwise than before the key (what the stop
        before it drew of its own focus left out)."""
        area = grown(extents(current), 2)
        if not area or area[2] <= 0 or area[3] <= 0:
            return False
        deadline = time.monotonic() + SHOWN_TIMEOUT
        while True:
            if self.screen.differs(before, self.screen.shot(), area, grown(previous_area, 4)):
                return True
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)

    def settled_focus(self, seen, want, what):
        """The object with the focus once it is the one wanted (the newest focused after `seen` events);
        when it does not come, what has the focus then is noted as a problem and answered."""
        try:
            return self.focus.settles(seen, want, what, STOP_TIMEOUT, passing=stale_cell)
        except Failure as failure:
            self.problems.append(str(failure))
            return self.focus.current

    def sidebar_row(self, current, title, what):
        check(in_sidebar(current), "%s: the focus is on %s, not in the sidebar" % (what, describe(current)))
        wait_for(lambda: title in self.frame.name, STOP_TIMEOUT, "the page %r after %s" % (title, what))

    def cycle(self, title, shift, record=True):
        """Tab (or Shift+Tab) from where the focus is on the page until the sidebar has it again."""
        key = "Shift+Tab" if shift else "Tab"
        stops = []
        began = time.monotonic()
        previous = None
        previous_area = extents(self.focus.current) if self.focus.current is not None else None
        page_before = None
        names = {}
        for stop in range(MOST_STOPS):
            before = self.screen.shot() if record else None
            current = self.press("Tab", "%s number %d on %r" % (key, stop + 1, title), shift=shift)
            # Tab that goes from cell to cell of one list holds the user in it for as many stops as it
            # has cells: a trap however small the book.
            if previous is not None and current.getRole() in CELLS and previous.getRole() in CELLS \
                    and current.parent == previous.parent:
                raise Failure("%s on %r walks the cells of %s one by one instead of leaving it"
                              % (key, title, describe(current.parent)))
            previous = current
            if in_sidebar(current):
                check(row_of(current, title),
                      "%s on %r came back to another page's row: %s" % (key, title, describe(current)))
                if record:
                    self.stops[(title, key)] = stops
                    print("%-14s %-9s %5.1f s" % (title, key, time.monotonic() - began), flush=True)
                return
            stops.append(describe(current))
            if record and not in_toolbar(current):
                # Both places read now: a scroll that brought this stop into view moved the one before too.
                if page_before is not None:
                    here, there = extents(page_before), extents(current)
                    first, second = (there, here) if shift else (here, there)
                    if here and there and out_of_reading_order(first, second):
                        self.finding((title, "reading order", page_before.name, current.name),
                                     "%s on %r goes from %s at %r to %s at %r, out of reading order"
                                     % (key, title, describe(page_before), here, describe(current), there))
                page_before = current
                name = (current.name or "").strip()
                if name and not shift:
                    if name in names and not same_node(names[name], current):
                        self.finding((title, "same name", name, name), "%s on %r meets two stops named %r: %s and %s"
                                     % (key, title, name, describe(names[name]), describe(current)))
                    names.setdefault(name, current)
            if record and not (current.name or "").strip():
                self.problems.append("%s on %r stops on %s, which has no name" % (key, title, describe(current)))
            if record and not self.shows_focus(before, current, previous_area):
                self.problems.append("%s on %r stops on %s, which looks the same with the focus as without"
                                     % (key, title, describe(current)))
            previous_area = extents(current)
        raise Failure("%s on %r never comes back to the sidebar: %d stops, the last %r"
                      % (key, title, MOST_STOPS, stops[-8:]))

    @staticmethod
    def within(node, ancestor):
        for _ in range(40):
            if node is None:
                return False
            if node == ancestor:
                return True
            node = node.parent
        return False

    def sheet(self, title, button, sheet_title):
        """From the sidebar row of the page, Tab to the button, Return opens its sheet, Escape closes it."""
        for stop in range(MOST_STOPS):
            current = self.press("Tab", "Tab towards %r on %r" % (button, title))
            if current.name == button and current.getRole() != pyatspi.ROLE_LABEL:
                break
            check(not in_sidebar(current), "Tab on %r passes no button %r" % (title, button))
        else:
            raise Failure("Tab on %r never reaches %r" % (title, button))
        seen = self.focus.count()
        self.keyboard.tap("Return")
        try:
            sheet = shown_dialog(self.app, sheet_title, timeout=STOP_TIMEOUT)
        except Failure:
            raise Failure("Return on the focused button %r on %r opens no sheet" % (button, title))
        inside = self.focus.after(seen, "the sheet %r opening" % sheet_title)
        check(self.within(inside, sheet), "the sheet %r has the focus, not %s" % (sheet_title, describe(inside)))
        seen = self.focus.count()
        self.keyboard.tap("Escape")
        dialog_gone(self.app, sheet_title)
        # The virtual display has no window manager to hand the keyboard back to the window when the sheet
        # closes; a second launch does, as the manager would, and the window's focus must be where it was.
        check(self.session.run_again() == 0, "a second launch brings the window forward")
        back = self.focus.after(seen, "Escape in %r" % sheet_title, unlike=inside)
        wait_for(lambda: back.getState().contains(pyatspi.STATE_FOCUSED) and back.name == button, STOP_TIMEOUT,
                 "the focus back on %r after the sheet, not on %s" % (button, describe(back)))
        book = self.session.read_book()
        check(not book.get("accounts") and not book.get("savingsGoals") and book.get("customCategories") == CATEGORIES
              and not book.get("categoryRules"), "Escape leaves the book as it was")
        self.cycle(title, shift=False, record=False)


def tab_to(roads, name, title):
    """Tab on the page until the control of that name has the focus."""
    for stop in range(MOST_STOPS):
        current = roads.press("Tab", "Tab towards %r on %r" % (name, title))
        if current.name == name:
            return current
        check(not in_sidebar(current), "Tab on %r passes no %r" % (title, name))
    raise Failure("Tab on %r never reaches %r" % (title, name))


def not_a_subscription(roads, name, then):
    """From the row's "Altro" (which has the focus): Return opens its menu on its one entry, Return
    chooses it; the row goes and the focus must be on `then`, on the page."""
    seen = roads.focus.count()
    book_before = len(roads.session.read_book().get("ignoredSubscriptions", []))
    roads.keyboard.tap("Return")
    find(roads.app, pyatspi.ROLE_MENU_ITEM, "Non è un abbonamento", timeout=STOP_TIMEOUT)
    roads.keyboard.tap("Return")
    wait_for(lambda: len(roads.session.read_book().get("ignoredSubscriptions", [])) == book_before + 1,
             STOP_TIMEOUT, "%r hidden in the book" % name)
    roads.settled_focus(seen, lambda node: node.name == then, "hiding %r with the keyboard on the page" % name)


def subscriptions_road(roads, current):
    """On the subscriptions page: the first row hidden (the keys on the same control of the row now in its
    place), then the last (on the same control of the row now last), then all brought back, each time with
    the focus kept on the page."""
    title = "Abbonamenti"
    while not row_of(current, title):
        current = roads.press("Up", "Up towards %r" % title)
        check(in_sidebar(current), "Up towards %r left the sidebar: %s" % (title, describe(current)))
    roads.sidebar_row(current, title, "Up to %r" % title)
    first, second, third = (name for name, _ in SUBSCRIPTIONS)
    tab_to(roads, "Altro per «%s»" % first, title)
    not_a_subscription(roads, first, "Altro per «%s»" % second)
    tab_to(roads, "Altro per «%s»" % third, title)
    link = "Mostra di nuovo quelli ignorati (3)"
    not_a_subscription(roads, third, "Altro per «%s»" % second)
    if roads.focus.current is None or roads.focus.current.name != link:
        tab_to(roads, link, title)
    seen = roads.focus.count()
    roads.keyboard.tap("Return")
    wait_for(lambda: not roads.session.read_book().get("ignoredSubscriptions"), STOP_TIMEOUT,
             "the hidden ones back in the book")
    # The link goes with what it brought back: the keys wait beside it, on the control above it.
    back = "Altro per «%s»" % third
    roads.settled_focus(seen, lambda node: node.name == back, "%r with the keyboard, then %r" % (link, back))
    if not in_sidebar(roads.focus.current):
        roads.cycle(title, shift=False, record=False)


def scenario(session):
    app, frame = open_in_front(session, book(datetime.datetime.now(datetime.timezone.utc)))
    roads = Roads(session, app, frame)

    # From the start, Tab reaches the sidebar.
    for stop in range(MOST_STOPS):
        current = roads.press("Tab", "Tab number %d from the start" % (stop + 1))
        if in_sidebar(current):
            break
    else:
        raise Failure("Tab from the start never reaches the sidebar")
    roads.sidebar_row(current, "Movimenti", "reaching the sidebar")
    check(row_of(current, "Movimenti"), "the sidebar's focus starts on the movements row: %s" % describe(current))

    # Down through the whole sidebar: every page shows and the focus stays on the sidebar; then back up.
    for title in PAGES[1:]:
        current = roads.press("Down", "Down to %r" % title)
        roads.sidebar_row(current, title, "Down to %r" % title)
        check(row_of(current, title), "Down to %r lands on %s" % (title, describe(current)))
    for title in reversed(PAGES[:-1]):
        current = roads.press("Up", "Up to %r" % title)
        roads.sidebar_row(current, title, "Up to %r" % title)
        check(row_of(current, title), "Up to %r lands on %s" % (title, describe(current)))

    # Every page's Tab cycle, forwards and backwards, from its sidebar row.
    for index, title in enumerate(PAGES):
        if index:
            current = roads.press("Down", "Down to %r" % title)
            roads.sidebar_row(current, title, "Down to %r" % title)
        roads.cycle(title, shift=False)
        roads.cycle(title, shift=True)

    # Sheets opened with Return and closed with Escape, in the sidebar's order. A button that Return does
    # not press is noted and the road goes on to the next page.
    current = roads.press("Home", "Home in the sidebar")
    roads.sidebar_row(current, "Movimenti", "Home in the sidebar")
    for title in [t for t in PAGES if t in SHEETS]:
        button, sheet_title = SHEETS[title]
        while not row_of(current, title):
            current = roads.press("Down", "Down towards %r" % title)
            check(in_sidebar(current), "Down towards %r left the sidebar: %s" % (title, describe(current)))
        roads.sidebar_row(current, title, "Down to %r" % title)
        try:
            roads.sheet(title, button, sheet_title)
        except Failure as failure:
            if "opens no sheet" not in str(failure):
                raise
            roads.problems.append(str(failure))
            roads.cycle(title, shift=False, record=False)
        current = roads.focus.current

    subscriptions_road(roads, roads.focus.current)

    for (title, key), stops in roads.stops.items():
        print("%-14s %-9s %2d stops: %s" % (title, key, len(stops), "; ".join(stops)))
    for known in sorted(KNOWN - roads.known_seen):
        roads.problems.append("no longer found, to be taken off the known ones: %r" % (known,))
    check(not roads.problems, "the keyboard's roads:\n  " + "\n  ".join(roads.problems))
    code = session.terminate()
    check(code == 0, "SIGTERM ends the program with 0, not %r" % code)


if __name__ == "__main__":
    main(scenario)
