"""Pages kept while another page is shown open again as new ones, and "Cerca" chosen takes the keyboard,
as a user with a mouse and a keyboard meets them: two movements selected, "Grafici" chosen and the
movements page again, the list reached with Tab and Delete pressed there asks nothing and deletes nothing;
a click on "Cerca" and the letters typed then land in the search field (not in the sidebar's search by
first letters); the arrows passing over "Cerca" leave the focus in the sidebar, the page shown anew with
its field empty."""

import datetime

import pyatspi

from e2e_support import (
    Failure, FocusEvents, Keyboard, TABLE_ROLES, check, descendants, find, main, movement, movements_list,
    open_in_front,
    shown, wait_for)

NOTES = ("Pane", "Cinema", "Latte")
# More stops than the way from the sidebar to the list has.
MOST_STOPS = 60


def book(now):
    day = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)
    return {"version": 7,
            "transactions": [movement(day, note, amount) for note, amount in zip(NOTES, ("3.2", "18", "1.5"))]}




def selected_notes(table):
    return [note for note in NOTES
            for cell in shown(descendants(table, None, note)) if cell.getState().contains(pyatspi.STATE_SELECTED)]


def question(app):
    """The deletion's question, if one is on screen."""
    return [d for role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) for d in shown(descendants(app, role))
            if (d.name or "").startswith("Eliminare")]


def in_sidebar(node):
    try:
        return node.getRole() == pyatspi.ROLE_LIST_ITEM and node.parent.name == "Pagine"
    except Exception:
        return False


def in_list(node):
    try:
        return (node.getRole() in TABLE_ROLES and node.name == "Movimenti") \
            or (node.parent.getRole() in TABLE_ROLES and node.parent.name == "Movimenti")
    except Exception:
        return False


def field_text(field):
    return field.queryText().getText(0, -1)


def scenario(session):
    app, frame = open_in_front(session, book(datetime.datetime.now(datetime.timezone.utc)))
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")
    hands = Keyboard()
    focus = FocusEvents()

    def choose(title):
        hands.click(find(sidebar, pyatspi.ROLE_LIST_ITEM, title))
        wait_for(lambda: title in frame.name, what="the page %r after a click on its row" % title)

    # Two movements chosen: a click on one, Shift+Down to the next.
    table = wait_for(lambda: movements_list(app), what="the list of movements")
    hands.click(wait_for(lambda: (shown(descendants(table, None, "Pane")) or [None])[0], what="the bread's row"))
    wait_for(lambda: selected_notes(table), what="the clicked row selected")
    hands.tap("Down", "Shift_L")
    wait_for(lambda: len(selected_notes(table)) == 2, what="two rows selected")

    # Another page, then the movements again: nothing is chosen there any more.
    choose("Grafici")
    choose("Movimenti")
    table = wait_for(lambda: movements_list(app), what="the list of movements again")

    # Tab to the list, Delete, then Down: once the Down has moved the selection, the Delete before it was
    # handled, and it asked nothing.
    for stop in range(MOST_STOPS):
        if in_list(focus.key(hands, "Tab", "Tab number %d towards the list" % (stop + 1))):
            break
    else:
        raise Failure("Tab never reaches the list of movements")
    hands.tap("Delete")
    hands.tap("Down")
    wait_for(lambda: question(app) or selected_notes(table), what="Down in the list, or a question")
    asked = question(app)
    check(not asked, "Delete in the list shown anew asks %r about rows chosen before leaving it"
          % (asked[0].name if asked else None))
    check(len(selected_notes(table)) == 1, "Down in the list chooses one row: %r" % selected_notes(table))
    check(len(session.read_book()["transactions"]) == 3, "the book on disk keeps its three movements")

    # "Cerca" chosen with the mouse: what is typed goes into its field.
    choose("Cerca")
    field = wait_for(lambda: (shown(descendants(app, pyatspi.ROLE_TEXT, "Cerca")) or [None])[0],
                     what="the search field")
    hands.type("pane")
    wait_for(lambda: field_text(field) == "pane" or "Cerca" not in frame.name, what="the letters typed to land")
    check("Cerca" in frame.name, "the letters typed after a click on \"Cerca\" moved the sidebar to %r" % frame.name)
    check(field_text(field) == "pane", "the search field holds %r, not what was typed" % field_text(field))

    # The arrows pass over "Cerca": each page shows, the focus stays in the sidebar, and the search page
    # passed over is shown anew, its field empty.
    choose("Grafici")
    for title in ("Avvisi", "Cerca"):
        current = focus.key(hands, "Down", "Down to %r" % title)
        wait_for(lambda: title in frame.name, what="the page %r after Down" % title)
        check(in_sidebar(current) and current.name.startswith(title),
              "Down to %r leaves the focus on %s %r, not on its row" % (title, current.getRoleName(), current.name))
    wait_for(lambda: field_text(field) == "", what="the search field empty on the page shown anew")
    current = focus.key(hands, "Down", "Down past \"Cerca\"")
    check(in_sidebar(current), "Down past \"Cerca\" stops on %s %r" % (current.getRoleName(), current.name))
    check("Cerca" not in frame.name, "Down past \"Cerca\" stays on it")

    code = session.terminate()
    check(code == 0, "SIGTERM ends the program with 0, not %r" % code)
    check(len(session.read_book()["transactions"]) == 3, "the book on disk keeps its three movements")


if __name__ == "__main__":
    main(scenario)
