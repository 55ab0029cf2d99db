"""A row taken away from the keyboard, with real keys (XTest) and the focus as the accessibility bus reports
it: the keyboard goes to the same control of the row now in the removed one's place, or of the row now
last, never back up the page. On "Lavoro" the bottom one of three past periods deleted with Space; on
"Simulazioni" "Togli" on a new monthly expense after two income changes; on "Abbonamenti" a subscription
hidden from its "Altro" menu after the one above it was made recurring; on "Avvisi" and in the card of
"Movimenti" a possible duplicate charge ignored. The alerts of three duplicate charges, one title, are told
apart by their buttons' names. The book is checked on disk after each change."""

import datetime
import uuid

import pyatspi

from e2e_support import (
    Failure, KeyboardUser, check, descendants, find, in_sidebar, main, movement, open_in_front, press, shown,
    wait_for)
from insights_support import months_before

MOST_STOPS = 80
SETTLE_TIMEOUT = 20.0
# Monthly charges, by yearly cost: the subscriptions page lists them in this order.
SUBSCRIPTIONS = (("Palestra", "30"), ("Streaming", "12.99"), ("Giornale", "9"))
DUPLICATE = "Possibile addebito doppio"


def iso(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


def book(now):
    transactions = []
    for first in months_before(now, 3):
        for day, (note, amount) in zip((5, 7, 9), SUBSCRIPTIONS):
            transactions.append(movement(first + datetime.timedelta(days=day - 1), note, amount,
                                         category="abbonamenti"))
    # One charge entered three times within three days: three possible duplicates, one for each pair.
    for hours in (48, 24, 1):
        transactions.append(movement(now - datetime.timedelta(hours=hours), "Ricarica", "15", category="svago"))
    transactions.append(movement(now - datetime.timedelta(hours=1), "Stipendio", "3000", kind="income",
                                 category="stipendio"))
    periods = [{"id": str(uuid.uuid4()).upper(), "start": iso(now - datetime.timedelta(days=days + 10)),
                "end": iso(now - datetime.timedelta(days=days)), "note": ""} for days in (30, 90, 190)]
    return {"version": 7, "transactions": transactions, "unemploymentPeriods": periods}


def button(name):
    return lambda node: node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name


def buttons_starting(app, prefix, roles=(pyatspi.ROLE_PUSH_BUTTON,)):
    """The shown buttons whose name starts with `prefix`, in the order of the tree (top to bottom)."""
    return [n for role in roles for n in shown(descendants(app, role)) if n.name.startswith(prefix)]


class Keys(KeyboardUser):
    def press(self, key, what, shift=False):
        current = self.key(key, what, shift)
        check(self.session.process.poll() is None, "the program ended after %s" % what)
        return current

    def tab_to(self, want, what):
        """Tab until the focus is on what `want` accepts (it may be there already)."""
        if self.focus.current is not None and want(self.focus.current):
            return self.focus.current
        for _ in range(MOST_STOPS):
            current = self.press("Tab", "Tab towards %s" % what)
            if want(current):
                return current
        raise Failure("Tab never reaches %s" % what)

    def then(self, key, want, what, done):
        """The key on the control with the focus; once `done()` holds (the change is on disk or on screen),
        the focus must settle on what `want` accepts, on the page."""
        seen = self.focus.count()
        self.keyboard.tap(key)
        wait_for(done, SETTLE_TIMEOUT, "the change of %s" % what)
        current = self.focus.settles(seen, want, what, SETTLE_TIMEOUT)
        check(not in_sidebar(current), "%s leaves the keyboard in the sidebar" % what)
        return current

    def to_page(self, title):
        """The sidebar's row (its name may carry a count: "Avvisi 3"), chosen as a reader chooses it."""
        sidebar = find(self.app, pyatspi.ROLE_LIST, "Pagine")
        row = wait_for(lambda: next((r for r in descendants(sidebar, pyatspi.ROLE_LIST_ITEM)
                                     if r.name == title or r.name.startswith(title + " ")), None),
                       what="the page %r in the sidebar" % title)
        press(row)
        wait_for(lambda: title in self.frame.name, SETTLE_TIMEOUT, "the page %r" % title)
        self.focus.current = None


def work(keys):
    keys.to_page("Lavoro")
    deletes = wait_for(lambda: len(buttons_starting(keys.app, "Elimina «Dal ")) == 3 and
                       buttons_starting(keys.app, "Elimina «Dal "), what="three past periods")
    bottom, above = deletes[2].name, deletes[1].name
    keys.tab_to(button(bottom), "the bottom period's delete button")
    keys.then("space", button(above), "deleting the bottom one of three past periods",
              lambda: len(keys.session.read_book().get("unemploymentPeriods", [])) == 2)
    left = [p["end"] for p in keys.session.read_book()["unemploymentPeriods"]]
    check(len(left) == 2, "two periods left on disk: %r" % left)


def scenarios(keys):
    keys.to_page("Simulazioni")
    with open(keys.session.ledger_file(), "rb") as source:
        written = source.read()
    add = "Aggiungi una modifica"
    adder = lambda n: n.name == add and n.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PUSH_BUTTON_MENU)

    def add_change(entry, downs, control):
        keys.tab_to(adder, repr(add))
        # Return opens the menu on its first entry; Down to the entry, Return chooses it and the new row's
        # first control takes the keyboard.
        keys.keyboard.tap("Return")
        find(keys.app, pyatspi.ROLE_MENU_ITEM, entry, timeout=SETTLE_TIMEOUT)
        for _ in range(downs):
            keys.keyboard.tap("Down")
        seen = keys.focus.count()
        keys.keyboard.tap("Return")
        keys.focus.settles(seen, control, "the new row of %r" % entry, SETTLE_TIMEOUT)

    income = lambda n: n.name.startswith("Variazione percentuale «Entrate")
    add_change("Entrate diverse", 1, income)
    add_change("Entrate diverse", 1, income)
    add_change("Una spesa mensile nuova", 2, lambda n: n.getRole() == pyatspi.ROLE_TEXT)
    # Two income changes are told apart by their number.
    check(len({n.name for n in buttons_starting(keys.app, "Togli «")}) == 3, "three Togli with three names")
    last = "Togli «Spesa mensile nuova di 50,00\u00a0€»"
    keys.tab_to(button(last), "the third row's Togli")
    keys.then("space", button("Togli «Entrate +10% (2)»"), "Togli on the last of three rows",
              lambda: len(buttons_starting(keys.app, "Togli «")) == 2)
    with open(keys.session.ledger_file(), "rb") as source:
        check(source.read() == written, "the changes never reach the book")


def subscriptions(keys):
    keys.to_page("Abbonamenti")
    (first, _), (middle, _), (last, _) = SUBSCRIPTIONS
    keys.tab_to(button("Rendi ricorrente «%s»" % middle), "making %r recurring" % middle)
    keys.keyboard.tap("space")
    wait_for(lambda: keys.session.read_book().get("recurringRules"), SETTLE_TIMEOUT, "the rule of %r on disk" % middle)
    message = wait_for(lambda: (shown(descendants(keys.app, pyatspi.ROLE_DIALOG, "Abbonamenti")) +
                                shown(descendants(keys.app, pyatspi.ROLE_ALERT, "Abbonamenti")) or [None])[0],
                       SETTLE_TIMEOUT, "the message of «Rendi ricorrente»")
    # Return on its only button closes the message. The virtual display has no window manager to hand the
    # keyboard back to the window then: a second launch does, as the manager would. The row, built anew as
    # recurring, keeps the keyboard.
    keys.keyboard.tap("Return")
    wait_for(lambda: not shown([message]), SETTLE_TIMEOUT, "the message to close")
    seen = keys.focus.count()
    check(keys.session.run_again() == 0, "a second launch brings the window forward")
    keys.focus.settles(seen, button("Altro per «%s»" % middle), "the row made recurring", SETTLE_TIMEOUT)
    check(not buttons_starting(keys.app, "Rendi ricorrente «%s»" % middle), "%r is recurring now" % middle)

    more = button("Altro per «%s»" % last)
    keys.tab_to(more, "the last row's menu")
    # Return opens the menu on its only entry, "Non è un abbonamento"; Return chooses it.
    keys.keyboard.tap("Return")
    find(keys.app, pyatspi.ROLE_MENU_ITEM, "Non è un abbonamento", timeout=SETTLE_TIMEOUT)
    keys.then("Return", button("Altro per «%s»" % middle), "hiding the last of three subscriptions",
              lambda: keys.session.read_book().get("ignoredSubscriptions"))
    check(len(keys.session.read_book()["ignoredSubscriptions"]) == 1, "one subscription hidden on disk")
    check(not buttons_starting(keys.app, "Altro per «%s»" % last), "%r hidden" % last)
    check(buttons_starting(keys.app, "Altro per «%s»" % first), "%r still listed" % first)


def dismissed(keys):
    return len(keys.session.read_book().get("dismissedAlerts", []))


def duplicate_alerts(keys, page, count):
    """On the page, the names of the `count` duplicate alerts' «Ignora», each its own, and of their «Vedi»."""
    keys.to_page(page)
    prefix = "Ignora «%s»: «Ricarica», 15,00\u00a0€, " % DUPLICATE
    rows = wait_for(lambda: len(buttons_starting(keys.app, prefix)) == count and buttons_starting(keys.app, prefix),
                    SETTLE_TIMEOUT, "%d duplicate alerts on %r" % (count, page))
    names = [n.name for n in rows]
    shows = [n.name for n in buttons_starting(keys.app, "Vedi «%s»: " % DUPLICATE)]
    check(len(set(names)) == count and len(set(shows)) == count,
          "on %r each alert's buttons read apart: %r, %r" % (page, names, shows))
    return names


def alerts(keys):
    names = duplicate_alerts(keys, "Avvisi", 3)
    keys.tab_to(button(names[0]), "the first alert's «Ignora»")
    keys.then("space", button(names[1]), "ignoring the first of three alerts", lambda: dismissed(keys) == 1)


def movements(keys):
    # The card shows the first two of the alerts left.
    names = duplicate_alerts(keys, "Movimenti", 2)
    keys.tab_to(button(names[1]), "the card's last «Ignora»")
    keys.then("space", button(names[0]), "ignoring the last alert of the card", lambda: dismissed(keys) == 2)


def scenario(session):
    app, frame = open_in_front(session, book(datetime.datetime.now(datetime.timezone.utc)))
    keys = Keys(session, app, frame)
    work(keys)
    scenarios(keys)
    subscriptions(keys)
    alerts(keys)
    movements(keys)
    code = session.terminate()
    check(code == 0, "SIGTERM ends the program with 0, not %r" % code)


if __name__ == "__main__":
    main(scenario)
