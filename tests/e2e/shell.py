"""The application as a user meets it: the window with its pages and toolbar, the settings window, a
second launch, and quitting by SIGTERM with every due movement posted once and one backup made."""

import datetime
import json
import os
import shutil
import subprocess
import tempfile
import uuid

import pyatspi

from e2e_support import application, check, descendants, find, find_button, main, press, pump_events, showing, wait_for


def book_with_a_due_monthly_rule(now):
    month = now.month - 2
    year = now.year
    if month < 1:
        month += 12
        year -= 1
    start = datetime.datetime(year, month, 1, 12, tzinfo=datetime.timezone.utc)
    rule = {
        "id": str(uuid.uuid4()).upper(),
        "kind": "expense",
        "amount": "750",
        "category": "casa",
        "account": "principale",
        "note": "Affitto",
        "frequency": "monthly",
        "startDate": start.strftime("%Y-%m-%dT%H:%M:%SZ"),
    }
    this_month = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)
    expected = 3 if now >= this_month else 2
    return {"version": 7, "transactions": [], "recurringRules": [rule]}, expected


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    book, due = book_with_a_due_monthly_rule(now)
    session.write_book(book)
    session.launch()
    app = application()

    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    check("Movimenti" in frame.name, "the window opens on the movements page, not %r" % frame.name)

    # The sidebar's rows and the toolbar's buttons, by role and name.
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")
    # A row's name also carries its badge's number ("Avvisi 1").
    rows = [r.name for r in descendants(sidebar, pyatspi.ROLE_LIST_ITEM)]
    for page in ("Movimenti", "Grafici", "Avvisi", "Cerca", "Budget", "Conti", "Lavoro"):
        check(any(r == page or r.startswith(page + " ") for r in rows), "the page %r in the sidebar: %r" % (page, rows))
    for button in ("Mese precedente", "Mese successivo", "Nuovo movimento", "Importa ed esporta", "Impostazioni"):
        find_button(app, button)

    # Switching pages: the window's title follows, the month navigation leaves the accounts page.
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Grafici"))
    wait_for(lambda: "Grafici" in frame.name, what="the charts page")

    # Back and forth between two pages kept while away: a reader hears of the pages, not of each of
    # the widgets inside them (hundreds of messages on the bus per switch, most of its time), and the
    # page shown again reads as shown, down to its tiles.
    showing_events = []
    pyatspi.Registry.registerEventListener(showing_events.append, "object:state-changed:showing")
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Movimenti"))
    wait_for(lambda: "Movimenti" in frame.name, what="the movements page again")
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Grafici"))
    wait_for(lambda: "Grafici" in frame.name, what="the charts page again")
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Movimenti"))
    wait_for(lambda: "Movimenti" in frame.name, what="the movements page once more")
    pump_events()
    pyatspi.Registry.deregisterEventListener(showing_events.append, "object:state-changed:showing")
    check(len(showing_events) <= 24, "a few showing events over three page switches, not %d" % len(showing_events))
    tiles = [t for t in descendants(app, None) if t.name.startswith("Entrate") and showing(t)]
    check(tiles, "the movements page's income tile reads as shown")
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Conti"))
    wait_for(lambda: "Conti" in frame.name, what="the accounts page")
    wait_for(lambda: not [b for b in descendants(app, None, "Mese precedente") if showing(b)],
             what="the month navigation to leave")

    # The settings window opens from the toolbar and closes again. While it is being made no reader can
    # reach its widgets: it is told nothing of their names being set, one message on the bus each.
    name_events = []
    pyatspi.Registry.registerEventListener(name_events.append, "object:property-change:accessible-name")
    press(find_button(app, "Impostazioni"))
    settings = wait_for(lambda: [w for w in descendants(app, pyatspi.ROLE_DIALOG, "Impostazioni") if showing(w)],
                        what="the settings window")[0]
    pump_events()
    pyatspi.Registry.deregisterEventListener(name_events.append, "object:property-change:accessible-name")
    check(len(name_events) <= 5, "no names told while the settings window is made, not %d" % len(name_events))
    press(find_button(settings, "Chiudi"))
    wait_for(lambda: not [w for w in descendants(app, pyatspi.ROLE_DIALOG, "Impostazioni") if showing(w)],
             what="the settings window to close")

    # A second launch brings the running window forward and leaves at once.
    check(session.run_again() == 0, "the second launch exits 0")
    check(session.process.poll() is None, "the first instance keeps running")

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)
    check(not os.path.exists(os.path.join(session.data, ".orvanta.lock")), "the lock is freed")
    saved = session.read_book()
    check(saved["version"] == 7, "the book is a valid ledger file")
    posted = [t for t in saved["transactions"] if t.get("recurring") == book["recurringRules"][0]["id"]]
    check(len(posted) == due, "every due movement is posted once: %d, expected %d" % (len(posted), due))
    backups = os.listdir(os.path.join(session.data, "Backup"))
    check(len(backups) == 1, "one backup: %r" % backups)


def install_check(build):
    """The install adds the program, the desktop file, the icon and the catalogues; the desktop file is valid."""
    prefix = tempfile.mkdtemp(prefix="orvanta-install-")
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
    for part in ("bin/orvanta", "share/applications/orvanta.desktop",
                 "share/icons/hicolor/scalable/apps/orvanta.svg",
                 "share/locale/en/LC_MESSAGES/orvanta.mo"):
        check(os.path.exists(os.path.join(prefix, part)), "installed: " + part)
    validated = subprocess.run(["desktop-file-validate", os.path.join(prefix, "share/applications/orvanta.desktop")])
    shutil.rmtree(prefix, ignore_errors=True)
    check(validated.returncode == 0, "the desktop file is valid")


def run(session):
    scenario(session)
    install_check(session.build)


if __name__ == "__main__":
    main(run)
