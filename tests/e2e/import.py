"""A bank statement imported as a user would: the toolbar's import command, the file panel, the sheet
with its preview, "Importa", the summary; then the book on disk holds the statement's movements."""

import os

import pyatspi

from e2e_support import application, check, descendants, find, find_button, main, press, pump_events, showing, wait_for

STATEMENT = (
    "Data;Importo;Descrizione\n"
    "02/03/2026;-42,80;Spesa al mercato\n"
    "03/03/2026;1.850,00;Stipendio\n"
    "04/03/2026;-9,99;Abbonamento musica\n"
    "mai;-1,00;Riga rotta\n"
)


def shown(app, role, name=None):
    return [node for node in descendants(app, role, name) if showing(node)]


def editable(node):
    try:
        node.queryEditableText()
        return True
    except Exception:
        return False


def choose_file(app, path):
    """Types the path into the file panel's name field and opens it."""
    panel = wait_for(lambda: (shown(app, pyatspi.ROLE_DIALOG, "Importa estratto conto CSV…")
                              or shown(app, pyatspi.ROLE_FILE_CHOOSER) or [None])[0], what="the file panel")
    field = wait_for(lambda: ([t for t in descendants(panel, pyatspi.ROLE_TEXT) if showing(t) and editable(t)]
                              or [None])[-1], what="the file name field")
    field.queryEditableText().setTextContents(path)
    for name in ("Apri", "Open", "Scegli", "Choose"):
        buttons = [b for b in descendants(panel, pyatspi.ROLE_PUSH_BUTTON, name) if showing(b)]
        if buttons:
            press(buttons[0])
            return
    raise AssertionError("no button opens the chosen file")


def scenario(session):
    statement = os.path.join(session.root, "estratto.csv")
    with open(statement, "w", encoding="utf-8") as out:
        out.write(STATEMENT)
    session.launch()
    app = application()
    wait_for(lambda: shown(app, pyatspi.ROLE_FRAME), what="the main window")

    # The command of the File menu (the toolbar's "Importa ed esporta" menu holds the same one).
    press(find(app, pyatspi.ROLE_MENU_ITEM, "Importa estratto conto CSV…"))
    # A reader hears of the sheet, and reads what it holds when it learns of it: not of each of the
    # sheet's widgets as shown, one message on the bus each, in the turn that shows it.
    shown_events = []
    def heard(event):
        if event.detail1 == 1:
            shown_events.append(event)
    pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing")
    choose_file(app, statement)

    # The sheet: three movements recognised, the broken row counted apart.
    button = find_button(app, "Importa 3 movimenti", timeout=60)
    wait_for(lambda: button.getState().contains(pyatspi.STATE_ENABLED), what="the import button")
    pump_events()
    pyatspi.Registry.deregisterEventListener(heard, "object:state-changed:showing")
    check(len(shown_events) <= 10, "a few widgets told as shown when the sheet opens, not %d" % len(shown_events))
    # The group of rows that cannot be imported, closed at first (a toggle of its own kind).
    wait_for(lambda: [n for n in descendants(app, None, "1 riga non importabile") if showing(n)],
             what="the problem rows' group")
    press(button)

    ok = wait_for(lambda: ([b for d in shown(app, pyatspi.ROLE_DIALOG) + shown(app, pyatspi.ROLE_ALERT)
                            for b in descendants(d, pyatspi.ROLE_PUSH_BUTTON, "OK") if showing(b)] or [None])[0],
                  what="the summary")
    summary_texts = [node.name for node in descendants(app, pyatspi.ROLE_LABEL) if showing(node)]
    check(any("Importati 3 movimenti." in text for text in summary_texts),
          "the summary says three were imported: %r" % summary_texts)
    press(ok)
    wait_for(lambda: not [b for b in descendants(app, None, "Importa 3 movimenti") if showing(b)],
             what="the sheet to close")

    # The writer runs in the background; the file follows within moments.
    def imported():
        book = session.read_book()
        return book if len(book.get("transactions", [])) == 3 else None
    book = wait_for(imported, what="three movements in the book file")
    notes = sorted(t.get("note", "") for t in book["transactions"])
    check(notes == ["Abbonamento musica", "Spesa al mercato", "Stipendio"], "the notes on disk: %r" % notes)
    kinds = sorted(t["kind"] for t in book["transactions"])
    check(kinds == ["expense", "expense", "income"], "the kinds on disk: %r" % kinds)
    amounts = sorted(float(t["amount"]) for t in book["transactions"])
    check(amounts == [9.99, 42.8, 1850.0], "the amounts on disk: %r" % amounts)

    check(session.terminate() == 0, "SIGTERM ends the application with 0")


if __name__ == "__main__":
    main(scenario)
