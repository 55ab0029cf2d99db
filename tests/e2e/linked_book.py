"""A book file that is a link (here to the book of a sync folder that is not mounted) is neither read nor
replaced: the start says so. An expense added then says it cannot be saved, Ctrl+Q asks before leaving it
unsaved and staying keeps the window; "Esci senza salvare" quits, and the link is as it was."""

import os

import pyatspi

from e2e_support import application, check, descendants, find_button, main, press, showing, shown, wait_for
from editor import CONTROL_L, KEY_N, Keyboard, editor_dialog
from movements import count_label
from readonly_folder import alert_saying, dismiss_alert

KEY_Q = 0x0071
QUESTION = "Le ultime modifiche non sono salvate: se esci ora, andranno perse."


def add_expense(app, frame, amount):
    """A new expense through the editor that Ctrl+N opens (an empty book's page has no "Uscita")."""
    press_keys(frame, KEY_N)
    editor = wait_for(lambda: editor_dialog(app), what="the movement editor")
    descendants(editor, pyatspi.ROLE_TEXT, "Importo (€)")[0].queryEditableText().setTextContents(amount)
    confirm = find_button(editor, "Aggiungi")
    wait_for(lambda: confirm.getState().contains(pyatspi.STATE_ENABLED), what="\"Aggiungi\" enabled")
    press(confirm)


def press_keys(frame, key):
    """Ctrl and the key in the main window (no window manager gives it the keyboard: the scenario does)."""
    x, y, width, height = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    keyboard = Keyboard()
    keyboard.focus_window_at(x + width // 2, y + height // 2)
    keyboard.chord(CONTROL_L, key)


def quit_by_keyboard(frame):
    press_keys(frame, KEY_Q)


def question_buttons(app):
    """The buttons of the question asked before quitting without the last changes."""
    label = wait_for(lambda: alert_saying(app, QUESTION), what="the question before quitting unsaved")
    for window in shown(descendants(app, pyatspi.ROLE_DIALOG) + descendants(app, pyatspi.ROLE_ALERT)):
        if descendants(window, None, label.name):
            return [b for b in descendants(window, pyatspi.ROLE_PUSH_BUTTON) if showing(b)]
    return []


def answer_question(app, quit_anyway):
    buttons = question_buttons(app)
    chosen = [b for b in buttons if (b.name == "Esci senza salvare") == quit_anyway]
    check(chosen, "the question offers %s: %r" % ("to quit anyway" if quit_anyway else "to stay",
                                                  [b.name for b in buttons]))
    press(chosen[0])


def scenario(session):
    target = os.path.join(session.root, "sincronizzata", "movimenti.json")
    os.symlink(target, session.ledger_file())
    session.launch()
    app = application()
    frame = wait_for(lambda: shown(descendants(app, pyatspi.ROLE_FRAME)), what="the main window")[0]
    text = dismiss_alert(app, "Il file dei movimenti è un collegamento a «")
    check(target in text, "the start names where the link points: %r" % text)

    add_expense(app, frame, "4,50")
    text = dismiss_alert(app, "Non riesco a salvare i movimenti: ")
    check("collegamento" in text, "the change is told why it is not saved: %r" % text)

    quit_by_keyboard(frame)
    answer_question(app, quit_anyway=False)
    wait_for(lambda: not alert_saying(app, QUESTION), what="the question to close")
    check(session.process.poll() is None, "staying keeps the program running")
    wait_for(lambda: count_label(app, 1), what="the expense still in the window")

    quit_by_keyboard(frame)
    answer_question(app, quit_anyway=True)
    code = session.process.wait(timeout=90)
    check(code == 0, "quitting without saving ends with 0, not %r" % code)
    check(os.path.islink(session.ledger_file()) and os.readlink(session.ledger_file()) == target,
          "the book file is still the link")
    check(not os.path.exists(os.path.dirname(target)), "nothing was written where the link points")


if __name__ == "__main__":
    main(scenario)
