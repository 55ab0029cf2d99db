"""Choices made the way a screen reader makes them, over the accessibility bus: on "Condivise" a person
chosen from the list keeps the amount typed in the detail, and a person's row offers its deletion; in the
settings window a backup's row offers its restore, and a household is added with its kind checked by the
radio button's own action, never a click. Each is checked in the files on disk."""

import datetime
import json
import os
import uuid

import pyatspi

from e2e_support import (
    application, check, descendants, find, find_button, main, press, showing, shown, type_into, wait_for)


def do_action(node, name):
    """Runs the node's action of that name (a row's own actions are not among press/click/toggle)."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(name in names, "%r offers %r among %r" % (node.name, name, names))
    action.doAction(names.index(name))


def shown_dialog(app, title):
    def look():
        for role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
            found = shown(descendants(app, role, title))
            if found:
                return found[0]
        return None
    return wait_for(look, what="the window %r" % title)


def gone_dialog(app, title):
    wait_for(lambda: not [d for role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
                          for d in shown(descendants(app, role, title))], what="the window %r to close" % title)


def row_named(listing, prefix):
    return wait_for(lambda: ([r for r in descendants(listing, pyatspi.ROLE_LIST_ITEM)
                              if r.name.startswith(prefix)] or [None])[0], what="the row %r" % prefix)


def profile_list(session):
    path = os.path.join(session.data, "profili.json")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as source:
        data = json.load(source)
    return data if isinstance(data, list) else data.get("profiles", [])


def backups(session):
    folder = os.path.join(session.data, "Backup")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    day = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)
    anna, marco = str(uuid.uuid4()).upper(), str(uuid.uuid4()).upper()
    session.write_book({"version": 7, "people": [{"id": anna, "name": "Anna"}, {"id": marco, "name": "Marco"}],
                        "transactions": [{
                            "id": str(uuid.uuid4()).upper(), "kind": "expense", "amount": "60",
                            "category": "ristoranti", "account": "principale", "note": "Cena", "attachments": [],
                            "date": day.strftime("%Y-%m-%dT%H:%M:%SZ"),
                            "shares": [{"personID": anna, "amount": "30"}]}]})
    session.launch()
    app = application()
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    wait_for(lambda: len(backups(session)) == 1, what="the daily backup at start")
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Condivise"))
    wait_for(lambda: "Condivise" in frame.name, what="the shared-expenses page")
    # The virtual display has no window manager to make the window active; a second launch brings it
    # forward, as a user's click on it would.
    check(session.run_again() == 0, "a second launch brings the window forward")

    # Anna chosen, an amount typed; then Marco chosen from the list: the detail follows, the amount stays.
    people = find(app, pyatspi.ROLE_LIST, "Persone")
    press(row_named(people, "Anna,"))
    amount = wait_for(lambda: (shown(descendants(app, pyatspi.ROLE_TEXT, "Importo (€)")) or [None])[0],
                      what="the detail's amount field")
    type_into(amount, "7,50")
    press(row_named(people, "Marco,"))
    wait_for(lambda: shown(descendants(app, None, "Marco, In pari")), what="Marco's detail")
    amount = shown(descendants(app, pyatspi.ROLE_TEXT, "Importo (€)"))[0]
    check(amount.queryText().getText(0, -1) == "7,50", "the amount typed stays when another person is chosen")

    # Marco's row offers his deletion, which asks first; cancelled, nothing changes.
    do_action(row_named(people, "Marco,"), "Elimina…")
    question = shown_dialog(app, "Eliminare «Marco»?")
    press(find_button(question, "Annulla"))
    gone_dialog(app, "Eliminare «Marco»?")
    check(len(session.read_book()["people"]) == 2, "both people still in the book")

    # The settings window: a backup's restore asked for from its row, then cancelled.
    press(find_button(app, "Impostazioni"))
    settings = shown_dialog(app, "Impostazioni")
    press(find(settings, pyatspi.ROLE_PAGE_TAB, "Backup"))
    listing = wait_for(lambda: (shown(descendants(settings, pyatspi.ROLE_LIST, "Backup disponibili")) or [None])[0],
                       what="the list of backups")
    row = wait_for(lambda: (descendants(listing, pyatspi.ROLE_LIST_ITEM) or [None])[0], what="a backup's row")
    do_action(row, "Ripristina…")
    question = shown_dialog(app, "Ripristinare questo backup?")
    press(find_button(question, "Annulla"))
    gone_dialog(app, "Ripristinare questo backup?")
    check(len(backups(session)) == 1, "no safety backup: nothing was restored")

    # "Gestioni": a household, its kind checked through the radio button's action.
    press(find(settings, pyatspi.ROLE_PAGE_TAB, "Gestioni"))
    press(wait_for(lambda: ([b for b in descendants(settings, None, "Aggiungi persona o nucleo familiare…")
                             if showing(b) and b.getRole() != pyatspi.ROLE_LABEL] or [None])[0],
                   what="the add button"))
    editor = shown_dialog(app, "Nuova gestione")
    household = find(editor, pyatspi.ROLE_RADIO_BUTTON, "Un nucleo familiare")
    press(household)
    wait_for(lambda: household.getState().contains(pyatspi.STATE_CHECKED), what="the household checked")
    family = wait_for(lambda: (shown(descendants(editor, pyatspi.ROLE_TEXT, "Cognome della famiglia")) or [None])[0],
                      what="the family name field")
    check(not shown(descendants(editor, pyatspi.ROLE_TEXT, "Nome")), "no first name for a household")
    type_into(family, "Neri")
    press(find_button(editor, "Aggiungi"))
    listed = wait_for(lambda: profile_list(session), what="the profile list file")
    check(len(listed) == 1 and listed[0].get("kind") == "household" and listed[0].get("lastName") == "Neri",
          "a household stored: %r" % listed)

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)


if __name__ == "__main__":
    main(scenario)
