"""Custom categories deleted one after another while a screen reader reads the window: a second process
reads every event's source at once and keeps asking the page's scroll areas for their children, as a
reader's cache does. The rows going away hide the page's scroll bar under it; the program must stay up,
and every deletion must reach the book on disk with nothing left half-written."""

import datetime
import os
import subprocess
import sys
import time
import uuid

import pyatspi

from e2e_support import (
    application, check, descendants, find, find_button, main, press, shown, wait_for)

CUSTOM = ["Palestra", "Libri", "Regali", "Animali"]


def book(now):
    categories = [{"id": "custom-%d" % i, "name": name, "symbol": "tag", "kind": "expense"}
                  for i, name in enumerate(CUSTOM)]
    day = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)
    movements = [{
        "id": str(uuid.uuid4()).upper(),
        "kind": "expense",
        "amount": "10",
        "category": "custom-%d" % (i % len(CUSTOM)),
        "account": "principale",
        "note": "Spesa %d" % i,
        "attachments": [],
        "date": day.strftime("%Y-%m-%dT%H:%M:%SZ"),
    } for i in range(40)]
    return {"version": 7, "transactions": movements, "customCategories": categories,
            "budgets": {"custom-0": "50"}}


def reader(seconds):
    """The reader's side: every event's source read at once, and the children of the window's fillers
    (the scroll areas among them) asked for over and over by the count read when they were last
    looked over, as a reader's cache holds it."""
    from gi.repository import Atspi, GLib

    def read(node, depth=0):
        if node is None or depth > 2:
            return
        try:
            node.name
            node.getRole()
            node.getState()
            node.getRelationSet()
            parent = node.parent
            if parent is not None:
                parent.childCount
            for i in range(min(node.childCount, 40)):
                read(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass

    counted = []  # (scroll area, its child count when counted)

    def is_scroll_area(node):
        for i in range(1, node.childCount):
            bar = node.getChildAtIndex(i)
            if bar is not None and bar.childCount == 1 and bar.getChildAtIndex(0).getRole() == pyatspi.ROLE_SCROLL_BAR:
                return True
        return False

    def count():
        fresh = []
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name and "orvanta" in app.name.lower():
                # Every question goes to the program, none is answered from this side's cache.
                app.set_cache_mask(Atspi.Cache.NONE)
                for node in descendants(app, pyatspi.ROLE_FILLER):
                    try:
                        if is_scroll_area(node):
                            fresh.append((node, node.childCount))
                    except Exception:
                        pass
        counted[:] = fresh
        return True

    def ask_children():
        for node, children in counted:
            try:
                node.getChildAtIndex(children - 1)
            except Exception:
                pass
        return True

    def on_event(event):
        # Events come as the window changes: the counts held are the most likely to be stale now.
        ask_children()
        read(event.source)

    pyatspi.Registry.registerEventListener(on_event, "object", "focus", "window")
    count()
    GLib.timeout_add(3000, count)
    GLib.timeout_add(2, ask_children)
    GLib.timeout_add_seconds(seconds, pyatspi.Registry.stop)
    pyatspi.Registry.start()


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    session.write_book(book(now))
    process = session.launch()
    app = application()
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Categorie"))
    wait_for(lambda: "Categorie" in frame.name, what="the categories page")
    find_button(app, "Nuova categoria")

    listening = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--reader", "240"])
    try:
        time.sleep(2)  # the reader has found the window
        for left, name in reversed(list(enumerate(CUSTOM))):
            check(process.poll() is None, "the program ended (%r) before deleting %r" % (process.poll(), name))
            press(find_button(app, "Elimina «%s»" % name))
            title = "Eliminare «%s»?" % name
            box = wait_for(lambda: [n for n in shown(descendants(app, None, title))
                                    if n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)],
                           what="the confirmation for %r" % name)[0]
            press(find_button(box, "Elimina"))

            def deleted():
                check(process.poll() is None, "the program ended (%r) after deleting %r" % (process.poll(), name))
                book_now = session.read_book()
                return len(book_now.get("customCategories", [])) == left
            wait_for(deleted, what="the deletion of %r on disk" % name)
            # The rows, the layout and the scroll bar change on the turns after the save.
            time.sleep(1.5)
            check(process.poll() is None, "the program ended (%r) after deleting %r" % (process.poll(), name))
    finally:
        listening.kill()
        listening.wait()

    final = session.read_book()
    check(final.get("customCategories", []) == [], "every custom category deleted: %r" % final)
    check(all(t["category"] == "altre-uscite" for t in final["transactions"]),
          "their movements went to the catch-all category")
    check(final.get("budgets", {}) == {}, "the deleted category's budget went with it")
    leftovers = [f for f in os.listdir(session.data) if ".tmp" in f]
    check(not leftovers, "no temporary file left: %r" % leftovers)
    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--reader":
        reader(int(sys.argv[2]))
    else:
        main(scenario)
