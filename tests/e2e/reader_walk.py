"""A screen-reader user's session: while a second client reads the whole accessibility tree again and
again (as a reader does on focus and on events), every sidebar page is visited, and a movement, a
category, an account, a rule, a recurring movement, a goal, a person, a loan, an asset and a saved search
are deleted and a budget edited, each through the bus by role and name. After each action the book on
disk must say what it did, and the program must still be running and answering. Ends with the reader's
findings, per page: controls without a name, markup in a name or description, names without the figure
the control shows."""

import datetime
import os
import time

import pyatspi

from e2e_support import (
    Failure, FocusEvents, Keyboard, application, check, descendants, dialog_gone, find, find_button, focus, main,
    main_window, open_page, press, saved_when, showing, shown, shown_dialog, type_into, wait_for)
from walker_support import Walker

PAGES = ("Movimenti", "Grafici", "Avvisi", "Cerca", "Budget", "Obiettivi", "Ricorrenti", "Simulazioni", "Conti",
         "Patrimonio", "Abbonamenti", "Condivise", "Categorie", "Regole", "Lavoro")
# A walk reads every node; the slowest, under the sanitizers on a loaded machine, stays well inside this.
WALK_TIMEOUT = 120.0

ANNA = "3D1F5C2A-7B8E-4F60-9A1B-2C3D4E5F6A70"
IDS = {
    "cinema": "11111111-2222-4333-8444-555555555501",
    "bread": "11111111-2222-4333-8444-555555555502",
    "gym": "11111111-2222-4333-8444-555555555503",
    "salary": "11111111-2222-4333-8444-555555555504",
    "rule": "21111111-2222-4333-8444-555555555501",
    "recurring": "31111111-2222-4333-8444-555555555501",
    "goal": "41111111-2222-4333-8444-555555555501",
    "loan": "51111111-2222-4333-8444-555555555501",
    "asset": "61111111-2222-4333-8444-555555555501",
    "search": "71111111-2222-4333-8444-555555555501",
}


def iso(day):
    return day.strftime("%Y-%m-%dT%H:%M:%SZ")


def book(now):
    first = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)
    next_month = (first + datetime.timedelta(days=32)).replace(day=1)

    def movement(key, kind, amount, category, note, account="principale", **more):
        return dict({"id": IDS[key], "kind": kind, "amount": amount, "category": category, "account": account,
                     "note": note, "attachments": [], "date": iso(first)}, **more)

    return {
        "version": 7,
        "transactions": [
            movement("cinema", "expense", "18", "svago", "Cinema"),
            movement("bread", "expense", "3.2", "spesa", "Pane", shares=[{"personID": ANNA, "amount": "1.6"}]),
            movement("gym", "expense", "40", "custom-palestra", "Abbonamento palestra", account="conto-carta"),
            movement("salary", "income", "1500", "stipendio", "Stipendio"),
        ],
        "customCategories": [{"id": "custom-palestra", "name": "Palestra", "symbol": "tag", "kind": "expense"}],
        "budgets": {"spesa": "300"},
        "accounts": [
            {"id": "principale", "name": "Conto principale", "symbol": "banknote", "openingBalance": "0"},
            {"id": "conto-carta", "name": "Carta prepagata", "symbol": "creditcard", "openingBalance": "100"},
        ],
        "recurringRules": [{"id": IDS["recurring"], "kind": "expense", "amount": "9.99", "category": "svago",
                            "account": "principale", "note": "Streaming", "frequency": "monthly",
                            "startDate": iso(next_month)}],
        "categoryRules": [{"id": IDS["rule"], "pattern": "supermercato", "categoryID": "spesa"}],
        "savingsGoals": [{"id": IDS["goal"], "name": "Vacanza", "symbol": "star", "target": "1000",
                          "createdAt": iso(first), "contributions": []}],
        "loans": [{"id": IDS["loan"], "name": "Mutuo casa", "principal": "100000", "annualRate": "3.5",
                   "months": 240, "firstPayment": iso(next_month), "accountID": "principale",
                   "categoryID": "casa"}],
        "assets": [{"id": IDS["asset"], "name": "Automobile", "symbol": "car",
                    "valuations": [{"date": iso(first), "value": "12000"}]}],
        "people": [{"id": ANNA, "name": "Anna"}],
        "savedSearches": [{"id": IDS["search"], "name": "Spese di svago", "filter": {"text": "cinema"}}],
    }


class Reader:
    """The scenario's view of the program and of the walking reader beside it."""

    def __init__(self, session):
        self.session = session
        self.walker = Walker(os.path.join(session.root, "walker.jsonl"))
        self.app = None
        self.frame = None
        self.keys = None
        self.focus = FocusEvents()

    def alive(self, after):
        """The program runs, and the reader has finished a walk of the tree begun after the moment; a
        walk that never ends is a program that stopped answering."""
        def look():
            code = self.session.process.poll()
            if code is not None:
                raise Failure("the program ended (exit %r) after %s" % (code, after))
            if not self.walker.alive():
                raise Failure("the reading client died after %s:\n%s" % (after, self.walker.last_errors()))
            return self.walker.walked_since(self.moment)
        try:
            wait_for(look, WALK_TIMEOUT, "the reader to walk the tree after %s" % after)
        except Failure as failure:
            if "timed out" in str(failure):
                raise Failure("the program stopped answering the reader after %s" % after)
            raise
        self.walker.read()
        check(not self.walker.stalls, "the program left the reader waiting after %s: %r" % (after, self.walker.stalls))

    def forward(self):
        """The window given the keyboard again: the virtual display has no window manager to give it back
        after a menu or a question closes; a second launch brings it forward, as a user's click would."""
        check(self.session.run_again() == 0, "a second launch brings the window forward")

    def mark(self):
        self.moment = time.time()
        self.walker.restart()

    def page(self, title):
        began = time.monotonic()
        open_page(self.app, self.frame, title)
        self.mark()
        self.alive("opening %r" % title)
        print("%-16s read in %.1f s" % (title, time.monotonic() - began), flush=True)


def row_button(app, item, button):
    """The shown button of that name in the row of the item: the button names the item ("Elimina
    «Vacanza»") or holds it in its description, or its row carries the item's name."""
    def look():
        named = shown(descendants(app, None, "%s «%s»" % (button, item)))
        if named:
            return named[0]
        for candidate in shown(descendants(app, None, button)):
            if candidate.getRole() == pyatspi.ROLE_LABEL:
                continue
            if item in (candidate.description or ""):
                return candidate
            parent = candidate.parent
            for _ in range(3):
                if parent is None:
                    break
                if parent.name == item or descendants(parent, pyatspi.ROLE_LABEL, item):
                    return candidate
                parent = parent.parent
        return None
    return wait_for(look, what="the button %r of %r" % (button, item))


def confirm(app, title, button="Elimina"):
    """The question with that title (the box's name, or its text), answered with the button."""
    def look():
        for role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
            for box in shown(descendants(app, role)):
                if box.name == title or descendants(box, None, title):
                    return box
        return None
    box = wait_for(look, what="the question %r" % title)
    press(find_button(box, button))
    wait_for(lambda: not showing(box), what="the question %r to close" % title)


def list_row(app, list_name, text):
    """The shown list item (or cell) whose name begins with the text, in the list of that name."""
    def look():
        for role in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE):
            for view in shown(descendants(app, role, list_name)):
                for item in shown(descendants(view)):
                    if item.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL) \
                            and item.name.startswith(text):
                        return view, item
        return None
    return wait_for(look, what="the row %r in %r" % (text, list_name))


def row_of(view, item):
    """The row of a list's or table's item."""
    index = item.getIndexInParent()
    try:
        return view.queryTable().getRowAtIndex(index)
    except NotImplementedError:
        return index


def focused_row(view):
    """The row of the item that has the keyboard in the view, or None while the view does not have it."""
    for item in view:
        if item is not None and item.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL) \
                and item.getState().contains(pyatspi.STATE_FOCUSED):
            return row_of(view, item)
    return None


def delete_with_the_key(reader, list_name, text):
    """A reader user's deletion in a list: Tab into the list, the arrows to the row, then Delete."""
    reader.forward()
    view, item = list_row(reader.app, list_name, text)
    target = row_of(view, item)
    for stop in range(60):
        if view.getState().contains(pyatspi.STATE_FOCUSED) or focused_row(view) is not None:
            break
        reader.focus.key(reader.keys, "Tab", "Tab towards %r" % list_name)
    else:
        raise Failure("Tab never reaches the list %r" % list_name)
    current = wait_for(lambda: focused_row(view) is not None and [focused_row(view)],
                       what="a row of %r with the keyboard" % list_name)[0]
    while current != target:
        step = "Down" if current < target else "Up"
        reader.focus.key(reader.keys, step, "%s towards %r" % (step, text))
        current = wait_for(lambda: focused_row(view) is not None and [focused_row(view)],
                           what="a row of %r with the keyboard" % list_name)[0]
    _, item = list_row(reader.app, list_name, text)
    if not item.getState().contains(pyatspi.STATE_SELECTED):
        # Reached by Tab, the row has the keyboard but is not chosen yet: Space chooses it.
        reader.keys.tap("space")
        wait_for(lambda: list_row(reader.app, list_name, text)[1].getState().contains(pyatspi.STATE_SELECTED),
                 what="the row %r chosen" % text)
    reader.keys.tap("Delete")


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    session.write_book(book(now))
    session.launch()
    reader = Reader(session)
    reader.app = app = application()
    reader.frame = main_window(app)
    # The virtual display has no window manager to make the window active; a second launch brings it
    # forward, as a user's click on it would, and gives it the keyboard.
    check(session.run_again() == 0, "a second launch brings the window forward")
    reader.keys = Keyboard()
    # The book as loaded: a damaged fixture would open an empty book and prove nothing.
    find(app, None, "Cinema")

    reader.walker.start()
    try:
        run_with_reader(session, reader)
        print("reader:", reader.walker.summary())
    except Failure as failure:
        findings = [] if "what a screen reader met" in str(failure) else reader.walker.report()
        raise Failure(str(failure) + "\nreader: " + reader.walker.summary()
                      + ("\nthe reader's findings so far:\n" + "\n".join(findings) if findings else ""))
    finally:
        reader.walker.stop()


def run_with_reader(session, reader):
    """Every page in the sidebar's order, read whole; on the way, each page's deletions and edits, each
    followed by the book on disk and by a whole walk of what the window shows after it."""
    app = reader.app
    reader.mark()
    reader.alive("the start")

    def saved_when(predicate, what, leaving=None):
        """The book on disk once it answers the predicate, while the program runs, and the window once
        nothing on it names what went (`leaving`); the walk after that reads the window as the change
        left it."""
        def look():
            code = session.process.poll()
            if code is not None:
                raise Failure("the program ended (exit %r) after %s" % (code, what))
            book_now = session.read_book()
            return book_now if predicate(book_now) else None
        saved = wait_for(look, what="the book on disk after %s" % what)
        if leaving:
            wait_for(lambda: not [n for n in shown(descendants(app)) if leaving in (n.name or "")],
                     what="nothing on the window to name %r after %s" % (leaving, what))
        reader.mark()
        return saved

    def gone(key, what, leaving):
        return saved_when(lambda b: not b.get(key), what, leaving)

    for title in PAGES:
        reader.page(title)
        if title == "Movimenti":
            # The row reached from the keyboard, Delete, the question answered.
            delete_with_the_key(reader, "Movimenti", "Cinema")
            confirm(app, "Eliminare il movimento?")
            what = "deleting a movement"
            saved_when(lambda b: IDS["cinema"] not in {t["id"] for t in b["transactions"]}, what, "Cinema")
        elif title == "Cerca":
            # The saved search, from its own page's actions menu; the search page takes its place.
            reader.page("Spese di svago")
            press(find(find_button(app, "Azioni"), pyatspi.ROLE_MENU_ITEM, "Elimina la ricerca"))
            what = "deleting a saved search"
            wait_for(lambda: "Cerca" in reader.frame.name, what="the search page after the deletion")
            gone("savedSearches", what, "Spese di svago")
        elif title == "Budget":
            # A budget typed and left for the next field.
            reader.forward()
            field = wait_for(lambda: (shown(descendants(app, pyatspi.ROLE_TEXT, "Budget Spesa alimentare"))
                                      or [None])[0], what="the groceries budget, heard with its category")
            type_into(field, "250")
            reader.keys.tap("Tab")
            what = "editing a budget"
            saved_when(lambda b: b.get("budgets", {}).get("spesa") == "250", what)
        elif title == "Obiettivi":
            press(row_button(app, "Vacanza", "Elimina"))
            what = "deleting a goal"
            gone("savingsGoals", what, "Vacanza")
        elif title == "Ricorrenti":
            press(row_button(app, "Streaming", "Elimina"))
            what = "deleting a recurring movement"
            gone("recurringRules", what, "Streaming")
        elif title == "Conti":
            press(row_button(app, "Carta prepagata", "Elimina"))
            confirm(app, "Eliminare «Carta prepagata»?")
            what = "deleting an account"
            saved = saved_when(lambda b: [a["id"] for a in b.get("accounts", [])] == ["principale"], what,
                               "Carta prepagata")
            moved = [t["account"] for t in saved["transactions"] if t["id"] == IDS["gym"]]
            check(moved == ["principale"], "the account's movement moved to the main account: %r" % moved)
        elif title == "Patrimonio":
            press(row_button(app, "Mutuo casa", "Elimina"))
            what = "deleting a loan"
            gone("loans", what, "Mutuo casa")
            reader.alive(what)
            press(row_button(app, "Automobile", "Elimina"))
            what = "deleting an asset"
            gone("assets", what, "Automobile")
        elif title == "Condivise":
            delete_with_the_key(reader, "Persone", "Anna")
            confirm(app, "Eliminare «Anna»?")
            what = "deleting a person"
            saved = gone("people", what, "Anna")
            check(not any(t.get("shares") for t in saved["transactions"]), "her share went with her")
        elif title == "Categorie":
            # A custom category that holds a movement.
            press(row_button(app, "Palestra", "Elimina"))
            confirm(app, "Eliminare «Palestra»?")
            what = "deleting a category"
            saved = gone("customCategories", what, "Palestra")
            moved = [t["category"] for t in saved["transactions"] if t["id"] == IDS["gym"]]
            check(moved == ["altre-uscite"], "its movement moved to «Altre uscite»: %r" % moved)
        elif title == "Regole":
            press(row_button(app, "supermercato", "Elimina"))
            what = "deleting a rule"
            gone("categoryRules", what, "supermercato")
        else:
            continue
        reader.alive(what)

    code = session.terminate()
    check(code == 0, "SIGTERM ends the program with 0, not %r" % code)
    final = session.read_book()
    check(sorted(t["id"] for t in final["transactions"]) == sorted([IDS["bread"], IDS["gym"], IDS["salary"]]),
          "only the deleted movement left the book")
    check(final.get("budgets") == {"spesa": "250"}, "the budget as edited: %r" % final.get("budgets"))

    findings = reader.walker.report()
    check(not findings, "what a screen reader met:\n" + "\n".join(findings))


if __name__ == "__main__":
    main(scenario)
