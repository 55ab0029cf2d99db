"""The what-if page as a user meets it: open "Simulazioni" from the sidebar, read the monthly saving of
the last three months, add a different income and raise it with its stepper, add a new monthly expense and
type its amount, watch the card follow, then clear everything with "Azzera". The changes live in the
running program only: the book on disk is left exactly as it was."""

import datetime
import uuid

import pyatspi

from e2e_support import application, check, descendants, find, find_button, main, press, showing, wait_for
from insights_support import months_before


def movement(kind, amount, category, when):
    return {
        "id": str(uuid.uuid4()).upper(),
        "kind": kind,
        "amount": amount,
        "category": category,
        "account": "principale",
        "note": "",
        "date": when.strftime("%Y-%m-%dT%H:%M:%SZ"),
    }


def shown(app, role, name):
    return [node for node in descendants(app, role, name) if showing(node)]


def euro(text):
    return text.replace(" ", "\u00a0") + "\u00a0€"


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    transactions = []
    for first in months_before(now, 3):
        transactions.append(movement("income", "1500", "stipendio", first))
        transactions.append(movement("expense", "500", "spesa", first + datetime.timedelta(days=4)))
        transactions.append(movement("expense", "200", "bollette", first + datetime.timedelta(days=8)))
    book = {"version": 7, "transactions": transactions}
    session.write_book(book)
    with open(session.ledger_file(), "rb") as source:
        written = source.read()

    session.launch()
    app = application()
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Simulazioni"))
    wait_for(lambda: "Simulazioni" in frame.name, what="the scenarios page")

    # As things stand: 1,500 in, 700 out, 800 saved a month, no difference, nothing to reset.
    wait_for(lambda: len(shown(app, pyatspi.ROLE_LABEL, euro("800,00"))) == 2, what="800 saved now and with changes")
    check(shown(app, pyatspi.ROLE_LABEL, euro("0,00")), "a zero difference over a year")
    check(not shown(app, None, "Azzera"), "no Azzera without changes")

    # A different income from the menu of "Aggiungi una modifica" (its items are the button's children),
    # +10 % to begin with, raised by the stepper to +20 %.
    add = find_button(app, "Aggiungi una modifica")
    press(find(add, pyatspi.ROLE_MENU_ITEM, "Entrate diverse"))
    # The stepper names the change it acts on.
    stepper = wait_for(lambda: (shown(app, None, "Variazione percentuale «Entrate»") or [None])[0],
                       what="the percent stepper")
    value = stepper.queryValue()
    check(round(value.currentValue) == 10, "a new income change starts at +10 %%, not %r" % value.currentValue)
    check(round(value.minimumValue) == -100 and round(value.maximumValue) == 300, "the stepper runs from -100 to 300")
    value.currentValue = 20
    # 1,800 in, 700 out: 1,100 a month, 3,600 more in a year.
    wait_for(lambda: shown(app, pyatspi.ROLE_LABEL, euro("1.100,00")), what="the card after the stepper")
    check(shown(app, pyatspi.ROLE_LABEL, "+" + euro("3.600,00")), "the yearly difference with its sign")
    find_button(app, "Azzera")

    # A new monthly expense: 50 at first, then an expense taken away; letters leave it in force.
    press(find(add, pyatspi.ROLE_MENU_ITEM, "Una spesa mensile nuova"))
    field = wait_for(lambda: (shown(app, pyatspi.ROLE_TEXT, "Spesa mensile nuova di") or [None])[0],
                     what="the amount field")
    wait_for(lambda: shown(app, pyatspi.ROLE_LABEL, euro("1.050,00")), what="50 more expenses a month")
    field.queryEditableText().setTextContents("-80")
    wait_for(lambda: shown(app, pyatspi.ROLE_LABEL, euro("1.180,00")), what="80 of expenses taken away")
    field.queryEditableText().setTextContents("ottanta")
    check(shown(app, pyatspi.ROLE_LABEL, euro("1.180,00")), "letters leave the last amount in force")

    # Azzera: no change left, the card back to things as they stand.
    press(find_button(app, "Azzera"))
    wait_for(lambda: not shown(app, None, "Azzera"), what="Azzera to go")
    wait_for(lambda: len(shown(app, pyatspi.ROLE_LABEL, euro("800,00"))) == 2, what="the card as things stand")
    check(not shown(app, None, "Variazione percentuale «Entrate»"), "no row left")

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)
    with open(session.ledger_file(), "rb") as source:
        check(source.read() == written, "the scenarios page never writes the book")


def run(session):
    scenario(session)


if __name__ == "__main__":
    main(run)
