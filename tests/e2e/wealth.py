"""The wealth page as a user meets it: open "Patrimonio" from the sidebar, add a loan through the loan
editor (name, principal, a rate written with a comma, months, instalments not recorded) after one refusal,
and an asset with today's value; both land in the book on disk and in the page's tiles."""

import datetime
import time

import pyatspi

from e2e_support import (
    application, check, descendants, find, find_button, focus, main, press, showing, shown,
    type_into, wait_for)


def dialog(app, title):
    return wait_for(lambda: shown(descendants(app, pyatspi.ROLE_DIALOG, title)), what="the sheet %r" % title)[0]


def closed(app, title):
    wait_for(lambda: not shown(descendants(app, pyatspi.ROLE_DIALOG, title)), what="the sheet %r to close" % title)


def saved_when(session, predicate, what):
    def look():
        saved = session.read_book()
        return saved if predicate(saved) else None
    return wait_for(look, what=what)


def euro(text):
    return text.replace(" ", "\u00a0") + "\u00a0€"


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    day = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)
    session.write_book({"version": 7, "transactions": [{
        "id": "6F1C2B9E-8B9B-4C55-9F0A-3C1D2E4F5A60", "kind": "income", "amount": "2000",
        "category": "stipendio", "account": "principale", "note": "", "attachments": [],
        "date": day.strftime("%Y-%m-%dT%H:%M:%SZ")}]})
    session.launch()
    app = application()
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Patrimonio"))
    wait_for(lambda: "Patrimonio" in frame.name, what="the wealth page")
    # The virtual display has no window manager to make the window active; a second launch brings it
    # forward, as a user's click on it would.
    check(session.run_again() == 0, "a second launch brings the window forward")
    find(app, None, "Prestiti e mutui")

    # A loan: refused once for a rate with a percent sign, then stored.
    press(find_button(app, "Nuovo prestito…"))
    editor = dialog(app, "Nuovo prestito")
    type_into(find(editor, pyatspi.ROLE_TEXT, "Nome"), "Mutuo casa")
    type_into(find(editor, pyatspi.ROLE_TEXT, "Capitale (€)"), "100.000")
    rate = find(editor, pyatspi.ROLE_TEXT, "Tasso annuo (%)")
    type_into(rate, "3,5%")
    press(find_button(editor, "Crea"))
    find(editor, None, "Controlla capitale, tasso e numero di rate: devono essere maggiori di zero "
                       "(il tasso può essere zero).")
    check(not session.read_book().get("loans"), "nothing stored after the refusal")
    type_into(rate, "3,5")
    spinners = [n for n in descendants(editor, pyatspi.ROLE_SPIN_BUTTON, "Ritocca di un mese")]
    check(spinners, "the one-month stepper")
    spinners[0].queryValue().currentValue = 120
    wait_for(lambda: shown(descendants(editor, None, "Durata in mesi: 120 (anni: 10)")), what="ten years")
    find(editor, None, "Rata mensile")
    toggle = find(editor, pyatspi.ROLE_CHECK_BOX, "Registra le rate come movimenti ricorrenti")
    press(toggle)
    wait_for(lambda: not toggle.getState().contains(pyatspi.STATE_CHECKED), what="the toggle off")
    press(find_button(editor, "Crea"))
    closed(app, "Nuovo prestito")
    saved = saved_when(session, lambda b: len(b.get("loans", [])) == 1, "the loan on disk")
    loan = saved["loans"][0]
    check(loan["name"] == "Mutuo casa" and loan["principal"] == "100000" and loan["annualRate"] == "3.5"
          and loan["months"] == 120 and not loan.get("recurringRuleID"), "the loan as typed: %r" % loan)
    check(not saved.get("recurringRules"), "no recurring rule with the toggle off")
    find(app, None, "Mutuo casa")

    # An asset with today's value.
    press(find_button(app, "Nuovo bene…"))
    editor = dialog(app, "Nuovo bene")
    type_into(find(editor, pyatspi.ROLE_TEXT, "Nome"), "Auto")
    type_into(find(editor, pyatspi.ROLE_TEXT, "Valore di oggi (€)"), "15.000")
    press(find_button(editor, "Crea"))
    closed(app, "Nuovo bene")
    saved = saved_when(session, lambda b: len(b.get("assets", [])) == 1, "the asset on disk")
    asset = saved["assets"][0]
    check(asset["name"] == "Auto" and asset["symbol"] == "car" and len(asset["valuations"]) == 1
          and asset["valuations"][0]["value"] == "15000", "the asset as typed: %r" % asset)
    wait_for(lambda: shown(descendants(app, None, euro("15.000,00"))), what="the asset's value on the page")

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)


def run(session):
    scenario(session)


if __name__ == "__main__":
    main(run)
