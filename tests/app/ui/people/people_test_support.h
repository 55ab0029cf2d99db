#pragma once
// The shared-expenses suites: a model over a temporary folder and a fixed clock (15 March 2026, 10:30,
// Rome), people with shares of movements and recorded entries, and the page shown offscreen in a
// window that can take focus.

#include "app/ui/people/shared_view.h"
#include "tests/app/model/model_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>

namespace orvanta::test {

class PeopleTest : public ModelTest {
public:
    Instant march(int day) const { return calendar.date(2026, 3, day, 12); }

    static Person person(const char* name) { return {Uuid::random(), name}; }

    // An expense of which `person` owes `share`.
    Transaction sharedExpense(
        const char* amount, const char* share, Instant date, const Person& person, const char* note = "") const
    {
        Transaction t = testing_support::expense(amount, date, "ristoranti");
        t.note = note;
        t.setShares({{person.id, testing_support::dec(share)}});
        return t;
    }

    static SharedEntry entry(
        const Person& person, SharedEntry::Kind kind, const char* amount, Instant date, const char* note = "")
    {
        return {Uuid::random(), person.id, kind, testing_support::dec(amount), date, note};
    }

    // The page on the model inside a shown, active window.
    ui::SharedView* show(LedgerViewModel& model, QWidget& window)
    {
        auto* page = new ui::SharedView(model, &window);
        window.resize(1000, 800);
        page->resize(window.size());
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        settle();
        return page;
    }

    // Types the text into a field as one key press carrying it (QTest's key clicks know only ASCII).
    static void type(QWidget* field, const QString& text)
    {
        if (text.isEmpty())
            return;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
    }

    // Runs what the event loop has queued (the page's once-per-turn refresh, deferred deletions).
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace orvanta::test
