#pragma once
// The organisation screens' suites: a model over a temporary folder and a fixed clock (15 March 2026,
// Rome), small books, and the pages shown offscreen in a window that can take focus.

#include "tests/app/model/model_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>

namespace orvanta::test {

class OrganisationTest : public ModelTest {
public:
    Instant march(int day) const { return calendar.date(2026, 3, day, 12); }
    Instant february(int day) const { return calendar.date(2026, 2, day, 12); }

    static TransactionCategory custom(
        const char* id, const char* name, TransactionKind kind, const char* symbol = "star")
    {
        return {std::string("custom-") + id, name, symbol, kind};
    }

    // The page on the model inside a shown, active window.
    template <typename Page> Page* show(LedgerViewModel& model, QWidget& window)
    {
        auto* page = new Page(model, &window);
        window.resize(900, 1100);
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

    // Runs what the event loop has queued (the pages' once-per-turn refresh, deferred deletions).
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace orvanta::test
