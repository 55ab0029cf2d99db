"""The work and alerts pages as a user takes them: the salary reminder switched on and moved to the 5th and
back to the 27th, a period out of work reported with a note and then ended through the unemployment
editor; on the alerts page the possible duplicates switched off, so their alert goes. The book and the
settings are checked on disk."""

import datetime
import json
import os
import re
import uuid

import pyatspi

from e2e_support import (
    application, check, descendants, find, find_button, main, press, showing, shown, wait_for)


def book(now):
    day = datetime.datetime(now.year, now.month, now.day, 12, tzinfo=datetime.timezone.utc)

    def dinner():
        return {
            "id": str(uuid.uuid4()).upper(),
            "kind": "expense",
            "amount": "86.4",
            "category": "ristoranti",
            "account": "principale",
            "note": "Ristorante Da Mario",
            "attachments": [],
            "date": day.strftime("%Y-%m-%dT%H:%M:%SZ"),
        }
    # Income enough that the month does not close in the red.
    income = dict(dinner(), kind="income", amount="2000", category="altre-entrate", note="Rimborso")
    return {"version": 7, "transactions": [dinner(), dinner(), income]}


def settings_text(session):
    path = os.path.join(session.env["XDG_CONFIG_HOME"], "Orvanta", "Orvanta.conf")
    try:
        with open(path, encoding="utf-8") as source:
            return source.read()
    except OSError:
        return ""


def stored_reminder(session):
    """(isEnabled, day) of the reminder in the settings file, or None."""
    text = settings_text(session)
    line = next((l for l in text.splitlines() if l.startswith("salaryReminder=")), None)
    if line is None:
        return None
    enabled = re.search(r'isEnabled\\?"\s*:\s*(true|false)', line)
    day = re.search(r'day\\?"\s*:\s*(\d+)', line)
    if not enabled or not day:
        return None
    return enabled.group(1) == "true", int(day.group(1))


def saved_when(session, predicate, what):
    def look():
        saved = session.read_book()
        return saved if predicate(saved) else None
    return wait_for(look, what=what)


def editor_sheet(app):
    """The unemployment editor on screen (a closed one may linger in the tree for a moment)."""
    return wait_for(lambda: (shown(descendants(app, pyatspi.ROLE_DIALOG, "Disoccupazione")) or [None])[0],
                    what="the unemployment editor")


def open_page(app, frame, name):
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")
    # A row's name also carries its badge's number ("Avvisi 2").
    press(wait_for(lambda: next((r for r in descendants(sidebar, pyatspi.ROLE_LIST_ITEM)
                                 if r.name == name or r.name.startswith(name + " ")), None),
                   what="the page %r in the sidebar" % name))
    wait_for(lambda: name in frame.name, what="the page %r" % name)


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    session.write_book(book(now))
    session.launch()
    app = application()
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    open_page(app, frame, "Lavoro")
    check(session.run_again() == 0, "a second launch brings the window forward")

    # The reminder: on, then the 5th, then back to the 27th.
    toggle = find(app, pyatspi.ROLE_CHECK_BOX, "Ricordami di registrare lo stipendio")
    check(not toggle.getState().contains(pyatspi.STATE_CHECKED), "the reminder starts off")
    check(not shown(descendants(app, pyatspi.ROLE_RADIO_BUTTON, "Il 5")), "no day while the reminder is off")
    press(toggle)
    wait_for(lambda: stored_reminder(session) == (True, 27), what="the reminder on for the 27th in the settings")
    press(find(app, pyatspi.ROLE_RADIO_BUTTON, "Il 5"))
    wait_for(lambda: stored_reminder(session) == (True, 5), what="the 5th in the settings")
    press(find(app, pyatspi.ROLE_RADIO_BUTTON, "Il 27"))
    wait_for(lambda: stored_reminder(session) == (True, 27), what="the 27th in the settings")

    # A period out of work from today, with a note.
    press(find_button(app, "Segnala disoccupazione"))
    sheet = editor_sheet(app)
    note = find(sheet, pyatspi.ROLE_TEXT, "Nota")
    note.queryEditableText().setTextContents("Fine contratto")
    press(find_button(sheet, "Salva"))
    saved = saved_when(session, lambda b: len(b.get("unemploymentPeriods", [])) == 1, "the period on disk")
    period = saved["unemploymentPeriods"][0]
    check(period["note"] == "Fine contratto" and not period.get("end"), "an open period with its note: %r" % period)
    check(period["start"] == now.strftime("%Y-%m-%dT12:00:00Z"), "starting today at noon: %r" % period["start"])

    # Back at work: the ending sheet offers only the last day; the start and the note stay.
    press(find_button(app, "Ho ripreso a lavorare"))
    sheet = editor_sheet(app)
    find(sheet, None, "Ultimo giorno di disoccupazione")
    check(not descendants(sheet, pyatspi.ROLE_TEXT, "Nota"), "the ending sheet has no note")
    press(find_button(sheet, "Salva"))
    saved = saved_when(session, lambda b: b["unemploymentPeriods"][0].get("end"), "the period ended on disk")
    ended = saved["unemploymentPeriods"][0]
    check(ended["id"] == period["id"] and ended["start"] == period["start"] and ended["note"] == "Fine contratto",
          "the same period, start and note kept: %r" % ended)
    check(ended["end"] == now.strftime("%Y-%m-%dT12:00:00Z"), "ended today: %r" % ended["end"])
    find_button(app, "Segnala disoccupazione")
    wait_for(lambda: shown(descendants(app, None, "Periodi passati")), what="the past periods")

    # Alerts: the charge entered twice shows, until possible duplicates are switched off.
    open_page(app, frame, "Avvisi")
    wait_for(lambda: shown(descendants(app, None, "Possibile addebito doppio")), what="the duplicate alert")
    duplicates = find(app, pyatspi.ROLE_CHECK_BOX, "Possibili addebiti doppi")
    check(duplicates.getState().contains(pyatspi.STATE_CHECKED), "every kind starts on")
    press(duplicates)
    wait_for(lambda: not shown(descendants(app, None, "Possibile addebito doppio")), what="the duplicate alert gone")
    wait_for(lambda: shown(descendants(app, None, "Nessun avviso: va tutto bene.")), what="the all-clear line")

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)
    text = settings_text(session)
    line = next((l for l in text.splitlines() if l.startswith("alertSettings=")), "")
    check("possibleDuplicate" not in line and "unusualSpending" in line, "the settings keep the switch: %r" % line)
    check(stored_reminder(session) == (True, 27), "the reminder kept: %r" % (stored_reminder(session),))
    final = session.read_book()
    check(len(final["unemploymentPeriods"]) == 1 and len(final["transactions"]) == 3, "the book as left")


if __name__ == "__main__":
    main(scenario)
