"""Where the keyboard goes when a page's own control switches the page or goes with what it did, with the
real keyboard and the focus as the bus reports it: "Vedi i budget" pressed with Space gives the budgets
page the keyboard (not the sidebar); the saved search "Latte" opened from the sidebar and deleted with
"Azioni" → "Elimina la ricerca" leaves the keys in the plain search's field, where "pane" finds one
movement, and the book on disk keeps no "Latte"; the month's last movements deleted from the list
leave the keyboard on the empty month's first card, and the book on disk keeps none. Then the saved
search "Casa" chosen in the sidebar, another person's book opened from Settings > Gestioni and Settings
closed: the main window, given the keyboard back, stays on "Ricerca salvata" (the new book has no such
search) until the user moves in the sidebar."""

import datetime
import json
import os
import uuid

import pyatspi

from e2e_support import (
    Failure, FocusEvents, Keyboard, check, descendants, dialog_gone, find, find_button, focus, main,
    movement, movements_list, open_in_front, saved_when, showing, shown, wait_for)

# Containers the keyboard must not be sent to when a page's control goes.
OUTSIDE_PAGES = ("Pagine", "Barra degli strumenti")
# More stops than the way from the sidebar to "Azioni" has.
MOST_STOPS = 40


class Hands(Keyboard):
    """The keyboard, with the comma of Ctrl+, (the settings)."""
    KEYSYMS = {**Keyboard.KEYSYMS, "comma": 0x2C}


def book(now):
    day = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)
    # Over the month's food budget: the movements page shows "Vedi i budget".
    return {"version": 7, "transactions": [movement(day, "pane", "2"), movement(day, "latte", "1")],
            "budgets": {"spesa": "2"},
            "savedSearches": [{"id": str(uuid.uuid4()).upper(), "name": "Latte", "filter": {"text": "latte"}},
                              {"id": str(uuid.uuid4()).upper(), "name": "Casa", "filter": {"text": "casa"}}]}


def another_book(session):
    """Anna Rossi's book listed in the data folder, with a movement of its own and no saved search."""
    profile = {"id": str(uuid.uuid4()).upper(), "kind": "person", "firstName": "Anna", "lastName": "Rossi",
               "createdAt": "2026-01-01T09:00:00Z"}
    folder = os.path.join(session.data, "Profili", profile["id"])
    os.makedirs(folder)
    day = datetime.datetime.now(datetime.timezone.utc).replace(day=1, hour=12)
    with open(os.path.join(folder, "movimenti.json"), "w", encoding="utf-8") as out:
        json.dump({"version": 7, "transactions": [movement(day, "affitto", "700", category="casa")]}, out)
    with open(os.path.join(session.data, "profili.json"), "w", encoding="utf-8") as out:
        json.dump({"version": 1, "profiles": [profile]}, out)
    # Settings was last left on "Gestioni".
    config = os.path.join(session.env["XDG_CONFIG_HOME"], "Orvanta")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "Orvanta.conf"), "w", encoding="utf-8") as out:
        out.write("[General]\nsettingsTab=profiles\n")
    return folder




def containers(node):
    """The names of the node's ancestors."""
    names = []
    try:
        parent = node.parent
        while parent is not None and len(names) < 60:
            names.append(parent.name)
            parent = parent.parent
    except Exception:
        pass
    return names


def on_page(node):
    """A control the user sees, out of the sidebar and the toolbar."""
    return showing(node) and not (set(containers(node)) & set(OUTSIDE_PAGES)) and node.name not in OUTSIDE_PAGES


def sidebar_row(sidebar, title):
    """The sidebar's row for the page of that title (a row may say more after it)."""
    def look():
        for row in descendants(sidebar, pyatspi.ROLE_LIST_ITEM):
            if row.name == title or row.name.startswith(title + ","):
                return row
        return None
    return wait_for(look, what="the sidebar's row %r" % title)


def landing(heard, seen, accept, what):
    """The object the bus reports focused after the first `seen` events, once it is one `accept` takes."""
    return heard.settles(seen, accept, what, 20)




def selected(table):
    """The notes of the selected rows."""
    return sorted(cell.name for cell in shown(descendants(table, None))
                  if cell.name in ("pane", "latte") and cell.getState().contains(pyatspi.STATE_SELECTED))


def scenario(session):
    another_book(session)
    app, frame = open_in_front(session, book(datetime.datetime.now(datetime.timezone.utc)))
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")
    hands = Hands()
    heard = FocusEvents()

    # "Vedi i budget" pressed with Space: the budgets page takes the keyboard.
    focus(find_button(app, "Vedi i budget"))
    seen = heard.count()
    hands.tap("space")
    wait_for(lambda: "Budget" in frame.name, what="the budgets page")
    landing(heard, seen, on_page, "the keyboard on the budgets page after \"Vedi i budget\"")

    # The saved search opened from the sidebar, deleted from its own menu with the keyboard.
    hands.click(sidebar_row(sidebar, "Latte"))
    wait_for(lambda: "Latte" in frame.name, what="the saved search \"Latte\"")
    # The sidebar has the keyboard after the click: Tab along the toolbar and the search field to "Azioni".
    for _ in range(MOST_STOPS):
        if heard.key(hands, "Tab", "Tab towards \"Azioni\"").name == "Azioni":
            break
    else:
        raise Failure("Tab never reaches \"Azioni\"")
    hands.tap("space")
    # Its first entry is chosen as the menu opens: "Aggiorna «Latte»", "Salva come nuova…", "Elimina la ricerca".
    wait_for(lambda: [m for m in descendants(app, pyatspi.ROLE_MENU_ITEM, "Elimina la ricerca") if showing(m)],
             what="the menu of \"Azioni\"")
    seen = heard.count()
    for key in ("Down", "Down", "Return"):
        hands.tap(key)
    wait_for(lambda: "Cerca" in frame.name and "Latte" not in frame.name, what="the plain search page")
    field = landing(heard, seen, lambda n: n.getRole() == pyatspi.ROLE_TEXT and n.name == "Cerca",
                    "the search field after \"Elimina la ricerca\"")
    hands.type("pane")
    wait_for(lambda: field.queryText().getText(0, -1) == "pane", what="\"pane\" in the search field")
    wait_for(lambda: [label for label in descendants(app, pyatspi.ROLE_LABEL, "1 movimento") if showing(label)],
             what="the totals saying \"1 movimento\"")
    saved_when(session, lambda b: [s["name"] for s in b.get("savedSearches", [])] == ["Casa"],
               "the book on disk without the saved search \"Latte\"")

    # The month's movements deleted from the list: the empty month's first card takes the keyboard.
    hands.click(sidebar_row(sidebar, "Movimenti"))
    wait_for(lambda: "Movimenti" in frame.name, what="the movements page")
    table = wait_for(lambda: movements_list(app), what="the list of movements")
    hands.click(wait_for(lambda: (shown(descendants(table, None, "pane")) or [None])[0], what="the bread's row"))
    wait_for(lambda: selected(table) == ["pane"], what="the clicked row selected")
    hands.tap("Home")
    hands.tap("End", "Shift_L")
    wait_for(lambda: len(selected(table)) == 2, what="both rows selected with Shift+End")
    hands.tap("Delete")
    question = wait_for(lambda: ([d for role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
                                  for d in shown(descendants(app, role)) if d.name == "Eliminare 2 movimenti?"]
                                 or [None])[0], what="the question for both movements")
    # "Annulla" is the default: Tab to "Elimina".
    for _ in range(4):
        if heard.current is not None and heard.current.name == "Elimina" and showing(heard.current):
            break
        heard.key(hands, "Tab", "Tab in the question %r" % question.name)
    else:
        raise Failure("Tab never reaches \"Elimina\" in the question")
    seen = heard.count()
    hands.tap("space")
    saved_when(session, lambda b: not b.get("transactions"), "the book on disk without movements")
    dialog_gone(app, question.name)
    # The virtual display has no window manager to hand the keyboard back to the window when the question
    # closes; a second launch does, as the manager would.
    check(session.run_again() == 0, "a second launch brings the window forward")
    landing(heard, seen, lambda n: n.name == "Registra una spesa" and on_page(n),
            "the empty month's first card after the deletion")

    saved_search_kept_across_books(session, app, frame, sidebar, hands, heard)

    code = session.terminate()
    check(code == 0, "SIGTERM ends the program with 0, not %r" % code)


def saved_search_kept_across_books(session, app, frame, sidebar, hands, heard):
    """"Casa" chosen with the keys, Anna Rossi's book opened from Settings > Gestioni with the keys, Settings
    closed with Escape: the window given the keyboard back keeps the page until the user moves."""
    # "Avvisi" clicked (the sidebar keeps the keys), then Down past "Cerca" to "Casa".
    hands.click(sidebar_row(sidebar, "Avvisi"))
    wait_for(lambda: frame.name.startswith("Avvisi"), what="the alerts page")
    for title in ("Cerca", "Casa"):
        seen = heard.count()
        hands.tap("Down")
        wait_for(lambda: frame.name.startswith(title), what="the page %r chosen with Down" % title)
        landing(heard, seen, lambda n: n.name == title, "the keys on the row %r" % title)

    hands.tap("comma", "Control_L")
    settings = wait_for(lambda: ([d for d in descendants(app, pyatspi.ROLE_DIALOG, "Impostazioni") if showing(d)]
                                 or [None])[0], what="the settings window")
    # It opens on the tab it was left on: "Gestioni", where Anna Rossi's book has "Apri".
    open_anna = "Apri «Anna Rossi»"
    find_button(settings, open_anna)
    for _ in range(MOST_STOPS):
        if heard.key(hands, "Tab", "Tab towards %r" % open_anna).name == open_anna:
            break
    else:
        raise Failure("Tab never reaches %r" % open_anna)
    hands.tap("space")
    find_button(frame, "Anna Rossi")
    # The new book has no "Casa": the search screen, titled as a saved search not found.
    wait_for(lambda: frame.name.startswith("Ricerca salvata"), what="the page \"Ricerca salvata\" in Anna's book")
    hands.tap("Escape")
    dialog_gone(app, "Impostazioni")
    # The virtual display has no window manager to give the window the keyboard back as Settings closes; a
    # second launch does, as the manager would.
    seen = heard.count()
    check(session.run_again() == 0, "a second launch brings the window forward")
    landing(heard, seen, lambda n: n.getRole() == pyatspi.ROLE_LIST and n.name == "Pagine",
            "the keys back on the sidebar")
    check(frame.name.startswith("Ricerca salvata"),
          "the page stays \"Ricerca salvata\" as the window gets the keys back, not %r" % frame.name)
    seen = heard.count()
    hands.tap("Down")
    wait_for(lambda: frame.name.startswith("Movimenti"), what="the first page chosen with Down")
    landing(heard, seen, lambda n: n.name == "Movimenti", "the keys on the row \"Movimenti\"")
    # Nothing of this touched either book.
    check([s["name"] for s in session.read_book().get("savedSearches", [])] == ["Casa"],
          "the own book keeps \"Casa\" on disk")


if __name__ == "__main__":
    main(scenario)
