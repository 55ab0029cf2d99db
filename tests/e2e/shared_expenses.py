"""Shared expenses as a user takes them: a person added (refused once as a duplicate of someone already in
the book), the person who owes a share selected, a settlement refused without an amount, then prepared by
"Saldo tutto" and recorded, all checked in the book on disk."""

import datetime
import time
import uuid

import pyatspi

from e2e_support import (
    application, check, descendants, find, find_button, focus, main, press, showing, shown,
    type_into, wait_for)


def book(now):
    anna = str(uuid.uuid4()).upper()
    day = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)
    dinner = {
        "id": str(uuid.uuid4()).upper(),
        "kind": "expense",
        "amount": "60",
        "category": "ristoranti",
        "account": "principale",
        "note": "Cena",
        "attachments": [],
        "date": day.strftime("%Y-%m-%dT%H:%M:%SZ"),
        "shares": [{"personID": anna, "amount": "30"}],
    }
    return anna, {"version": 7, "transactions": [dinner], "people": [{"id": anna, "name": "Anna"}]}


def saved_when(session, predicate, what):
    """The book on disk once it answers the predicate."""
    def look():
        saved = session.read_book()
        return saved if predicate(saved) else None
    return wait_for(look, what=what)


def person_row(people, name):
    """The row of the list whose accessible text begins with the person's name."""
    def look():
        for item in descendants(people, pyatspi.ROLE_LIST_ITEM):
            if item.name.startswith(name + ","):
                return item
        return None
    return wait_for(look, what="the row of %r" % name)


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    anna, start = book(now)
    session.write_book(start)
    session.launch()
    app = application()
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Condivise"))
    wait_for(lambda: "Condivise" in frame.name, what="the shared-expenses page")
    # The virtual display has no window manager to make the window active; a second launch brings it
    # forward, as a user's click on it would.
    check(session.run_again() == 0, "a second launch brings the window forward")
    find(app, None, "Spese condivise")
    people = find(app, pyatspi.ROLE_LIST, "Persone")
    check(person_row(people, "Anna").name == "Anna, ti deve 30,00\u00a0€", "Anna owes her share of the dinner")

    # A person already in the book is refused, whatever the letter case; the typed name stays.
    name = find(app, pyatspi.ROLE_TEXT, "Nome")
    type_into(name, "ANNA")
    press(find_button(app, "Aggiungi"))
    find(app, None, "C'è già una persona con questo nome.")
    check(name.queryText().getText(0, -1) == "ANNA", "the refused name stays in its field")
    type_into(name, "  Marco ")
    press(find_button(app, "Aggiungi"))
    saved_when(session, lambda b: [p["name"] for p in b.get("people", [])] == ["Anna", "Marco"],
               "Marco after Anna on disk")
    wait_for(lambda: name.queryText().getText(0, -1) == "", what="the name field emptied")
    person_row(people, "Marco")

    # Anna's detail: a settlement without an amount is refused, then "Saldo tutto" prepares it.
    press(person_row(people, "Anna"))
    record = find_button(app, "Registra")
    press(record)
    find(app, None, "Scrivi un importo maggiore di zero, per esempio 12,50.")
    check(not session.read_book().get("sharedEntries"), "nothing recorded without an amount")
    press(find_button(app, "Saldo tutto"))
    amount = find(app, pyatspi.ROLE_TEXT, "Importo (€)")
    wait_for(lambda: amount.queryText().getText(0, -1) == "30,00", what="the balance in the amount field")
    press(record)
    saved = saved_when(session, lambda b: len(b.get("sharedEntries", [])) == 1, "the settlement on disk")
    entry = saved["sharedEntries"][0]
    check(entry["personID"] == anna and entry["kind"] == "paymentReceived" and entry["amount"] == "30",
          "Anna paid back her 30 euro: %r" % entry)
    check(entry["date"] == now.strftime("%Y-%m-%dT12:00:00Z"), "dated today at noon: %r" % entry["date"])
    wait_for(lambda: shown(descendants(app, None, "In pari")), what="the detail's balance even")
    person_row(people, "Anna")
    wait_for(lambda: person_row(people, "Anna").name == "Anna, In pari", what="Anna's row even")

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)
    final = session.read_book()
    check(len(final["sharedEntries"]) == 1, "one entry in the book")
    check(final["transactions"][0]["shares"] == [{"personID": anna, "amount": "30"}], "the share stays")


if __name__ == "__main__":
    main(scenario)
