"""The movements page as a user meets it: the month's list with its count, one movement picked with the
mouse and deleted with the Delete key after the confirmation, then the rest selected with Ctrl+A and
deleted, leaving the empty month's view; the book on disk loses exactly those movements."""

import ctypes
import datetime

import pyatspi

from e2e_support import (
    application, check, descendants, find, find_button, main, movement, movements_list, press, showing, wait_for)


def book_of_two_months(now):
    first = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)
    earlier = first - datetime.timedelta(days=10)
    shown = [movement(first, "Pane", "3.2"), movement(first, "Cinema", "18"),
             movement(first, "Stipendio di prova", "1500", kind="income", category="stipendio")]
    kept = movement(earlier, "Mese prima", "40")
    return {"version": 7, "transactions": shown + [kept]}, shown, kept


class Input:
    """The mouse and the keyboard of the virtual display, through the XTest extension, as a user's hands."""

    KEYSYMS = {"Delete": 0xFFFF, "Control_L": 0xFFE3, "a": 0x61}

    def __init__(self):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        check(self.display, "the virtual display opens")

    def click(self, node):
        x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.xtst.XTestFakeMotionEvent(self.display, -1, x + width // 2, y + height // 2, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)

    def key(self, name, down):
        code = self.x11.XKeysymToKeycode(self.display, self.KEYSYMS[name])
        self.xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
        self.x11.XFlush(self.display)

    def tap(self, name, modifier=None):
        if modifier:
            self.key(modifier, True)
        self.key(name, True)
        self.key(name, False)
        if modifier:
            self.key(modifier, False)


def cell_with_text(table, text):
    for cell in descendants(table, None, text):
        if showing(cell):
            return cell
    return None


def count_label(app, count):
    label = ("%d movimento" if count == 1 else "%d movimenti") % count
    return [n for n in descendants(app, pyatspi.ROLE_LABEL, label) if showing(n)]


def confirm(app, title):
    """The deletion confirmation with that title; presses its "Elimina"."""
    def open_dialog():
        for node in descendants(app, None, None):
            try:
                role = node.getRole()
            except Exception:
                continue
            if role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) and showing(node):
                if title in node.name or descendants(node, pyatspi.ROLE_LABEL, title):
                    return node
        return None
    dialog = wait_for(open_dialog, what="the confirmation %r" % title)
    press(find_button(dialog, "Elimina"))
    wait_for(lambda: not showing(dialog), what="the confirmation to close")


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    book, shown, kept = book_of_two_months(now)
    session.write_book(book)
    session.launch()
    app = application()

    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    check("Movimenti" in frame.name, "the window opens on the movements page, not %r" % frame.name)
    table = wait_for(lambda: movements_list(app), what="the list of movements")
    wait_for(lambda: count_label(app, 3), what="the count row with 3 movements")
    for button in ("Uscita", "Entrata"):
        find_button(app, button)

    # One movement: a click on its note selects the row and gives the list the focus; Delete asks.
    hands = Input()
    hands.click(wait_for(lambda: cell_with_text(table, "Cinema"), what="the row of the cinema"))
    wait_for(lambda: cell_with_text(table, "Cinema").getState().contains(pyatspi.STATE_SELECTED),
             what="the row to be selected")
    hands.tap("Delete")
    confirm(app, "Eliminare il movimento?")
    wait_for(lambda: count_label(app, 2), what="the count row with 2 movements")
    saved = session.read_book()
    ids = {t["id"] for t in saved["transactions"]}
    check(shown[1]["id"] not in ids, "the deleted movement left the book on disk")
    check(len(ids) == 3, "only that movement left the book: %d remain" % len(ids))

    # The rest of the month: Ctrl+A in the focused list, Delete, confirm.
    table = wait_for(lambda: movements_list(app), what="the list of movements")
    hands.click(wait_for(lambda: cell_with_text(table, "Pane"), what="the row of the bread"))
    hands.tap("a", modifier="Control_L")
    hands.tap("Delete")
    confirm(app, "Eliminare 2 movimenti?")
    wait_for(lambda: not movements_list(app), what="the list to leave the empty month")
    check(not count_label(app, 0), "an empty month shows no count row")

    saved = session.read_book()
    check([t["id"] for t in saved["transactions"]] == [kept["id"]],
          "only the other month's movement stays on disk: %r" % [t["note"] for t in saved["transactions"]])

    # The previous month still shows its movement.
    press(find_button(app, "Mese precedente"))
    table = wait_for(lambda: movements_list(app), what="the previous month's list")
    wait_for(lambda: cell_with_text(table, "Mese prima"), what="the previous month's movement")
    wait_for(lambda: count_label(app, 1), what="the count row with 1 movement")

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)
    check(len(session.read_book()["transactions"]) == 1, "the book on disk keeps the one movement")


if __name__ == "__main__":
    main(scenario)
