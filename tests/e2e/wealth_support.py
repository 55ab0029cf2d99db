"""A keyboard user of the scenarios on "Patrimonio", "Condivise", "Simulazioni", "Lavoro" and the movement
editor: real keys (XTest), digits and the comma among them, and the focus as the accessibility bus reports
it; Tab never passes through the sidebar unless asked to."""

import re

import pyatspi

from e2e_support import Failure, Keyboard, KeyboardUser, check, describe, find, in_sidebar, wait_for

MOST_STOPS = 60
SETTLE_TIMEOUT = 20.0


class FullKeyboard(Keyboard):
    """The keyboard with the digits and the punctuation an amount is typed with."""

    KEYSYMS = {**Keyboard.KEYSYMS, **{digit: ord(digit) for digit in "0123456789"}, ",": 0x2C, ".": 0x2E}


def named(name, roles=(pyatspi.ROLE_PUSH_BUTTON,)):
    return lambda node: node.getRole() in roles and node.name == name


def starting(prefix):
    return lambda node: node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name.startswith(prefix)


class Keys(KeyboardUser):
    def __init__(self, session, app, frame):
        super().__init__(session, app, frame)
        self.keyboard = FullKeyboard()

    def press(self, key, what, shift=False):
        current = self.key(key, what, shift)
        check(self.session.process.poll() is None, "the program ended after %s" % what)
        return current

    def tab_to(self, want, what, shift=False):
        """Tab (or Shift+Tab) until the focus is on what `want` accepts (it may be there already), never
        through the sidebar."""
        if self.focus.current is not None and want(self.focus.current):
            return self.focus.current
        for _ in range(MOST_STOPS):
            self.through_sections(shift)
            current = self.press("Tab", "Tab towards %s" % what, shift=shift)
            if want(current):
                return current
            check(not in_sidebar(current), "Tab towards %s passes into the sidebar" % what)
        raise Failure("Tab never reaches %s" % what)

    def through_sections(self, shift=False):
        """On a date field, Tab goes from section to section of the date before it leaves the field, with
        no change of focus to wait for: the Tabs that stay in it."""
        current = self.focus.current
        try:
            if current is None or current.getRole() != pyatspi.ROLE_SPIN_BUTTON:
                return
            sections = len(re.findall(r"\d+", current.queryText().getText(0, -1)))
        except Exception:
            return
        for _ in range(sections - 1):
            self.keyboard.tap("Tab", "Shift_L" if shift else None)

    def tab(self, want, what, shift=False):
        """One Tab (or Shift+Tab), which must land on what `want` accepts."""
        current = self.press("Tab", what, shift=shift)
        check(want(current), "%s lands on %s" % (what, describe(current)))
        return current

    def space_then(self, want, what, done):
        """Space on the control with the focus; once `done()` holds (the change is on disk or on screen),
        the focus must settle on what `want` accepts, on the page."""
        return self.key_then("space", want, what, done)

    def key_then(self, key, want, what, done):
        """The key on the control with the focus; once `done()` holds, the focus must settle on what `want`
        accepts."""
        seen = self.focus.count()
        self.keyboard.tap(key)
        wait_for(done, SETTLE_TIMEOUT, "the change of %s" % what)
        return self.settled(seen, want, what)

    def settled(self, seen, want, what):
        """The newest object focused after the first `seen` events, once it is what `want` accepts."""
        return self.focus.settles(seen, want, what, SETTLE_TIMEOUT)

    def to_page(self, title):
        """From the page, Tab past its last control to the sidebar, then the arrows to the page's row."""
        current = self.focus.current
        for _ in range(MOST_STOPS):
            if in_sidebar(current):
                break
            current = self.press("Tab", "Tab towards the sidebar")
        else:
            raise Failure("Tab never comes back to the sidebar")
        titles = [row.name for row in find(self.app, pyatspi.ROLE_LIST, "Pagine")]

        def position(node):
            if node.getRole() == pyatspi.ROLE_LIST:
                node = ([r for r in node if r.getState().contains(pyatspi.STATE_FOCUSED)] or [node])[0]
            return next(i for i, t in enumerate(titles) if t == node.name or t.startswith(node.name + " ")
                        or node.name.startswith(t + " "))
        goal = next(i for i, t in enumerate(titles) if t == title)
        for _ in range(len(titles)):
            at = position(current)
            if at == goal:
                break
            current = self.press("Down" if at < goal else "Up", "the arrows towards %r" % title)
            check(in_sidebar(current), "the arrows towards %r left the sidebar" % title)
        wait_for(lambda: title in self.frame.name, SETTLE_TIMEOUT, "the page %r" % title)
