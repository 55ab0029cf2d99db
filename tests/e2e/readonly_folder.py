"""A data folder nobody may write to (a read-only disk, a folder of another user): the program still opens,
shows the book in it and says the folder is read-only; a change made there says it was not saved, and the
book file stays as it was. As root, for whom permissions do not count, the folder is made immutable."""

import datetime
import os
import subprocess
import sys
import uuid

import pyatspi

from e2e_support import (Session, application, check, descendants, find, find_button, press, showing, shown,
                         wait_for, Failure)


def movement(when, note, amount):
    return {
        "id": str(uuid.uuid4()).upper(),
        "kind": "expense",
        "amount": amount,
        "date": when.strftime("%Y-%m-%dT%H:%M:%SZ"),
        "category": "spesa",
        "note": note,
        "attachments": [],
        "account": "principale",
    }


def make_read_only(folder):
    """Whether the folder could be made unwritable for this user."""
    if os.geteuid() != 0:
        os.chmod(folder, 0o555)
        return True
    return subprocess.run(["chattr", "+i", folder], stderr=subprocess.DEVNULL).returncode == 0


def make_writable(folder):
    if os.geteuid() == 0:
        subprocess.run(["chattr", "-i", folder], stderr=subprocess.DEVNULL)
    os.chmod(folder, 0o755)


def alert_saying(app, start):
    """The shown alert whose text begins with `start`, and its text."""
    for label in descendants(app, pyatspi.ROLE_LABEL):
        if label.name and label.name.startswith(start) and showing(label):
            return label
    return None


def dismiss_alert(app, start):
    label = wait_for(lambda: alert_saying(app, start), what="the alert beginning %r" % start)
    text = label.name
    buttons = [b for window in shown(descendants(app, pyatspi.ROLE_DIALOG) + descendants(app, pyatspi.ROLE_ALERT))
               if descendants(window, None, text)
               for b in descendants(window, pyatspi.ROLE_PUSH_BUTTON, "OK") if showing(b)]
    check(buttons, "the alert has its OK button")
    press(buttons[0])
    wait_for(lambda: not alert_saying(app, start), what="the alert to close")
    return text


def start_read_only(session):
    """A book of one movement in a data folder made read-only; answers the book file's bytes. Exits skipped
    where the folder cannot be made read-only."""
    today = datetime.datetime.now(datetime.timezone.utc).replace(hour=12, minute=0, second=0, microsecond=0)
    session.write_book({"version": 7, "transactions": [movement(today, "Pane", "3.2")]})
    before = open(session.ledger_file(), "rb").read()
    if not make_read_only(session.data):
        print("the folder cannot be made read-only here (no immutable flag): skipped")
        sys.exit(77)
    return before


def scenario(session):
    before = start_read_only(session)
    try:
        session.launch()
        app = application()
        frame = wait_for(lambda: shown(descendants(app, pyatspi.ROLE_FRAME)), what="the main window")[0]
        check("Movimenti" in frame.name, "the window opens on the movements page, not %r" % frame.name)

        text = dismiss_alert(app, "La cartella dei dati")
        check("sola lettura" in text and session.data in text, "the alert names the read-only folder: %r" % text)
        wait_for(lambda: shown(descendants(app, None, "Pane")), what="the book's movement in the list")

        # A change: a new expense through the editor, opened by the page's "Uscita".
        press(wait_for(lambda: [b for b in descendants(app, pyatspi.ROLE_PUSH_BUTTON, "Uscita") if showing(b)],
                       what="the page's \"Uscita\" button")[0])
        editor = wait_for(lambda: [d for d in shown(descendants(app, pyatspi.ROLE_DIALOG))
                                   if descendants(d, pyatspi.ROLE_TEXT, "Importo (€)")],
                          what="the movement editor")[0]
        find(editor, pyatspi.ROLE_TEXT, "Importo (€)").queryEditableText().setTextContents("4,50")
        confirm = find_button(editor, "Aggiungi")
        wait_for(lambda: confirm.getState().contains(pyatspi.STATE_ENABLED), what="\"Aggiungi\" enabled")
        press(confirm)
        text = dismiss_alert(app, "Non riesco a salvare i movimenti: ")
        check("movimenti.json" in text, "the store's own message names the file: %r" % text)
        check(open(session.ledger_file(), "rb").read() == before, "the book file is as it was")

        code = session.terminate()
        check(code == 0, "SIGTERM still ends the application with 0, not %r" % code)
        check(open(session.ledger_file(), "rb").read() == before, "the book file is still as it was")
        check(sorted(os.listdir(session.data)) == ["movimenti.json"], "nothing was written in the folder: %r"
              % sorted(os.listdir(session.data)))
    finally:
        make_writable(session.data)


def main():
    session = Session(sys.argv[1])
    try:
        scenario(session)
    except Failure as failure:
        print("FAILED:", failure, file=sys.stderr)
        session.close()
        sys.exit(1)
    session.close()
    print("passed")


if __name__ == "__main__":
    main()
