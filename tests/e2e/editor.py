"""Recording an expense as a user does: Ctrl+N opens the movement editor, the amount is typed, a category is
picked in the grid and "Aggiungi" confirms; the movement is then in the book file on disk."""

import ctypes
import time

import pyatspi

from e2e_support import application, check, descendants, find, find_button, main, press, showing, wait_for

class Keyboard:
    """Keys and focus through the X server's test extension, as a user's keyboard would send them (the
    accessibility registry was started without the display and cannot synthesize keys itself)."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        self.x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        check(self.display, "the virtual display opens")

    def focus_window_at(self, x, y):
        """Gives the keyboard focus to the top-level window at (x, y), as a click on it would."""
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.3)
        root = self.x11.XDefaultRootWindow(self.display)
        root_return, child = ctypes.c_ulong(), ctypes.c_ulong()
        ints = [ctypes.c_int() for _ in range(4)]
        mask = ctypes.c_uint()
        self.x11.XQueryPointer(self.display, root, ctypes.byref(root_return), ctypes.byref(child),
                               *[ctypes.byref(i) for i in ints], ctypes.byref(mask))
        check(child.value, "a window under the pointer")
        self.x11.XSetInputFocus(self.display, child.value, 2, 0)  # RevertToParent, CurrentTime
        self.x11.XFlush(self.display)
        time.sleep(0.5)

    def chord(self, modifier_keysym, keysym):
        modifier = self.x11.XKeysymToKeycode(self.display, modifier_keysym)
        key = self.x11.XKeysymToKeycode(self.display, keysym)
        for code, down in ((modifier, True), (key, True), (key, False), (modifier, False)):
            self.xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
            self.x11.XFlush(self.display)
            time.sleep(0.05)


CONTROL_L = 0xFFE3
KEY_N = 0x006E


def editor_dialog(app):
    found = [d for d in descendants(app, pyatspi.ROLE_DIALOG, "Nuovo movimento") if showing(d)]
    return found[0] if found else None


def scenario(session):
    session.write_book({"version": 7, "transactions": []})
    session.launch()
    app = application()
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    wait_for(lambda: showing(frame), what="the main window on screen")
    # No window manager gives the window the keyboard: the scenario does, then presses Ctrl+N.
    x, y, width, height = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    keyboard = Keyboard()
    keyboard.focus_window_at(x + width // 2, y + height // 2)
    keyboard.chord(CONTROL_L, KEY_N)
    editor = wait_for(lambda: editor_dialog(app), timeout=30, what="the editor opened by Ctrl+N")

    amount = find(editor, pyatspi.ROLE_TEXT, "Importo (€)")
    confirm = find_button(editor, "Aggiungi")
    check(not confirm.getState().contains(pyatspi.STATE_ENABLED) or not confirm.getState().contains(
        pyatspi.STATE_SENSITIVE), "\"Aggiungi\" waits for an amount")
    amount.queryEditableText().setTextContents("12,50")
    wait_for(lambda: confirm.getState().contains(pyatspi.STATE_ENABLED), what="\"Aggiungi\" enabled by the amount")

    tile = find(editor, pyatspi.ROLE_RADIO_BUTTON, "Ristoranti e bar")
    press(tile)
    wait_for(lambda: tile.getState().contains(pyatspi.STATE_CHECKED), what="the category tile chosen")
    note = find(editor, pyatspi.ROLE_TEXT, "Nota")
    note.queryEditableText().setTextContents("Pizza con Anna")
    press(confirm)
    wait_for(lambda: editor_dialog(app) is None, what="the editor to close")

    def saved():
        book = session.read_book()
        return book["transactions"] if book.get("transactions") else None

    movements = wait_for(saved, what="the movement in the book file")
    check(len(movements) == 1, "one movement: %r" % movements)
    movement = movements[0]
    check(movement["kind"] == "expense", "an expense: %r" % movement)
    check(float(movement["amount"]) == 12.5, "the amount typed: %r" % movement["amount"])
    check(movement["category"] == "ristoranti", "the category picked: %r" % movement["category"])
    check(movement["note"] == "Pizza con Anna", "the note typed: %r" % movement["note"])

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)


if __name__ == "__main__":
    main(scenario)
