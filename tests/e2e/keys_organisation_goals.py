"""Removing things with the keyboard on the organisation, goals and settings screens, as a keyboard user
does it: Tab to the control, Space (or Delete in a list), the question answered with the keyboard. After
each removal the focus, as the accessibility bus reports it, must be on the same control of the row now
standing in the removed one's place, of the row now last when the last went, or on what adds a row once
the list is empty, never on the sidebar or nowhere; and the book on disk must have lost what was removed.
Tab reads the categories top to bottom, expenses then income, on every visit."""

import ctypes
import datetime
import json
import os
import uuid

import pyatspi

from e2e_support import (
    Failure, KeyboardUser, application, check, describe, find, find_button, main, main_window, open_page,
    press, saved_when, shown_dialog, wait_for)

# A key's focus change, under the sanitizers on a loaded machine, comes well inside this.
FOCUS_TIMEOUT = 20.0
MOST_STOPS = 60
LISTS = (pyatspi.ROLE_LIST,)
TREES = (pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_TABLE, pyatspi.ROLE_TABLE_ROW)


def new_id():
    return str(uuid.uuid4()).upper()


def book(now):
    day = now.replace(day=1, hour=12, minute=0, second=0, microsecond=0)
    stamp = day.strftime("%Y-%m-%dT%H:%M:%SZ")

    def rule(note, amount):
        return {"id": new_id(), "amount": amount, "kind": "expense", "category": "casa", "note": note,
                "account": "principale", "frequency": "monthly", "startDate": stamp}
    return {
        "version": 7,
        "transactions": [],
        "accounts": [{"id": "principale", "name": "Conto", "symbol": "building.columns", "openingBalance": "0"},
                     {"id": "carta", "name": "Carta", "symbol": "creditcard", "openingBalance": "0"},
                     {"id": "risparmi", "name": "Risparmi", "symbol": "banknote", "openingBalance": "0"}],
        "customCategories": [{"id": "custom-palestra", "name": "Palestra", "symbol": "tag", "kind": "expense"},
                             {"id": "custom-cinema", "name": "Cinema", "symbol": "tag", "kind": "expense"},
                             {"id": "custom-regali", "name": "Regali", "symbol": "tag", "kind": "income"}],
        "categoryRules": [{"id": new_id(), "pattern": "esselunga", "categoryID": "spesa"},
                          {"id": new_id(), "pattern": "netflix", "categoryID": "abbonamenti"}],
        "recurringRules": [rule("Affitto", "700"), rule("Palestra", "40")],
        "savingsGoals": [{"id": new_id(), "name": "Vacanza", "symbol": "star", "target": "1000", "createdAt": stamp,
                          "contributions": [{"id": new_id(), "date": stamp, "amount": "100", "note": ""}]},
                         {"id": new_id(), "name": "Viaggio", "symbol": "airplane", "target": "800", "createdAt": stamp,
                          "contributions": []}],
    }


def profiles(session):
    """Two managed books listed, each with its folder."""
    listed = []
    for minute, (first, last, kind) in enumerate((("Anna", "Rossi", "person"), ("", "Bianchi", "household"))):
        profile = {"id": new_id(), "kind": kind, "firstName": first, "lastName": last,
                   "createdAt": "2026-01-01T09:%02d:00Z" % minute}
        os.makedirs(os.path.join(session.data, "Profili", profile["id"]))
        listed.append(profile)
    with open(os.path.join(session.data, "profili.json"), "w", encoding="utf-8") as out:
        json.dump({"version": 1, "profiles": listed}, out)


def listed_profiles(session):
    with open(os.path.join(session.data, "profili.json"), encoding="utf-8") as source:
        return json.load(source)["profiles"]


def give_keyboard(keys, title):
    """Hands the keyboard to the program's top-level window of that title, as a window manager does when
    the question over it closes (the virtual display has none)."""
    x11 = keys.x11
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XFree.argtypes = [ctypes.c_void_p]

    def named():
        root_return, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        x11.XQueryTree(keys.display, x11.XDefaultRootWindow(keys.display), ctypes.byref(root_return),
                       ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
        found = None
        for i in range(count.value):
            name = ctypes.c_char_p()
            if x11.XFetchName(keys.display, children[i], ctypes.byref(name)) and name.value:
                if name.value.decode("utf-8", "replace") == title:
                    found = children[i]
                x11.XFree(name)
        if count.value:
            x11.XFree(children)
        return found
    window = wait_for(named, FOCUS_TIMEOUT, "the window %r on the display" % title)
    x11.XSetInputFocus(keys.display, window, 2, 0)  # RevertToParent, CurrentTime
    x11.XSync(keys.display, 0)


class Walk(KeyboardUser):
    def tab_to(self, name, where):
        """Tab until the control of that name has the focus."""
        for _ in range(MOST_STOPS):
            current = self.key("Tab", "Tab towards %r on %s" % (name, where))
            if current.name == name and current.getRole() != pyatspi.ROLE_LABEL:
                return current
        raise Failure("Tab on %s never reaches %r" % (where, name))

    def tab_to_view(self, roles, where):
        """Tab until a view of one of the roles (or an item of it) has the focus."""
        for _ in range(MOST_STOPS):
            current = self.key("Tab", "Tab towards a list on %s" % where)
            if current.getRole() in roles or (current.parent is not None and current.parent.getRole() in roles):
                return current
        raise Failure("Tab on %s never reaches a list" % where)

    def lands_on(self, seen, name, what):
        """The newest focused object after `seen` events must come to be the one named so."""
        want = name if callable(name) else (lambda node: node.name == name)
        return self.focus.settles(seen, want, "after %s, %r" % (what, name), FOCUS_TIMEOUT)

    def answer(self, title, button):
        """The question on screen answered from the keyboard: Tab to its button, Space."""
        question = shown_dialog(self.app, title, timeout=FOCUS_TIMEOUT)
        for _ in range(6):
            current = self.key("Tab", "Tab towards %r in %r" % (button, title))
            if current.name == button:
                break
        else:
            raise Failure("Tab in %r never reaches %r" % (title, button))
        self.keyboard.tap("space")
        wait_for(lambda: not question.getState().contains(pyatspi.STATE_SHOWING), FOCUS_TIMEOUT,
                 "the question %r to close" % title)

    def bring_forward(self):
        """The virtual display has no window manager to hand the keyboard back to the window once a
        question closes; a second launch does, as the manager would."""
        check(self.session.run_again() == 0, "a second launch brings the window forward")


CATEGORY_STOPS = ["Modifica «Palestra»", "Elimina «Palestra»", "Modifica «Cinema»", "Elimina «Cinema»",
                  "Modifica «Regali»", "Elimina «Regali»"]


def remove_with_space(walk, question, saved, what, lands):
    """Space on the control that has the keyboard, the question answered from the keyboard; the book on
    disk must have lost the row, and the keyboard must come to the named control."""
    walk.keyboard.tap("space")
    walk.answer(question, "Elimina")
    seen = walk.focus.count()
    walk.bring_forward()
    saved_when(walk.session, saved, what)
    walk.lands_on(seen, lands, what)


def organisation(walk):
    # An account between two others goes: the one now in its place; then that one, the last: the row now
    # last (the main account, whose "Elimina" is off, so its "Modifica").
    open_page(walk.app, walk.frame, "Conti")
    walk.bring_forward()
    walk.tab_to("Elimina «Carta»", "Conti")
    remove_with_space(walk, "Eliminare «Carta»?",
                      lambda b: [a["id"] for a in b.get("accounts", [])] == ["principale", "risparmi"],
                      "Carta deleted", "Elimina «Risparmi»")
    remove_with_space(walk, "Eliminare «Risparmi»?",
                      lambda b: [a["id"] for a in b.get("accounts", [])] == ["principale"],
                      "Risparmi deleted", "Modifica «Conto»")

    # Tab reads the categories top to bottom, "Uscite" then "Entrate", on the page as first made and on
    # every visit after.
    for visit in ("the first visit", "a second visit"):
        open_page(walk.app, walk.frame, "Categorie")
        walk.tab_to("Nuova categoria", "Categorie")
        stops = [walk.key("Tab", "Tab %d on %s" % (i + 1, visit)).name for i in range(len(CATEGORY_STOPS))]
        check(stops == CATEGORY_STOPS, "Tab on Categorie, %s: %r" % (visit, stops))
        if visit == "the first visit":
            open_page(walk.app, walk.frame, "Conti")

    # The first expense category goes: the same button of the one now in its place; then that one, the
    # last expense category: the income category below it.
    for _ in range(4):
        walk.key("Tab", "Shift+Tab back to Elimina «Palestra»", shift=True)
    check(walk.focus.current.name == "Elimina «Palestra»", "Shift+Tab back reaches %s" % describe(walk.focus.current))
    remove_with_space(walk, "Eliminare «Palestra»?",
                      lambda b: [c["name"] for c in b.get("customCategories", [])] == ["Cinema", "Regali"],
                      "Palestra deleted", "Elimina «Cinema»")
    remove_with_space(walk, "Eliminare «Cinema»?",
                      lambda b: [c["name"] for c in b.get("customCategories", [])] == ["Regali"],
                      "Cinema deleted", "Elimina «Regali»")

    # A category made while the page is shown is reached in its place: after the other expenses, before
    # the income ones.
    for _ in range(2):
        walk.key("Tab", "Shift+Tab back to the page's button", shift=True)
    check(walk.focus.current.name == "Nuova categoria", "Shift+Tab from the rows reaches %s"
          % describe(walk.focus.current))
    walk.keyboard.tap("Return")
    sheet = shown_dialog(walk.app, "Nuova categoria", timeout=FOCUS_TIMEOUT)
    wait_for(lambda: find(sheet, pyatspi.ROLE_TEXT, "Nome").getState().contains(pyatspi.STATE_FOCUSED),
             FOCUS_TIMEOUT, "the name field focused in the sheet")
    walk.keyboard.type("yoga")
    # Tab from the last control goes through both of the sheet's buttons, "Crea" then "Annulla".
    met = []
    for _ in range(6):
        met.append(walk.key("Tab", "Tab in the sheet").name)
        if met[-1] == "Annulla":
            break
    check("Crea" in met and met[-1] == "Annulla" and met.index("Crea") == len(met) - 2,
          "Tab in the sheet meets its buttons in the order they stand: %r" % met)
    walk.key("Tab", "Shift+Tab back to Crea", shift=True)
    check(walk.focus.current.name == "Crea", "Shift+Tab from Annulla reaches %s" % describe(walk.focus.current))
    walk.keyboard.tap("space")
    saved_when(walk.session, lambda b: "yoga" in [c["name"] for c in b.get("customCategories", [])],
               "the new category on disk")
    seen = walk.focus.count()
    walk.bring_forward()
    walk.lands_on(seen, "Nuova categoria", "the sheet closing")
    stops = [walk.key("Tab", "Tab %d after the new category" % (i + 1)).name for i in range(4)]
    check(stops == ["Modifica «yoga»", "Elimina «yoga»", "Modifica «Regali»", "Elimina «Regali»"],
          "Tab after a category made on the page: %r" % stops)

    # The last rule goes with Delete in its list: the one now last; then the only one: the placeholder's
    # "Nuova regola".
    open_page(walk.app, walk.frame, "Regole")
    walk.tab_to_view(LISTS, "Regole")
    walk.keyboard.tap("End")
    seen = walk.focus.count()
    walk.keyboard.tap("Delete")
    saved_when(walk.session, lambda b: [r["pattern"] for r in b.get("categoryRules", [])] == ["esselunga"],
               "the last rule deleted")
    walk.lands_on(seen, lambda node: "esselunga" in (node.name or "") and node.getRole() == pyatspi.ROLE_LIST_ITEM,
                  "deleting the last rule")
    seen = walk.focus.count()
    walk.keyboard.tap("Delete")
    saved_when(walk.session, lambda b: not b.get("categoryRules"), "the only rule deleted")
    walk.lands_on(seen, "Nuova regola", "deleting the only rule")

    # Two recurring movements: the first goes and the list keeps the keyboard, on the one left; then
    # that one goes too and the placeholder's "Nuova ricorrenza" has it.
    open_page(walk.app, walk.frame, "Ricorrenti")
    walk.tab_to_view(LISTS, "Ricorrenti")
    seen = walk.focus.count()
    walk.keyboard.tap("Delete")
    saved_when(walk.session, lambda b: [r["note"] for r in b.get("recurringRules", [])] == ["Palestra"],
               "the first recurring movement deleted")
    walk.lands_on(seen, lambda node: "Palestra" in (node.name or "") and node.getRole() == pyatspi.ROLE_LIST_ITEM,
                  "deleting the first recurring movement")
    seen = walk.focus.count()
    walk.keyboard.tap("Delete")
    saved_when(walk.session, lambda b: not b.get("recurringRules"), "the last recurring movement deleted")
    walk.lands_on(seen, "Nuova ricorrenza", "deleting the last recurring movement")


def goals(walk):
    open_page(walk.app, walk.frame, "Obiettivi")
    walk.tab_to("Mostra i versamenti di «Vacanza»", "Obiettivi")
    walk.keyboard.tap("space")
    find_button(walk.app, "Nascondi i versamenti di «Vacanza»")
    walk.tab_to_view(TREES, "Obiettivi")
    # The only contribution goes: the history with it, the keyboard to what adds one.
    seen = walk.focus.count()
    walk.keyboard.tap("Delete")
    saved_when(walk.session, lambda b: not b["savingsGoals"][0].get("contributions"), "the contribution deleted")
    walk.lands_on(seen, "Versa o ritira per «Vacanza»…", "deleting the only contribution")
    # The first goal goes: the same button of the goal now in its place; then that one, the only goal:
    # the empty page's "Nuovo obiettivo".
    walk.tab_to("Elimina «Vacanza»", "Obiettivi")
    seen = walk.focus.count()
    walk.keyboard.tap("space")
    saved_when(walk.session, lambda b: [g["name"] for g in b.get("savingsGoals", [])] == ["Viaggio"],
               "the first goal deleted")
    walk.lands_on(seen, "Elimina «Viaggio»", "deleting the first goal")
    seen = walk.focus.count()
    walk.keyboard.tap("space")
    saved_when(walk.session, lambda b: not b.get("savingsGoals"), "the only goal deleted")
    walk.lands_on(seen, "Nuovo obiettivo", "deleting the only goal")


def settings(walk):
    press(find_button(walk.app, "Impostazioni"))
    window = shown_dialog(walk.app, "Impostazioni")
    press(find(window, pyatspi.ROLE_PAGE_TAB, "Gestioni"))
    find_button(window, "Elimina «Anna Rossi»")
    give_keyboard(walk.keyboard, "Impostazioni")
    walk.tab_to("Elimina «Anna Rossi»", "Gestioni")
    walk.keyboard.tap("space")
    walk.answer("Eliminare «Anna Rossi»?", "Sposta nel Cestino")
    seen = walk.focus.count()
    give_keyboard(walk.keyboard, "Impostazioni")
    wait_for(lambda: [p["lastName"] for p in listed_profiles(walk.session)] == ["Bianchi"], FOCUS_TIMEOUT,
             "Anna Rossi gone from the list")
    walk.lands_on(seen, "Elimina «Famiglia Bianchi»", "moving a profile to the Trash")


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    session.write_book(book(now))
    profiles(session)
    session.launch()
    app = application()
    frame = main_window(app)
    walk = Walk(session, app, frame)
    find(app, pyatspi.ROLE_LIST, "Pagine")
    organisation(walk)
    goals(walk)
    settings(walk)
    code = session.terminate()
    check(code == 0, "SIGTERM ends the program with 0, not %r" % code)


if __name__ == "__main__":
    main(scenario)
