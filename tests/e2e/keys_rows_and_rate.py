"""One rule for a row deleted from the keyboard, and a button that comes back, with real keys (XTest) and the
focus as the accessibility bus reports it. On "Patrimonio", with three loans and three assets, Space on a
row's "Elimina" hands the keyboard to the same button of the row now in its place, else of the row now
last, else to the card's "Nuovo …" button. In a person's "Storia" on "Condivise", Delete on the last entry
leaves the keyboard on the entry now last, on the first on the entry now first, and the only one gone, on
"Cosa". Every deletion is checked in the book on disk. In the movement editor, "Cambio BCE" pressed with
Space is disabled until the rate's answer comes, the keyboard waiting on the rate meanwhile, then has it
back, never leaving it on "Data"; the movement saved carries the currency and the amount typed."""

import datetime
import uuid

import pyatspi

from e2e_support import check, descendants, describe, find, main, open_in_front, shown, wait_for
from wealth_support import SETTLE_TIMEOUT, Keys, named

LOANS = ("Auto", "Barca", "Casa")
ASSETS = ("Moto", "Nave", "Orto")
# Newest first, as the history lists them.
ENTRIES = ("Primo", "Secondo", "Terzo")
HISTORY = "Storia"
KINDS = ("Cosa", "Mi ha restituito", "Gli ho restituito", "Ha pagato per me")


def book(now):
    first = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)

    def iso(day):
        return day.strftime("%Y-%m-%dT%H:%M:%SZ")

    def new_id():
        return str(uuid.uuid4()).upper()

    bruno = new_id()
    loans = [{"id": new_id(), "name": name, "principal": "4800", "annualRate": "5", "months": 12,
              "firstPayment": iso(first), "accountID": "principale", "categoryID": "casa"} for name in LOANS]
    assets = [{"id": new_id(), "name": name, "symbol": "car", "valuations": [{"date": iso(first), "value": "900"}]}
              for name in ASSETS]
    entries = [{"id": new_id(), "personID": bruno, "kind": "theyPaidForMe", "amount": "10",
                "date": iso(first - datetime.timedelta(days=days)), "note": note}
               for days, note in enumerate(ENTRIES, start=1)]
    return {"version": 7, "transactions": [], "loans": loans, "assets": assets,
            "people": [{"id": bruno, "name": "Bruno"}], "sharedEntries": entries}


def count(keys, kind):
    return len(keys.session.read_book().get(kind, []))


def wealth(keys):
    def delete(name, left, kind, lands_on, what):
        keys.tab_to(named("Elimina «%s»" % name), "the delete button of %r" % name)
        keys.space_then(lands_on, what, lambda: count(keys, kind) == left)

    auto, barca, casa = LOANS
    # The last of three: the same button of the loan now last.
    delete(casa, 2, "loans", named("Elimina «%s»" % barca), "deleting the last loan %r" % casa)
    # The first of two: the same button of the loan now in its place.
    keys.tab_to(named("Elimina «%s»" % auto), "the delete button of %r" % auto, shift=True)
    keys.space_then(named("Elimina «%s»" % barca), "deleting the first loan %r" % auto,
                    lambda: count(keys, "loans") == 1)
    # The only one: the button that adds a loan.
    keys.space_then(named("Nuovo prestito…"), "deleting the only loan %r" % barca, lambda: count(keys, "loans") == 0)

    moto, nave, orto = ASSETS
    # The middle of three, then the last of two, then the only one.
    delete(nave, 2, "assets", named("Elimina «%s»" % orto), "deleting the middle asset %r" % nave)
    keys.space_then(named("Elimina «%s»" % moto), "deleting the last asset %r" % orto,
                    lambda: count(keys, "assets") == 1)
    keys.space_then(named("Nuovo bene…"), "deleting the only asset %r" % moto, lambda: count(keys, "assets") == 0)


def in_list(name):
    """Whether a node is the list of that name, or one of its rows."""
    def accepts(node):
        try:
            for _ in range(2):
                if node is None:
                    return False
                if node.getRole() == pyatspi.ROLE_LIST and node.name == name:
                    return True
                node = node.parent
        except Exception:
            return False
        return False
    return accepts


in_history = in_list(HISTORY)


def history_rows(keys):
    lists = shown(descendants(keys.app, pyatspi.ROLE_LIST, HISTORY))
    check(lists, "the history on screen")
    return [row.name for row in lists[0] if row.getRole() == pyatspi.ROLE_LIST_ITEM]


def row_named(name):
    return lambda node: in_history(node) and node.getRole() == pyatspi.ROLE_LIST_ITEM and node.name == name


def shared(keys):
    # Into the people list, on Bruno's row; Space chooses him, and his detail opens.
    keys.tab_to(in_list("Persone"), "the people list")
    keys.keyboard.tap("space")
    wait_for(lambda: shown(descendants(keys.app, pyatspi.ROLE_LIST, HISTORY)), SETTLE_TIMEOUT, "Bruno's history")
    keys.tab_to(in_history, "Bruno's history")
    rows = history_rows(keys)
    check(len(rows) == 3 and all(entry in row for entry, row in zip(ENTRIES, rows)), "the history: %r" % rows)

    # The last entry: the entry now last.
    keys.press("End", "End to the last entry")
    check(keys.focus.current.name == rows[2], "End on the last entry: %s" % describe(keys.focus.current))
    keys.key_then("Delete", row_named(rows[1]), "deleting the last entry",
                  lambda: count(keys, "sharedEntries") == 2)
    # The first of two: the entry now in its place.
    keys.press("Home", "Home to the first entry")
    check(keys.focus.current.name == rows[0], "Home on the first entry: %s" % describe(keys.focus.current))
    keys.key_then("Delete", row_named(rows[1]), "deleting the first entry",
                  lambda: count(keys, "sharedEntries") == 1)
    # The only one: the form that records one, at its picker "Cosa" (the bus names it by the kind shown).
    keys.key_then("Delete", lambda n: n.getRole() == pyatspi.ROLE_COMBO_BOX and n.name in KINDS,
                  "deleting the only entry", lambda: count(keys, "sharedEntries") == 0)


def enabled(node):
    state = node.getState()
    return state.contains(pyatspi.STATE_ENABLED) and state.contains(pyatspi.STATE_SENSITIVE)


def editor(keys):
    keys.keyboard.tap("n", "Control_L")
    sheet = wait_for(lambda: (shown(descendants(keys.app, pyatspi.ROLE_DIALOG, "Nuovo movimento")) or [None])[0],
                     SETTLE_TIMEOUT, "the editor opened by Ctrl+N")
    keys.focus.settles(0, named("Importo (€)", (pyatspi.ROLE_TEXT,)), "the editor's amount field", SETTLE_TIMEOUT)
    # The bus names the picker by the currency it shows.
    keys.tab(named("EUR – euro", (pyatspi.ROLE_COMBO_BOX,)), "Shift+Tab to the currency", shift=True)
    # Down chooses the next entry in place: the keyboard stays on the picker.
    keys.keyboard.tap("Down")
    fetch = find(sheet, pyatspi.ROLE_PUSH_BUTTON, "Cambio BCE")
    # The rate asked for on choosing the currency has come (or come to nothing, offline).
    wait_for(lambda: shown([fetch]) and enabled(fetch), SETTLE_TIMEOUT, "the first rate's answer")
    keys.tab(named("Importo in USD", (pyatspi.ROLE_TEXT,)), "Tab to the amount in USD")
    keys.keyboard.type("100")
    keys.tab(named("Cambio in USD per 1 €", (pyatspi.ROLE_TEXT,)), "Tab to the rate")
    keys.keyboard.type("1,2")
    keys.tab(named("Cambio BCE"), "Tab to «Cambio BCE»")
    # Space asks again: disabled meanwhile, the keyboard waits on the rate; the button has it back with the
    # answer.
    seen = keys.focus.count()
    keys.space_then(named("Cambio BCE"), "«Cambio BCE» pressed", lambda: enabled(fetch))
    waited = [describe(node) for node in keys.focus.events[seen:]]
    check(any("Cambio in USD per 1 €" in node for node in waited), "the keyboard waited on the rate: %r" % waited)
    check(not any(n.getState().contains(pyatspi.STATE_FOCUSED) for n in descendants(sheet, None, "Data")),
          "the keyboard left on «Data»")

    keys.tab_to(named("Aggiungi"), "«Aggiungi»")
    keys.keyboard.tap("space")
    wait_for(lambda: not shown(descendants(keys.app, pyatspi.ROLE_DIALOG, "Nuovo movimento")), SETTLE_TIMEOUT,
             "the editor to close")
    movements = wait_for(lambda: keys.session.read_book().get("transactions"), SETTLE_TIMEOUT, "the movement on disk")
    check(len(movements) == 1 and movements[0].get("currency") == "USD"
          and float(movements[0].get("originalAmount", 0)) == 100, "the movement in USD: %r" % movements)


def scenario(session):
    app, frame = open_in_front(session, book(datetime.datetime.now(datetime.timezone.utc)))
    keys = Keys(session, app, frame)
    keys.to_page("Patrimonio")
    wealth(keys)
    keys.to_page("Condivise")
    shared(keys)
    editor(keys)
    code = session.terminate()
    check(code == 0, "SIGTERM ends the program with 0, not %r" % code)


if __name__ == "__main__":
    main(scenario)
