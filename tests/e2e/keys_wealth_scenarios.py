"""The keyboard on the wealth, scenarios and work pages when a control takes a grid's place in the Tab
order or goes away under the focus, with real keys (XTest) and the focus as the accessibility bus reports
it. On "Patrimonio" an unfolded amortisation plan is one stop right after its toggle: the arrows move in it,
one Tab leaves it for the next loan and, from the last loan's plan, for "Nuovo bene…"; a folded plan is no
stop; the last loan deleted with Space hands the keyboard to the same button of the loan now last, the only
asset to "Nuovo bene…". On "Simulazioni" "Togli" hands the keyboard to the row now in its place, and
"Togli" on the only row and "Azzera" to "Aggiungi una modifica". On "Lavoro" a past period deleted with
Space hands it to the next row, and the day of the month arrowed to the 5th, which hides its picker, to the
option "Il 5". Each change is checked in the book on disk; the keyboard never lands on the sidebar."""

import datetime
import uuid

import pyatspi

from e2e_support import check, descendants, describe, find, in_sidebar, main, open_in_front, shown, wait_for
from wealth_support import SETTLE_TIMEOUT, Keys, named, starting
# Named as the page names them: the loans in the book's order, the asset, the two past periods.
LOANS = (("Auto", 24), ("Mutuo", 2))
ASSETS = ("Barca",)
PLAN = "Piano di ammortamento di «%s»"


def book(now):
    first = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)

    def iso(day):
        return day.strftime("%Y-%m-%dT%H:%M:%SZ")

    loans = [{"id": str(uuid.uuid4()).upper(), "name": name, "principal": "4800", "annualRate": "5", "months": months,
              "firstPayment": iso(first), "accountID": "principale", "categoryID": "casa"} for name, months in LOANS]
    assets = [{"id": str(uuid.uuid4()).upper(), "name": name, "symbol": "car",
               "valuations": [{"date": iso(first), "value": "15000"}]} for name in ASSETS]
    periods = [{"id": str(uuid.uuid4()).upper(), "start": iso(first - datetime.timedelta(days=days + 10)),
                "end": iso(first - datetime.timedelta(days=days)), "note": ""} for days in (40, 200)]
    return {"version": 7, "transactions": [], "loans": loans, "assets": assets, "unemploymentPeriods": periods}






def is_plan(node, loan):
    """The plan's table, or one of its cells (the bus reports the focus on the view's current cell)."""
    try:
        for _ in range(3):
            if node is None:
                return False
            if node.getRole() == pyatspi.ROLE_TABLE and node.name == PLAN % loan:
                return True
            node = node.parent
    except Exception:
        return False
    return False


def wealth(keys):
    auto, mutuo = (name for name, _ in LOANS)
    keys.tab_to(named(PLAN % auto), "the plan's toggle of %r" % auto)
    keys.keyboard.tap("space")
    wait_for(lambda: shown(descendants(keys.app, pyatspi.ROLE_TABLE, PLAN % auto)), SETTLE_TIMEOUT,
             "the plan of %r unfolded" % auto)
    keys.tab(lambda n: is_plan(n, auto), "Tab from the toggle into the plan of %r" % auto)
    keys.press("Down", "Down in the plan of %r" % auto)
    check(is_plan(keys.focus.current, auto), "Down stays in the plan: %s" % describe(keys.focus.current))
    keys.tab(named("Modifica «%s»" % mutuo), "Tab out of the plan of %r" % auto)
    keys.tab(lambda n: is_plan(n, auto), "Shift+Tab back into the plan of %r" % auto, shift=True)
    keys.tab(named(PLAN % auto), "Shift+Tab to the toggle of %r" % auto, shift=True)
    # Folded again, the plan takes no stop.
    keys.keyboard.tap("space")
    wait_for(lambda: not shown(descendants(keys.app, pyatspi.ROLE_TABLE, PLAN % auto)), SETTLE_TIMEOUT,
             "the plan of %r folded" % auto)
    keys.tab(named("Modifica «%s»" % mutuo), "Tab from the folded toggle of %r" % auto)

    # The last loan's plan leads on to the assets.
    keys.tab_to(named(PLAN % mutuo), "the plan's toggle of %r" % mutuo)
    keys.keyboard.tap("space")
    wait_for(lambda: shown(descendants(keys.app, pyatspi.ROLE_TABLE, PLAN % mutuo)), SETTLE_TIMEOUT,
             "the plan of %r unfolded" % mutuo)
    keys.tab(lambda n: is_plan(n, mutuo), "Tab into the plan of %r" % mutuo)
    keys.tab(named("Nuovo bene…"), "Tab out of the plan of %r" % mutuo)

    # The last loan deleted with Space: the same button of the loan now last.
    keys.tab_to(named("Elimina «%s»" % mutuo), "the delete button of %r" % mutuo, shift=True)
    keys.space_then(named("Elimina «%s»" % auto), "deleting %r" % mutuo,
                    lambda: len(keys.session.read_book().get("loans", [])) == 1)
    # The only asset deleted with Space: the button that adds one.
    keys.tab_to(named("Elimina «%s»" % ASSETS[0]), "the delete button of %r" % ASSETS[0])
    keys.space_then(named("Nuovo bene…"), "deleting %r" % ASSETS[0], lambda: not keys.session.read_book().get("assets"))


def scenarios(keys):
    add = "Aggiungi una modifica"
    def picker(node):
        """The new row's category picker, which the bus names by the category shown."""
        return node.getRole() == pyatspi.ROLE_COMBO_BOX
    keys.tab_to(named(add, (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PUSH_BUTTON_MENU)), "%r" % add)

    def add_change():
        # Return opens the menu on its first entry; Return chooses it and the new row takes the focus.
        keys.keyboard.tap("Return")
        find(keys.app, pyatspi.ROLE_MENU_ITEM, "Spendere di più o di meno in una categoria", timeout=SETTLE_TIMEOUT)
        seen = keys.focus.count()
        keys.keyboard.tap("Return")
        keys.settled(seen, picker, "the new row's picker after a change added")

    def togli_count():
        return len([n for n in shown(descendants(keys.app, pyatspi.ROLE_PUSH_BUTTON)) if n.name.startswith("Togli")])

    add_change()
    keys.tab_to(named(add, (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PUSH_BUTTON_MENU)), "%r" % add)
    add_change()
    # The first row's "Togli": the row now in its place keeps the keyboard on its own "Togli".
    keys.tab(starting("Togli"), "Shift+Tab from the second row to the first row's Togli", shift=True)
    keys.space_then(starting("Togli"), "Togli on the first of two rows", lambda: togli_count() == 1)
    # "Azzera" goes with the list it empties: "Aggiungi una modifica" keeps the keyboard.
    keys.tab_to(named("Azzera"), "Azzera")
    keys.space_then(named(add, (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PUSH_BUTTON_MENU)), "Azzera",
                    lambda: togli_count() == 0)
    # "Togli" on the only row, which takes "Azzera" with it.
    add_change()
    keys.tab_to(starting("Togli"), "the only row's Togli")
    keys.space_then(named(add, (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PUSH_BUTTON_MENU)), "Togli on the only row",
                    lambda: togli_count() == 0 and not shown(descendants(keys.app, pyatspi.ROLE_PUSH_BUTTON, "Azzera")))


def work(keys):
    # Past periods, newest first: the first deleted, the next one takes its place and the keyboard.
    keys.tab_to(starting("Elimina «Dal "), "the first past period's delete button")
    keys.space_then(starting("Elimina «Dal "), "deleting the first past period",
                    lambda: len(keys.session.read_book().get("unemploymentPeriods", [])) == 1)
    keys.space_then(lambda n: not in_sidebar(n), "deleting the last past period",
                    lambda: not keys.session.read_book().get("unemploymentPeriods"))

    # The reminder on, "Un altro giorno" (the 1st), then the day picker arrowed to the 5th: the picker goes
    # and its quick option takes the keyboard.
    # The last period gone, the keys are on "Segnala disoccupazione", below the switch.
    keys.tab_to(named("Ricordami di registrare lo stipendio", (pyatspi.ROLE_CHECK_BOX,)), "the reminder's switch",
                shift=True)
    keys.keyboard.tap("space")
    keys.tab(lambda n: n.name == "Il 27", "Tab to the day's options")
    keys.press("Right", "Right to «Un altro giorno»")
    day = keys.tab(lambda n: n.getRole() == pyatspi.ROLE_COMBO_BOX, "Tab to the day of the month")
    check(day.name == "Giorno del mese" or "1" in day.name, "the day picker: %s" % describe(day))
    # The picker keeps the focus from day to day: no focus to wait for until the 5th.
    seen = keys.focus.count()
    for _ in range(4):
        keys.keyboard.tap("Down")
    keys.settled(seen, lambda n: n.name == "Il 5", "the 5th chosen in the day of the month")


def scenario(session):
    app, frame = open_in_front(session, book(datetime.datetime.now(datetime.timezone.utc)))
    keys = Keys(session, app, frame)
    keys.to_page("Patrimonio")
    wealth(keys)
    keys.to_page("Simulazioni")
    scenarios(keys)
    keys.to_page("Lavoro")
    work(keys)
    code = session.terminate()
    check(code == 0, "SIGTERM ends the program with 0, not %r" % code)


if __name__ == "__main__":
    main(scenario)
