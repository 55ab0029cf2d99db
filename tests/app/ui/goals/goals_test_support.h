#pragma once
// The goals suites: a model over a temporary folder and a fixed clock (15 March 2026 10:30, Rome), small
// books of goals, and the page shown offscreen in a window that can take focus.

#include "app/ui/goals/goals_view.h"
#include "tests/app/model/model_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

namespace orvanta::test {

class GoalsTest : public ModelTest {
public:
    Instant day(int year, int month, int dayOfMonth, int hour = 12) const
    {
        return calendar.date(year, month, dayOfMonth, hour);
    }

    static SavingsGoal::Contribution contribution(Instant date, const char* amount, const char* note = "")
    {
        return {Uuid::random(), date, Decimal::parse(amount).value(), note};
    }

    SavingsGoal goal(const char* name, const char* target, std::optional<Instant> deadline,
        std::vector<SavingsGoal::Contribution> contributions = {}) const
    {
        SavingsGoal g;
        g.id = Uuid::random();
        g.name = name;
        g.symbol = "car";
        g.target = Decimal::parse(target).value();
        g.deadline = deadline;
        g.createdAt = day(2026, 1, 10);
        g.contributions = std::move(contributions);
        return g;
    }

    void writeGoals(const std::vector<SavingsGoal>& goals) const
    {
        LedgerData book;
        book.savingsGoals = goals;
        writeBook(book);
    }

    // The page on the model inside a shown, active window of that size.
    ui::GoalsView* show(LedgerViewModel& model, QWidget& window, QSize size = {800, 900})
    {
        auto* page = new ui::GoalsView(model, &window);
        window.resize(size);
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
