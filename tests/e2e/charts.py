"""The charts page as a user meets it: open it from the sidebar, switch the category chart to bars, unfold
the trend's table and read the month's figures there; the choice is kept in the settings file and is
still there at the next launch, and the book on disk is left as it was."""

import datetime
import os
import uuid

import pyatspi

from e2e_support import application, check, descendants, find, find_button, main, press, showing, wait_for


def expense(amount, category, when):
    return {
        "id": str(uuid.uuid4()).upper(),
        "kind": "expense",
        "amount": amount,
        "category": category,
        "account": "principale",
        "note": "",
        "date": when.strftime("%Y-%m-%dT%H:%M:%SZ"),
    }


def settings_file(session):
    return os.path.join(session.env["XDG_CONFIG_HOME"], "Orvanta", "Orvanta.conf")


def stored_style(session):
    try:
        with open(settings_file(session), encoding="utf-8") as source:
            for line in source:
                if line.strip().startswith("categoryChartStyle="):
                    return line.strip().split("=", 1)[1]
    except OSError:
        return None
    return None


def shown(app, role, name):
    return [node for node in descendants(app, role, name) if showing(node)]


def open_charts(app):
    frame = wait_for(lambda: (descendants(app, pyatspi.ROLE_FRAME) or [None])[0], what="the main window")
    sidebar = find(app, pyatspi.ROLE_LIST, "Pagine")
    press(find(sidebar, pyatspi.ROLE_LIST_ITEM, "Grafici"))
    wait_for(lambda: "Grafici" in frame.name, what="the charts page")
    return frame


def scenario(session):
    now = datetime.datetime.now(datetime.timezone.utc)
    day = datetime.datetime(now.year, now.month, 1, 12, tzinfo=datetime.timezone.utc)
    book = {"version": 7, "transactions": [expense("120.5", "casa", day), expense("30", "spesa", day)]}
    session.write_book(book)
    session.launch()
    app = application()
    open_charts(app)

    # Both charts at first: the bars and the donut, each with its accessible name.
    wait_for(lambda: shown(app, None, "Grafico a torta delle uscite per categoria"), what="the donut")
    wait_for(lambda: shown(app, None, "Grafico a barre delle uscite per categoria"), what="the bars")
    # Each chart reads as a list of its marks with their figures.
    chart = find(app, pyatspi.ROLE_LIST, "Grafico a barre delle uscite per categoria")
    marks = [chart.getChildAtIndex(i).name for i in range(chart.childCount)]
    check(marks == ["Casa: 120,50\u00a0€ · 80%", "Spesa alimentare: 30,00\u00a0€ · 20%"], "the bars as read: %r" % marks)
    donut = find(app, pyatspi.ROLE_LIST, "Grafico a torta delle uscite per categoria")
    check(donut.childCount == 2 and donut.getChildAtIndex(1).name == "Spesa alimentare: 30,00\u00a0€ · 20%",
          "the slices as read: %r" % [donut.getChildAtIndex(i).name for i in range(donut.childCount)])
    bars = find(app, pyatspi.ROLE_RADIO_BUTTON, "Barre")
    press(bars)
    wait_for(lambda: not shown(app, None, "Grafico a torta delle uscite per categoria"), what="the donut to go")
    wait_for(lambda: stored_style(session) == "bars", what="the style in the settings file")

    # The table: the month's balance as text, without a colour of its own.
    press(find_button(app, "Mostra i dati in tabella"))
    wait_for(lambda: shown(app, pyatspi.ROLE_LABEL, "-150,50\u00a0€"), what="the month's balance in the table")
    check(shown(app, pyatspi.ROLE_LABEL, "Mese"), "the table's header shows")

    code = session.terminate()
    check(code == 0, "SIGTERM ends the application with 0, not %r" % code)
    check(stored_style(session) == "bars", "the style stays stored")
    saved = session.read_book()
    kept = sorted((t["id"], float(t["amount"]), t["category"], t["date"]) for t in saved["transactions"])
    written = sorted((t["id"], float(t["amount"]), t["category"], t["date"]) for t in book["transactions"])
    check(kept == written, "the charts page changes nothing in the book: %r" % kept)

    # The next launch shows the bars again.
    session.launch()
    app = application()
    open_charts(app)
    bars = find(app, pyatspi.ROLE_RADIO_BUTTON, "Barre")
    wait_for(lambda: bars.getState().contains(pyatspi.STATE_CHECKED), what="Barre still chosen")
    check(not shown(app, None, "Grafico a torta delle uscite per categoria"), "no donut with the bars style")
    check(session.terminate() == 0, "the second run ends with 0")


def run(session):
    scenario(session)


if __name__ == "__main__":
    main(run)
