"""The main window as a screen reader user reaches it: the sidebar's group titles are headings and its
pages items named by what they show (the alerts' number, a saved search's name, kept as written in the
window's title); the profile switcher's menu is there without opening it, and its entries act; the
Modifica menu deletes the movement selected in the list after the confirmation, and the book on disk
loses exactly that movement."""

import datetime
import uuid

import pyatspi

from e2e_support import (
    application, check, descendants, find, find_button, main, movement, movements_list, press, showing, shown,
    wait_for)
from editor import Keyboard
from movements_reader import click

SAVED_SEARCH = "Mutuo [*] 2026"


def book(now):
    day = datetime.datetime(now.year, now.month, now.day, 12, tzinfo=datetime.timezone.utc)
    # The same charge twice makes one alert.
    twice = movement(day, "Ristorante Da Mario", "86.4", category="ristoranti")
    again = dict(twice, id=str(uuid.uuid4()).upper())
    income = movement(day, "Rimborso", "2000", kind="income", category="altre-entrate")
    search = {"id": str(uuid.uuid4()).upper(), "name": SAVED_SEARCH, "filter": {"text": "Mario"}}
    return {"version": 7, "transactions": [twice, again, income], "savedSearches": [search]}


def enabled(node):
    state = node.getState()
    return state.contains(pyatspi.STATE_ENABLED) and state.contains(pyatspi.STATE_SENSITIVE)


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    session.write_book(book(now))
    session.launch()
    app = application()
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    check(session.run_again() == 0, "a second launch brings the window forward")

    # The sidebar: headings for the groups, items named by what they show.
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")
    headings = wait_for(lambda: [h.name for h in descendants(sidebar, pyatspi.ROLE_HEADING)], what="the headings")
    check(headings == ["Pianifica", "Conti e patrimonio", "Organizza"], "the group titles are headings: %r" % headings)
    items = [i.name for i in descendants(sidebar, pyatspi.ROLE_LIST_ITEM)]
    check("Pianifica" not in items, "a group title is no item: %r" % items)
    find(sidebar, pyatspi.ROLE_LIST_ITEM, "Avvisi 1")

    # A saved search: its name as written, in the item and the window's title.
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, SAVED_SEARCH))
    wait_for(lambda: SAVED_SEARCH in frame.name, what="the saved search's name in the title, not %r" % frame.name)

    # The profile switcher's entries are its popup menu's, reachable without opening it; one opens the sheet.
    switcher = find_button(app, "Le mie finanze")
    menu = find(switcher, pyatspi.ROLE_POPUP_MENU, "")
    for entry in ("Le mie finanze", "Aggiungi persona o nucleo familiare…", "Gestisci…"):
        find(menu, None, entry)
    press(find(menu, None, "Aggiungi persona o nucleo familiare…"))
    sheet = wait_for(lambda: (shown(descendants(app, pyatspi.ROLE_DIALOG, None)) or [None])[0],
                     what="the profile sheet")
    press(find_button(sheet, "Annulla"))
    wait_for(lambda: not showing(sheet), what="the profile sheet to close")

    # Modifica > Elimina…: off until the list has the focus and a selection, then asks and deletes.
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Movimenti"))
    table = wait_for(lambda: movements_list(app), what="the list of movements")
    # A menu of the menu bar is an item there, its entries under its popup.
    bar = find(app, pyatspi.ROLE_MENU_BAR, "")
    edit = find(find(bar, pyatspi.ROLE_MENU_ITEM, "Modifica"), pyatspi.ROLE_POPUP_MENU, "")
    delete = find(edit, pyatspi.ROLE_MENU_ITEM, "Elimina…")
    check(not enabled(delete), "Elimina… is off while the list has no selection")
    # The list offers no focus over the bus: the row is clicked, as a hand would. No window manager runs
    # here to give the window back the keyboard once the sheet is gone, so it is given by hand too.
    check(session.run_again() == 0, "a second launch brings the window forward")
    x, y, width, height = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    keyboard = Keyboard()
    keyboard.focus_window_at(x + width // 2, y + height // 2)
    refund = wait_for(lambda: ([c for c in descendants(table, None, "Rimborso") if showing(c)] or [None])[0],
                      what="the row of the refund")
    click(keyboard, refund)
    wait_for(lambda: enabled(delete), what="Elimina… to be on")
    before = {t["id"]: t["note"] for t in session.read_book()["transactions"]}
    press(delete)
    dialog = wait_for(lambda: next((d for d in descendants(app, None, None)
                                    if d.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) and showing(d)
                                    and descendants(d, None, "Eliminare il movimento?")), None),
                      what="the confirmation")
    press(find_button(dialog, "Elimina"))

    def without_refund():
        saved = {t["id"] for t in session.read_book()["transactions"]}
        kept = {i for i, note in before.items() if note != "Rimborso"}
        return saved == kept
    wait_for(without_refund, what="the book on disk without the refund alone")

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)


if __name__ == "__main__":
    main(scenario)
