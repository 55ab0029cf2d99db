"""The movements screens as a screen reader's user meets them, with the accessibility bus listening all the
time: an expense added from the start card with a category, a share and an attachment chosen over the bus,
then edited, deleted with the list's confirmation, and a bank statement imported. Every control of the
editor and of the import sheet is heard with a name, the values show in the names, and the book on disk
follows each step."""

import ctypes
import os
import time

import pyatspi

from e2e_support import (
    application, check, descendants, find, find_button, main, press, showing, shown, wait_for)
from editor import Keyboard

KEY_RETURN = 0xFF0D
KEY_DELETE = 0xFFFF

STATEMENT = (
    "Data;Importo;Descrizione\n"
    "02/03/2026;-42,80;Spesa al mercato di quartiere con tutta la famiglia, compresi i nonni arrivati da lontano\n"
    "03/03/2026;1.850,00;Stipendio\n"
)

# The roles a reader announces by name: a control without one is heard as its role alone.
NAMED_ROLES = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX,
               pyatspi.ROLE_TEXT, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_IMAGE, pyatspi.ROLE_TOGGLE_BUTTON)


def unnamed(root):
    """The shown controls under root that a reader would announce without a name."""
    found = []
    for role in NAMED_ROLES:
        for node in descendants(root, role):
            if showing(node) and not (node.name or "").strip():
                found.append("%s in %r" % (node.getRoleName(), node.parent.name if node.parent else None))
    return found


def dialog_named(app, name):
    return ([d for d in descendants(app, pyatspi.ROLE_DIALOG, name) if showing(d)] or [None])[0]


def names_under(root):
    return [node.name for node in descendants(root) if showing(node) and node.name]


def saved_when(session, predicate, what):
    def look():
        try:
            book = session.read_book()
        except (OSError, ValueError):
            return None
        return book if predicate(book) else None
    return wait_for(look, what=what)


def editable(node):
    try:
        node.queryEditableText()
        return True
    except Exception:
        return False


def choose_file(app, title, path):
    """Types the path into the file panel's name field and opens it."""
    panel = wait_for(lambda: (shown(descendants(app, pyatspi.ROLE_DIALOG, title))
                              or shown(descendants(app, pyatspi.ROLE_FILE_CHOOSER)) or [None])[0],
                     what="the file panel %r" % title)
    field = wait_for(lambda: ([t for t in descendants(panel, pyatspi.ROLE_TEXT) if showing(t) and editable(t)]
                              or [None])[-1], what="the file name field")
    field.queryEditableText().setTextContents(path)
    for name in ("Apri", "Open", "Scegli", "Choose"):
        buttons = [b for b in descendants(panel, pyatspi.ROLE_PUSH_BUTTON, name) if showing(b)]
        if buttons:
            press(buttons[0])
            return
    raise AssertionError("no button opens the chosen file")


LIST_ROLES = (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE)


def movements_list(app):
    return wait_for(lambda: ([t for t in descendants(app, None, "Movimenti")
                              if t.getRole() in LIST_ROLES and showing(t)] or [None])[0], what="the movements list")


def tap(keyboard, keysym):
    """One press and release of a key, as the keyboard sends it to the focused window."""
    code = keyboard.x11.XKeysymToKeycode(keyboard.display, keysym)
    for down in (1, 0):
        keyboard.xtst.XTestFakeKeyEvent(keyboard.display, code, down, 0)
        keyboard.x11.XFlush(keyboard.display)
        time.sleep(0.05)


def click(keyboard, node):
    """A click of the pointer's first button in the middle of the node, as a user's hand makes it."""
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xtst = keyboard.xtst
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeMotionEvent(keyboard.display, -1, x + width // 2, y + height // 2, 0)
    keyboard.x11.XFlush(keyboard.display)
    time.sleep(0.2)
    for down in (1, 0):
        xtst.XTestFakeButtonEvent(keyboard.display, 1, down, 0)
        keyboard.x11.XFlush(keyboard.display)
        time.sleep(0.1)


def select_row(app, keyboard, amount):
    """The row whose amount cell reads `amount`, clicked: the list takes the focus with that row current."""
    table = movements_list(app)
    cell = wait_for(lambda: ([c for c in descendants(table, None, amount) if showing(c)] or [None])[0],
                    what="the row of %r" % amount)
    click(keyboard, cell)
    wait_for(lambda: cell.getState().contains(pyatspi.STATE_SELECTED), what="the row selected")
    return table


def scenario(session):
    anna = "5B7A6A3C-3A1E-4F0B-9A55-0D6C1A1E2B44"
    session.write_book({"version": 7, "transactions": [], "people": [{"id": anna, "name": "Anna"}]})
    receipt = os.path.join(session.root, "ricevuta della cena.txt")
    with open(receipt, "w", encoding="utf-8") as out:
        out.write("Cena, 12,50 euro\n")
    statement = os.path.join(session.root, "estratto.csv")
    with open(statement, "w", encoding="utf-8") as out:
        out.write(STATEMENT)

    session.launch()
    app = application()
    frame = wait_for(lambda: shown(descendants(app, pyatspi.ROLE_FRAME)), what="the main window")[0]
    # The virtual display has no window manager: a second launch brings the window forward.
    check(session.run_again() == 0, "a second launch brings the window forward")
    x, y, width, height = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    keyboard = Keyboard()
    keyboard.focus_window_at(x + width // 2, y + height // 2)

    # --- Add: the start card, then every choice over the bus.
    press(find(app, None, "Registra una spesa"))
    editor = wait_for(lambda: dialog_named(app, "Nuovo movimento"), what="the editor")
    amount = find(editor, pyatspi.ROLE_TEXT, "Importo (€)")
    amount.queryEditableText().setTextContents("12,50")
    tile = find(editor, pyatspi.ROLE_RADIO_BUTTON, "Ristoranti e bar")
    press(tile)
    wait_for(lambda: tile.getState().contains(pyatspi.STATE_CHECKED), what="the category chosen over the bus")
    share = find(editor, pyatspi.ROLE_CHECK_BOX, "Anna")
    press(share)
    # The share and the user's part are heard with their amounts.
    wait_for(lambda: share.name == "Anna, 6,25\u00a0€", what="Anna's share in her toggle's name")
    wait_for(lambda: "La tua parte, 6,25\u00a0€" in names_under(editor), what="the user's part with its amount")
    check(not [n for n in names_under(editor) if n == "La tua parte"], "the user's part is not heard bare")

    press(find_button(editor, "Aggiungi allegato…"))
    choose_file(app, "Aggiungi allegato…", receipt)
    find_button(editor, "Anteprima «ricevuta della cena.txt»")
    find_button(editor, "Rimuovi «ricevuta della cena.txt»")
    problems = unnamed(editor)
    check(not problems, "every control of the editor has a name: %r" % problems)
    press(find_button(editor, "Aggiungi"))
    wait_for(lambda: dialog_named(app, "Nuovo movimento") is None, what="the editor to close")
    book = saved_when(session, lambda b: len(b.get("transactions", [])) == 1, "the movement on disk")
    movement = book["transactions"][0]
    check(movement["category"] == "ristoranti", "the category chosen: %r" % movement)
    check(float(movement["amount"]) == 12.5, "the amount typed: %r" % movement)
    check([float(s["amount"]) for s in movement["shares"]] == [6.25], "Anna's share: %r" % movement)
    check([a["originalName"] for a in movement["attachments"]] == ["ricevuta della cena.txt"],
          "the attachment: %r" % movement)

    # --- Edit: the row chosen and opened with Return, a new amount, the share following it.
    select_row(app, keyboard, "-12,50\u00a0€")
    tap(keyboard, KEY_RETURN)
    editor = wait_for(lambda: dialog_named(app, "Modifica movimento"), what="the editor on the movement")
    find(editor, pyatspi.ROLE_TEXT, "Importo (€)").queryEditableText().setTextContents("20")
    wait_for(lambda: find(editor, pyatspi.ROLE_CHECK_BOX, "Anna, 10,00\u00a0€"), what="the share of the new amount")
    problems = unnamed(editor)
    check(not problems, "every control of the stored movement's editor has a name: %r" % problems)
    press(find_button(editor, "Salva"))
    wait_for(lambda: dialog_named(app, "Modifica movimento") is None, what="the editor to close after Salva")
    saved_when(session, lambda b: [float(t["amount"]) for t in b.get("transactions", [])] == [20.0],
               "the new amount on disk")

    # --- Delete: the list's Delete key and its confirmation.
    select_row(app, keyboard, "-20,00\u00a0€")
    tap(keyboard, KEY_DELETE)
    confirm = wait_for(lambda: ([b for b in descendants(app, pyatspi.ROLE_PUSH_BUTTON, "Elimina") if showing(b)]
                                or [None])[0], what="the deletion's confirmation")
    press(confirm)
    saved_when(session, lambda b: not b.get("transactions"), "the movement deleted on disk")

    # --- Import: the File menu's command, the file panel, the sheet heard whole, "Importa".
    press(find(app, pyatspi.ROLE_MENU_ITEM, "Importa estratto conto CSV…"))
    choose_file(app, "Importa estratto conto CSV…", statement)
    button = find_button(app, "Importa 2 movimenti", timeout=60)
    wait_for(lambda: button.getState().contains(pyatspi.STATE_ENABLED), what="the import button")
    sheet = wait_for(lambda: ([d for d in shown(descendants(app, pyatspi.ROLE_DIALOG))
                               if descendants(d, None, "Importa 2 movimenti")] or [None])[0], what="the sheet")
    problems = unnamed(sheet)
    check(not problems, "every control of the import sheet has a name: %r" % problems)
    # A preview row says its date, its whole description and its amount.
    rows = [n for n in names_under(sheet) if "compresi i nonni arrivati da lontano" in n]
    check(rows and rows[0].endswith("-42,80\u00a0€"), "the long row is heard whole: %r" % rows)
    press(button)
    ok = wait_for(lambda: ([b for d in shown(descendants(app, pyatspi.ROLE_DIALOG))
                            + shown(descendants(app, pyatspi.ROLE_ALERT))
                            for b in descendants(d, pyatspi.ROLE_PUSH_BUTTON, "OK") if showing(b)] or [None])[0],
                  what="the summary")
    press(ok)
    saved_when(session, lambda b: len(b.get("transactions", [])) == 2, "the statement's two movements on disk")

    check(session.terminate() == 0, "SIGTERM ends the application with 0")


if __name__ == "__main__":
    main(scenario)
