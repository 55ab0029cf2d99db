"""A keyboard-only user's roads through the window, from a fresh start with a small book: the sidebar
arrowed through from its first page to its last and back (no page may take the focus away from it as it
is passed over), every page's Tab cycle followed until it comes back to the sidebar, and the same cycle
backwards with Shift+Tab; on a few pages a sheet opened with Return and closed with Escape. Every key is
sent as a keyboard sends it; every stop must be an object that the accessibility bus reports focused
and that has a name."""

import datetime
import time
import uuid

import pyatspi
from e2e_support import (
    Failure, FocusEvents, Keyboard, application, check, descendants, dialog_gone, find, main, main_window, shown_dialog,
    wait_for)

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
CELLS = (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE_ITEM)


def book(now):
    day = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)

    def movement(kind, amount, category, note):
        return {"id": str(uuid.uuid4()).upper(), "kind": kind, "amount": amount, "category": category,
                "account": "principale", "note": note, "attachments": [],
                "date": day.strftime("%Y-%m-%dT%H:%M:%SZ")}
    return {"version": 7,
            "transactions": [movement("expense", "18", "svago", "Cinema"),
                             movement("expense", "42.5", "spesa", "Supermercato"),
                             movement("income", "1500", "stipendio", "Stipendio")],
            "budgets": {"spesa": "300"},
            "savedSearches": [{"id": str(uuid.uuid4()).upper(), "name": SAVED_SEARCH, "filter": {"text": "cinema"}}]}


def describe(node):
    try:
        return "%s %r" % (node.getRoleName(), node.name)
    except Exception:
        return "(gone)"


def in_sidebar(node):
    try:
        if node.getRole() == pyatspi.ROLE_LIST and node.name == "Pagine":
            return True
        parent = node.parent
        return parent is not None and parent.getRole() == pyatspi.ROLE_LIST and parent.name == "Pagine"
    except Exception:
        return False


def row_of(node, title):
    """Whether the node is the sidebar's row of the page (the alerts' row says its count after the title)."""
    try:
        if node.getRole() == pyatspi.ROLE_LIST:
            rows = [r for r in node if r is not None and r.getState().contains(pyatspi.STATE_FOCUSED)]
            node = rows[0] if rows else node
        return node.name == title or node.name.startswith(title + " ")
    except Exception:
        return False


class Roads:
    def __init__(self, session, app, frame):
        self.session = session
        self.app = app
        self.frame = frame
        self.focus = FocusEvents()
        self.keys = Keyboard()
        self.stops = {}
        # What a user meets that does not stop the road: listed together at the end.
        self.problems = []

    def press(self, key, what, shift=False):
        """One key; the object it leaves focused."""
        current = self.focus.key(self.keys, key, what, shift)
        check(self.session.process.poll() is None, "the program ended after %s" % what)
        return current

    def sidebar_row(self, current, title, what):
        check(in_sidebar(current), "%s: the focus is on %s, not in the sidebar" % (what, describe(current)))
        wait_for(lambda: title in self.frame.name, STOP_TIMEOUT, "the page %r after %s" % (title, what))

    def cycle(self, title, shift, record=True):
        """Tab (or Shift+Tab) from where the focus is on the page until the sidebar has it again."""
        key = "Shift+Tab" if shift else "Tab"
        stops = []
        began = time.monotonic()
        previous = None
        for stop in range(MOST_STOPS):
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
            if record and not (current.name or "").strip():
                self.problems.append("%s on %r stops on %s, which has no name" % (key, title, describe(current)))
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
        self.keys.tap("Return")
        try:
            sheet = shown_dialog(self.app, sheet_title, timeout=STOP_TIMEOUT)
        except Failure:
            raise Failure("Return on the focused button %r on %r opens no sheet" % (button, title))
        inside = self.focus.after(seen, "the sheet %r opening" % sheet_title)
        check(self.within(inside, sheet), "the sheet %r has the focus, not %s" % (sheet_title, describe(inside)))
        seen = self.focus.count()
        self.keys.tap("Escape")
        dialog_gone(self.app, sheet_title)
        # The virtual display has no window manager to hand the keyboard back to the window when the sheet
        # closes; a second launch does, as the manager would, and the window's focus must be where it was.
        check(self.session.run_again() == 0, "a second launch brings the window forward")
        back = self.focus.after(seen, "Escape in %r" % sheet_title, unlike=inside)
        wait_for(lambda: back.getState().contains(pyatspi.STATE_FOCUSED) and back.name == button, STOP_TIMEOUT,
                 "the focus back on %r after the sheet, not on %s" % (button, describe(back)))
        book = self.session.read_book()
        check(not book.get("accounts") and not book.get("savingsGoals") and not book.get("customCategories")
              and not book.get("categoryRules"), "Escape leaves the book as it was")
        self.cycle(title, shift=False, record=False)


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    session.write_book(book(now))
    session.launch()
    app = application()
    frame = main_window(app)
    roads = Roads(session, app, frame)
    # The virtual display has no window manager: a second launch brings the window forward and gives it
    # the keyboard, as a user's click on it would.
    check(session.run_again() == 0, "a second launch brings the window forward")
    find(app, pyatspi.ROLE_LIST, "Pagine")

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

    for (title, key), stops in roads.stops.items():
        print("%-14s %-9s %2d stops: %s" % (title, key, len(stops), "; ".join(stops)))
    check(not roads.problems, "the keyboard's roads:\n  " + "\n  ".join(roads.problems))
    code = session.terminate()
    check(code == 0, "SIGTERM ends the program with 0, not %r" % code)


if __name__ == "__main__":
    main(scenario)
