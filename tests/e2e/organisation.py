"""Budgets and categories as a user takes them: a refused budget with its message, a monthly budget typed
next to a category and left by moving on to the next field, a new category made in the editor (refused
once without a name) that then has its budget row, all checked in the book on disk."""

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
        "amount": "120",
        "category": "spesa",
        "account": "principale",
        "note": "Supermercato",
        "attachments": [],
        "date": day.strftime("%Y-%m-%dT%H:%M:%SZ"),
    }
    return {"version": 7, "transactions": [movement]}


def budget_field(app, category):
    """The budget field of a category's row on the budgets page, heard with its category."""
    return wait_for(lambda: (shown(descendants(app, pyatspi.ROLE_TEXT, "Budget " + category)) or [None])[0],
                    what="the budget field of %r" % category)


def saved_when(session, predicate, what):
    """The book on disk once it answers the predicate."""
    def look():
        saved = session.read_book()
        return saved if predicate(saved) else None
    return wait_for(look, what=what)


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    session.write_book(book(now))
    session.launch()
    app = application()
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")

    # A budget typed next to groceries, committed by moving on to the next field.
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Budget"))
    wait_for(lambda: "Budget" in frame.name, what="the budgets page")
    # The virtual display has no window manager to make the window active; a second launch brings it
    # forward, as a user's click on it would.
    check(session.run_again() == 0, "a second launch brings the window forward")
    find(app, None, "Nessun budget impostato")
    groceries = budget_field(app, "Spesa alimentare")
    home = budget_field(app, "Casa")
    # A text that is no amount is refused under its row and stays in its field.
    type_into(home, "molto")
    focus(groceries)
    find(app, None, "Scrivi un importo, per esempio 250 o 250,00.")
    check(home.queryText().getText(0, -1) == "molto", "the refused text stays in its field")
    type_into(groceries, "250,50")
    focus(home)
    saved_when(session, lambda b: b.get("budgets", {}).get("spesa") == "250.5", "the budget of 250,50 on disk")
    wait_for(lambda: groceries.queryText().getText(0, -1) == "250,5", what="the field in its plain form")
    wait_for(lambda: shown(descendants(app, None, "48% del budget di 250,50\u00a0€ · restano 130,50\u00a0€")),
             what="the groceries meter")

    # A new expense category, named in the editor and created.
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Categorie"))
    wait_for(lambda: "Categorie" in frame.name, what="the categories page")
    press(find_button(app, "Nuova categoria"))
    editor = wait_for(lambda: shown(descendants(app, pyatspi.ROLE_DIALOG, "Nuova categoria")),
                      what="the category editor")[0]
    name = find(editor, pyatspi.ROLE_TEXT, "Nome")
    # Created at once: the name is missing and the sheet says so.
    press(find_button(editor, "Crea"))
    find(editor, None, "Scrivi un nome per la categoria.")
    type_into(name, "  Palestra ")
    press(find_button(editor, "Crea"))
    wait_for(lambda: not shown(descendants(app, pyatspi.ROLE_DIALOG, "Nuova categoria")),
             what="the editor to close")
    saved = saved_when(session, lambda b: any(c["name"] == "Palestra" for c in b.get("customCategories", [])),
                       "the new category on disk")
    gym = [c for c in saved["customCategories"] if c["name"] == "Palestra"][0]
    check(gym["id"].startswith("custom-"), "a custom category's id: %r" % gym["id"])
    check(gym["kind"] == "expense" and gym["symbol"] == "tag", "an expense category with the tag: %r" % gym)
    find_button(app, "Modifica «Palestra»")

    # The new category has its row on the budgets page, with no budget.
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Budget"))
    wait_for(lambda: "Budget" in frame.name, what="the budgets page again")
    gym_field = budget_field(app, "Palestra")
    check(gym_field.queryText().getText(0, -1) == "", "no budget for the new category")

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)
    final = session.read_book()
    check(final["budgets"] == {"spesa": "250.5"}, "one budget in the book: %r" % final["budgets"])
    check([c["name"] for c in final["customCategories"]] == ["Palestra"], "one custom category")


if __name__ == "__main__":
    main(scenario)
