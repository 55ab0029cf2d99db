"""Accounts, recurring movements and categorisation rules as a user takes them: a card created in the
account editor (refused once for its opening balance) and deleted after the question, a recurring
movement created, and a rule created and applied to a movement left in "Altre uscite", all checked in
the book on disk."""

import datetime
import time
import uuid

import pyatspi

from e2e_support import (
    application, check, descendants, find, find_button, focus, main, press, showing, shown,
    type_into, wait_for)


def book(now):
    day = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)
    movement = {
        "id": str(uuid.uuid4()).upper(),
        "kind": "expense",
        "amount": "42.5",
        "category": "altre-uscite",
        "account": "principale",
        "note": "SUPERMERCATO Centro",
        "attachments": [],
        "date": day.strftime("%Y-%m-%dT%H:%M:%SZ"),
    }
    return {"version": 7, "transactions": [movement]}


def saved_when(session, predicate, what):
    """The book on disk once it answers the predicate."""
    def look():
        saved = session.read_book()
        return saved if predicate(saved) else None
    return wait_for(look, what=what)


def dialog(app, title):
    return wait_for(lambda: shown(descendants(app, pyatspi.ROLE_DIALOG, title)), what="the sheet %r" % title)[0]


def closed(app, title):
    wait_for(lambda: not shown(descendants(app, pyatspi.ROLE_DIALOG, title)), what="the sheet %r to close" % title)


def open_page(sidebar, frame, title):
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, title))
    wait_for(lambda: title in frame.name, what="the page %r" % title)


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    session.write_book(book(now))
    session.launch()
    app = application()
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")

    # A card with a debt, refused once for its opening balance.
    open_page(sidebar, frame, "Conti")
    # The virtual display has no window manager to make the window active; a second launch brings it
    # forward, as a user's click on it would.
    check(session.run_again() == 0, "a second launch brings the window forward")
    find(app, None, "Saldo attuale")
    press(find_button(app, "Nuovo conto"))
    editor = dialog(app, "Nuovo conto")
    type_into(find(editor, pyatspi.ROLE_TEXT, "Nome"), "Carta di credito")
    opening = find(editor, pyatspi.ROLE_TEXT, "Saldo iniziale (€)")
    type_into(opening, "tanti")
    type_into(find(editor, pyatspi.ROLE_TEXT, "Avvisami se il saldo scende sotto (€)"), "0")
    press(find_button(editor, "Crea"))
    find(editor, None, "Scrivi il saldo come importo, per esempio 1.250,00 o -300.")
    check(len(session.read_book().get("accounts", [])) <= 1, "nothing stored after the refusal")
    type_into(opening, "-300")
    press(find_button(editor, "Crea"))
    closed(app, "Nuovo conto")
    saved = saved_when(session, lambda b: len(b.get("accounts", [])) == 2, "the card on disk")
    card = saved["accounts"][1]
    check(card["id"].startswith("conto-"), "a new account's id: %r" % card["id"])
    check(card["name"] == "Carta di credito" and card["openingBalance"] == "-300"
          and card["lowBalanceThreshold"] == "0", "the card as typed: %r" % card)
    find(app, None, "Totale -342,50\u00a0€")

    # A recurring movement of 25 euro a month.
    open_page(sidebar, frame, "Ricorrenti")
    find(app, None, "Nessun movimento ricorrente")
    press(find_button(app, "Nuova ricorrenza"))
    editor = dialog(app, "Nuova ricorrenza")
    type_into(find(editor, pyatspi.ROLE_TEXT, "Importo (€)"), "25")
    type_into(find(editor, pyatspi.ROLE_TEXT, "Nota"), "Palestra")
    press(find_button(editor, "Crea"))
    closed(app, "Nuova ricorrenza")
    saved = saved_when(session, lambda b: len(b.get("recurringRules", [])) == 1, "the recurring movement on disk")
    rule = saved["recurringRules"][0]
    check(rule["amount"] == "25" and rule["note"] == "Palestra" and rule["frequency"] == "monthly"
          and rule["category"] == "spesa", "the recurring movement as typed: %r" % rule)

    # A rule for the supermarket, applied to the movement left in "Altre uscite".
    open_page(sidebar, frame, "Regole")
    find(app, None, "Nessuna regola")
    press(find_button(app, "Nuova regola"))
    editor = dialog(app, "Nuova regola")
    type_into(find(editor, pyatspi.ROLE_TEXT, "Se la descrizione contiene"), "  supermercato ")
    press(find_button(editor, "Crea"))
    closed(app, "Nuova regola")
    saved = saved_when(session, lambda b: len(b.get("categoryRules", [])) == 1, "the rule on disk")
    check(saved["categoryRules"][0]["pattern"] == "supermercato", "the rule's text trimmed")
    check(saved["categoryRules"][0]["categoryID"] == "spesa", "the rule's category")
    press(find_button(app, "Applica ai movimenti in «Altre uscite» e «Altre entrate»"))
    alert = wait_for(lambda: shown(descendants(app, None, "Movimenti spostati in una nuova categoria: 1.")),
                     what="the alert with the count")
    check(alert, "the alert says one movement moved")
    press(find_button(app, "OK"))
    saved_when(session, lambda b: b["transactions"][0]["category"] == "spesa", "the movement in groceries")

    # The card deleted after the question.
    open_page(sidebar, frame, "Conti")
    press(find_button(app, "Elimina «Carta di credito»"))
    find(app, None, "Eliminare «Carta di credito»?")
    boxes = [d for d in descendants(app, None) if descendants(d, None, "Eliminare «Carta di credito»?")
             and d.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)]
    check(boxes, "the question's window")
    press(find_button(boxes[-1], "Elimina"))
    saved_when(session, lambda b: len(b.get("accounts", [])) == 1, "the card gone from disk")

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)
    final = session.read_book()
    check([a["id"] for a in final["accounts"]] == ["principale"], "only the main account left")
    check(len(final["recurringRules"]) == 1 and len(final["categoryRules"]) == 1, "the two rules kept")


if __name__ == "__main__":
    main(scenario)
