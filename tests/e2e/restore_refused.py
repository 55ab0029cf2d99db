"""A refused restore keeps the changes not yet saved. The data folder cannot be written (a full or read-only
disk), so an expense added says it is not saved; then a listed backup whose ledger file was cut short is
restored: "Ripristino non riuscito: … i movimenti attuali restano come sono." Ctrl+Q asks before leaving
the expense unsaved; once the folder can be written again, Ctrl+Q saves it and quits, and the book file
holds both movements. As root, for whom permissions do not count, the folder is made immutable."""

import datetime
import os
import sys
import tempfile

import pyatspi

from e2e_support import application, check, descendants, main, press, showing, shown, wait_for
from linked_book import add_expense, answer_question, quit_by_keyboard, QUESTION
from movements import count_label
from readonly_folder import alert_saying, dismiss_alert, make_read_only, make_writable, movement
from screen_reader_choices import do_action, gone_dialog, shown_dialog


def scenario(session):
    probe = tempfile.mkdtemp(dir=session.root)
    if not make_read_only(probe):
        print("a folder cannot be made read-only here (no immutable flag): skipped")
        sys.exit(77)
    make_writable(probe)

    today = datetime.datetime.now(datetime.timezone.utc).replace(hour=12, minute=0, second=0, microsecond=0)
    session.write_book({"version": 7, "transactions": [movement(today, "Pane", "3.2")]})
    # A backup dated after every other (so none is due at start), its ledger file cut short.
    damaged = os.path.join(session.data, "Backup", "Orvanta 2030-01-01 10.00.00")
    os.makedirs(damaged)
    with open(session.ledger_file(), "rb") as source, open(os.path.join(damaged, "movimenti.json"), "wb") as out:
        out.write(source.read()[:40])

    session.launch()
    app = application()
    frame = wait_for(lambda: shown(descendants(app, pyatspi.ROLE_FRAME)), what="the main window")[0]
    wait_for(lambda: count_label(app, 1), what="the book's movement")
    make_read_only(session.data)
    try:
        add_expense(app, frame, "4,50")
        dismiss_alert(app, "Non riesco a salvare i movimenti: ")
        wait_for(lambda: count_label(app, 2), what="the expense in the window")

        press(wait_for(lambda: [b for b in descendants(app, pyatspi.ROLE_PUSH_BUTTON, "Impostazioni")
                                if showing(b)], what="the settings button")[0])
        settings = shown_dialog(app, "Impostazioni")
        press(wait_for(lambda: descendants(settings, pyatspi.ROLE_PAGE_TAB, "Backup"), what="the Backup tab")[0])
        listing = wait_for(lambda: (shown(descendants(settings, pyatspi.ROLE_LIST, "Backup disponibili"))
                                    or [None])[0], what="the list of backups")
        rows = wait_for(lambda: descendants(listing, pyatspi.ROLE_LIST_ITEM), what="the backup's row")
        check(len(rows) == 1, "only the damaged backup is listed: %r" % [r.name for r in rows])
        do_action(rows[0], "Ripristina…")
        question = shown_dialog(app, "Ripristinare questo backup?")
        press(wait_for(lambda: [b for b in descendants(question, pyatspi.ROLE_PUSH_BUTTON, "Ripristina")
                                if showing(b)], what="the \"Ripristina\" button")[0])
        gone_dialog(app, "Ripristinare questo backup?")
        error = wait_for(lambda: alert_saying(settings, "Ripristino non riuscito: "), what="the restore's failure")
        check(error.name.endswith("i movimenti attuali restano come sono."), "the failure says why: %r" % error.name)
        check(count_label(app, 2), "the expense is still in the window")
        press(wait_for(lambda: [b for b in descendants(settings, pyatspi.ROLE_PUSH_BUTTON, "Chiudi") if showing(b)],
                       what="the settings' \"Chiudi\"")[0])
        gone_dialog(app, "Impostazioni")

        # While the folder still cannot be written, quitting asks; staying keeps everything.
        quit_by_keyboard(frame)
        answer_question(app, quit_anyway=False)
        wait_for(lambda: not alert_saying(app, QUESTION), what="the question to close")
        check(session.process.poll() is None, "staying keeps the program running")
    finally:
        make_writable(session.data)

    # Room again: Ctrl+Q saves the expense and quits without a question.
    quit_by_keyboard(frame)
    code = session.process.wait(timeout=90)
    check(code == 0, "the quit ends with 0, not %r" % code)
    amounts = sorted(float(t["amount"]) for t in session.read_book()["transactions"])
    check(amounts == [3.2, 4.5], "the book file holds the expense added before the restore: %r" % amounts)


if __name__ == "__main__":
    main(scenario)
