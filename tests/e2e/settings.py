"""The settings window as a user takes it: the tray toggle and a language pick in "Generali", a backup
made now in "Backup", a person added, opened and moved to the Trash in "Gestioni"; then the files on
disk: the settings, the backup folders, the profile list and the book of the new person."""

import configparser
import datetime
import json
import os
import uuid

import pyatspi

from e2e_support import application, check, descendants, find, find_button, main, press, showing, wait_for

TEXT_ROLES = tuple(getattr(pyatspi, name) for name in ("ROLE_TEXT", "ROLE_ENTRY") if hasattr(pyatspi, name))


def find_field(node, name):
    def look():
        for role in TEXT_ROLES:
            found = [f for f in descendants(node, role, name) if showing(f)]
            if found:
                return found[0]
        return None
    return wait_for(look, what="a text field named %r" % name)


def shown_dialog(app, name):
    def look():
        for role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FRAME):
            found = [w for w in descendants(app, role, name) if showing(w)]
            if found:
                return found[0]
        return None
    return wait_for(look, what="the window %r" % name)


def shown_button(node, name):
    return wait_for(lambda: ([b for b in descendants(node, None, name)
                              if showing(b) and b.getRole() != pyatspi.ROLE_LABEL] or [None])[0],
                    what="a shown control named %r" % name)


def choose_tab(settings, title, control):
    """Presses the tab and waits for a control of its page to show."""
    press(find(settings, pyatspi.ROLE_PAGE_TAB, title))
    return shown_button(settings, control)


def stored_settings(session):
    path = os.path.join(session.env["XDG_CONFIG_HOME"], "Orvanta", "Orvanta.conf")
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    return {key: value for section in parser.sections() for key, value in parser.items(section)}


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
    today = datetime.datetime.now(datetime.timezone.utc).replace(hour=12, minute=0, second=0, microsecond=0)
    movement = {
        "id": str(uuid.uuid4()).upper(), "kind": "expense", "amount": "12.5", "date": today.strftime("%Y-%m-%dT%H:%M:%SZ"),
        "category": "casa", "note": "Pane", "account": "principale",
    }
    session.write_book({"version": 7, "transactions": [movement]})
    session.launch()
    app = application()
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    wait_for(lambda: len(backups(session)) == 1, what="the daily backup at start")

    press(find_button(app, "Impostazioni"))
    settings = shown_dialog(app, "Impostazioni")

    # Generali: the tray's quick-add off; English picked (the restart row offers to restart), then back.
    toggle = choose_tab(settings, "Generali", "Aggiunta rapida nell'area di notifica")
    check(toggle.getState().contains(pyatspi.STATE_CHECKED), "the quick-add starts on")
    press(toggle)
    wait_for(lambda: stored_settings(session).get("showsMenuBarExtra") == "false", what="the toggle stored")
    press(find(settings, pyatspi.ROLE_RADIO_BUTTON, "English"))
    shown_button(settings, "Riavvia ora")
    wait_for(lambda: "en" in stored_settings(session).get("languages", ""), what="English stored for the next launch")
    press(find(settings, pyatspi.ROLE_RADIO_BUTTON, "Automatico (lingua del sistema)"))
    wait_for(lambda: "languages" not in stored_settings(session), what="the automatic choice removing the key")

    # Backup: one more backup, made now.
    press(choose_tab(settings, "Backup", "Esegui un backup ora"))
    wait_for(lambda: len(backups(session)) == 2, what="a second backup folder")
    check(stored_settings(session).get("settingsTab") == "backup", "the tab shown is remembered")

    # Gestioni: a new person, whose empty book opens; then back to the own book and the person removed.
    press(choose_tab(settings, "Gestioni", "Aggiungi persona o nucleo familiare…"))
    editor = shown_dialog(app, "Nuova gestione")
    find_field(editor, "Nome").queryEditableText().setTextContents("Anna")
    find_field(editor, "Cognome").queryEditableText().setTextContents("  Rossi ")
    press(shown_button(editor, "Aggiungi"))
    listed = wait_for(lambda: profile_list(session), what="the profile list file")
    check(len(listed) == 1, "one profile listed: %r" % listed)
    anna = listed[0]
    check(anna.get("firstName") == "Anna" and anna.get("lastName") == "Rossi", "names stored trimmed: %r" % anna)
    wait_for(lambda: shown_button(app, "Anna Rossi"), what="the switcher naming the new book")
    book_folder = os.path.join(session.data, "Profili", anna["id"])
    row = wait_for(lambda: [r for r in descendants(settings, None, "Le mie finanze") if showing(r)
                            and descendants(r, pyatspi.ROLE_PUSH_BUTTON, "Apri «Le mie finanze»")],
                   what="the own book's row")[0]
    had_folder = os.path.isdir(book_folder)
    press(find(row, pyatspi.ROLE_PUSH_BUTTON, "Apri «Le mie finanze»"))
    wait_for(lambda: not [r for r in descendants(settings, None, "Le mie finanze")
                          if showing(r) and [b for b in descendants(r, pyatspi.ROLE_PUSH_BUTTON, "Apri «Le mie finanze»")
                                             if showing(b)]],
             what="the own book open again")

    press(shown_button(settings, "Elimina «Anna Rossi»"))
    confirmation = shown_dialog(app, "Eliminare «Anna Rossi»?")
    press(shown_button(confirmation, "Sposta nel Cestino"))
    wait_for(lambda: profile_list(session) == [], what="the profile gone from the list")
    if had_folder:
        check(not os.path.exists(book_folder), "the person's folder went to the Trash")

    press(shown_button(settings, "Chiudi"))
    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)

    # The own book is untouched by all of this.
    saved = session.read_book()
    check([t["id"] for t in saved["transactions"]] == [movement["id"]], "the own book keeps its movement")
    for name in backups(session):
        copied = os.path.join(session.data, "Backup", name, "movimenti.json")
        check(os.path.exists(copied), "every backup holds the ledger file: %s" % name)


if __name__ == "__main__":
    main(scenario)
