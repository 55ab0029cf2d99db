"""Search and savings goals as a user takes them: a search typed on the search page and saved under a
name through the "Azioni" menu and its prompt, then a savings goal made in the editor (refused once
without a name) and fed with a deposit from its card, each checked in the book file on disk; the card's
history then shows the deposit."""

import datetime
import time
import uuid

import pyatspi
from gi.repository import GLib

from e2e_support import (
    application, check, descendants, find, find_button, focus, main, press, showing, shown,
    type_into, wait_for)


def book(now):
    def movement(kind, amount, category, note, days_ago):
        day = (now - datetime.timedelta(days=days_ago)).replace(hour=12, minute=0, second=0, microsecond=0)
        return {
            "id": str(uuid.uuid4()).upper(),
            "kind": kind,
            "amount": amount,
            "category": category,
            "account": "principale",
            "note": note,
            "attachments": [],
            "date": day.strftime("%Y-%m-%dT%H:%M:%SZ"),
        }
    return {"version": 7, "transactions": [
        movement("expense", "3.2", "spesa", "Pane e latte", 2),
        movement("expense", "45", "ristoranti", "Pizzeria", 5),
        movement("income", "1500", "stipendio", "Stipendio", 10),
    ]}


def saved_when(session, predicate, what):
    """The book on disk once it answers the predicate."""
    def look():
        saved = session.read_book()
        return saved if predicate(saved) else None
    return wait_for(look, what=what)


class FocusWatch:
    """The controls that took the keyboard focus, as the accessibility bus reports them: a popup (the
    contribution form) lies outside the application's tree and is reached through its focused field."""

    def __init__(self):
        self.sources = []
        pyatspi.Registry.registerEventListener(self.heard, "object:state-changed:focused")

    def heard(self, event):
        if event.detail1:
            self.sources.append(event.source)

    def wait(self, name):
        def look():
            context = GLib.MainContext.default()
            while context.iteration(False):
                pass
            for source in reversed(self.sources):
                try:
                    if source.name == name:
                        return source
                except Exception:
                    continue
            return None
        return wait_for(look, what="the focus on %r" % name)


def visible(app, role, name):
    return wait_for(lambda: (shown(descendants(app, role, name)) or [None])[0], what="%r on screen" % name)


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    session.write_book(book(now))
    session.launch()
    app = application()
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")

    # The search page: a word of a note narrows the results to one movement.
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Cerca"))
    wait_for(lambda: "Cerca" in frame.name, what="the search page")
    # The virtual display has no window manager to make the window active; a second launch brings it
    # forward, as a user's click on it would.
    check(session.run_again() == 0, "a second launch brings the window forward")
    visible(app, None, "3 movimenti")
    type_into(visible(app, pyatspi.ROLE_TEXT, "Cerca"), "pane")
    visible(app, None, "1 movimento")
    # Each total is heard once, with what it is and its amount.
    visible(app, pyatspi.ROLE_LABEL, "Uscite, 3,20\u00a0€")
    check(not shown(descendants(app, pyatspi.ROLE_LABEL, "Uscite")), "the word alone is not heard again")

    # Saved under a name through the actions menu (its entries are the "Azioni" button's children) and
    # the prompt.
    actions = find_button(app, "Azioni")
    press(find(actions, pyatspi.ROLE_MENU_ITEM, "Salva la ricerca…"))
    prompt = visible(app, pyatspi.ROLE_DIALOG, "Salva la ricerca")
    type_into(find(prompt, pyatspi.ROLE_TEXT, "Nome"), "  Spesa di casa ")
    press(find_button(prompt, "Salva"))
    saved = saved_when(session, lambda b: b.get("savedSearches"), "the saved search on disk")
    search = saved["savedSearches"][0]
    check(search["name"] == "Spesa di casa", "the name is stored trimmed: %r" % search["name"])
    check(search["filter"]["text"] == "pane", "the criteria are stored: %r" % search["filter"])
    wait_for(lambda: "Spesa di casa" in frame.name, what="the saved search shown")
    find(sidebar, pyatspi.ROLE_LIST_ITEM, "Spesa di casa")

    # A savings goal: refused without a name, then created.
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Obiettivi"))
    wait_for(lambda: "Obiettivi" in frame.name, what="the goals page")
    press(visible(app, pyatspi.ROLE_PUSH_BUTTON, "Nuovo obiettivo"))
    editor = visible(app, pyatspi.ROLE_DIALOG, "Nuovo obiettivo")
    type_into(find(editor, pyatspi.ROLE_TEXT, "Da mettere da parte (€)"), "1.500")
    press(find_button(editor, "Crea"))
    find(editor, None, "Scrivi un nome per l'obiettivo.")
    type_into(find(editor, pyatspi.ROLE_TEXT, "Nome"), "Vacanza")
    press(find_button(editor, "Crea"))
    wait_for(lambda: not shown(descendants(app, pyatspi.ROLE_DIALOG, "Nuovo obiettivo")), what="the editor to close")
    saved = saved_when(session, lambda b: b.get("savingsGoals"), "the goal on disk")
    goal = saved["savingsGoals"][0]
    check(goal["name"] == "Vacanza" and goal["target"] == "1500", "the goal as typed: %r" % goal)

    # A deposit of 12,50 from the card's form, which opens with the focus in its amount.
    watch = FocusWatch()
    press(visible(app, pyatspi.ROLE_PUSH_BUTTON, "Versa o ritira per «Vacanza»…"))
    amount = watch.wait("Importo (€)")
    amount.queryEditableText().setTextContents("12,50")
    # The form is a popup of its card (a window, not a dialog): its buttons sit beside the fields' rows.
    form = amount
    while form is not None and form.name != "Versa o ritira\u2026":
        form = form.parent
    check(form is not None, "the contribution form holds its amount field")
    press(find_button(form, "Versa"))
    saved = saved_when(session, lambda b: b["savingsGoals"][0].get("contributions"), "the deposit on disk")
    deposit = saved["savingsGoals"][0]["contributions"][0]
    check(deposit["amount"] == "12.5", "the deposit's amount: %r" % deposit)
    visible(app, None, "12,50\u00a0€ su 1.500,00\u00a0€")

    # The card's history, made when first asked for, reaches the bus with the deposit in it and goes
    # off screen again when hidden.
    press(visible(app, pyatspi.ROLE_PUSH_BUTTON, "Mostra i versamenti di «Vacanza»"))
    history = wait_for(lambda: (shown(descendants(app, None, "Versamenti di «Vacanza»")) or [None])[0], what="the history")
    visible(history, None, "+12,50\u00a0€")
    press(visible(app, pyatspi.ROLE_PUSH_BUTTON, "Nascondi i versamenti di «Vacanza»"))
    wait_for(lambda: not shown(descendants(app, None, "Versamenti di «Vacanza»")), what="the history hidden")

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)
    final = session.read_book()
    check(len(final["savedSearches"]) == 1 and len(final["savingsGoals"]) == 1, "one search and one goal")


if __name__ == "__main__":
    main(scenario)
