#pragma once
// The scenarios suites: a model over a temporary folder and a fixed clock (15 March 2026, Rome), a book
// whose three full months before March each hold 1,500 of salary and 700 of expenses (500 groceries,
// 200 bills), savings goals to reach, and the page shown offscreen.

#include "app/ui/scenarios/scenarios_view.h"
#include "tests/app/model/model_test_support.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <string>

namespace orvanta::test {

class ScenariosTest : public ModelTest {
public:
    // Saving 800 a month as things stand.
    LedgerData steadyBook() const
    {
        LedgerData book;
        for (const auto& [year, month] : {std::pair {2025, 12}, {2026, 1}, {2026, 2}}) {
            book.transactions.push_back(
                testing_support::income("1500", calendar.date(year, month, 1, 12), "stipendio"));
            book.transactions.push_back(testing_support::expense("500", calendar.date(year, month, 5, 12), "spesa"));
            book.transactions.push_back(testing_support::expense("200", calendar.date(year, month, 9, 12), "bollette"));
        }
        return book;
    }

    // A goal created in January 2026 with `saved` put in on 10 January.
    SavingsGoal goal(const std::string& name, const char* target, const char* saved) const
    {
        SavingsGoal g;
        g.id = Uuid::random();
        g.name = name;
        g.symbol = "airplane";
        g.target = testing_support::dec(target);
        g.createdAt = calendar.date(2026, 1, 2, 12);
        if (testing_support::dec(saved) != Decimal(0))
            g.contributions.push_back(
                {Uuid::random(), calendar.date(2026, 1, 10, 12), testing_support::dec(saved), ""});
        return g;
    }

    std::unique_ptr<LedgerViewModel> modelWith(const LedgerData& book)
    {
        writeBook(book);
        auto model = makeModel();
        writesSinceLastLook(*model);
        return model;
    }

    std::unique_ptr<ui::ScenariosView> makePage(LedgerViewModel& model, int width = 900)
    {
        auto page = std::make_unique<ui::ScenariosView>(model);
        page->resize(width, 1000);
        page->show();
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        settle();
        return page;
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace orvanta::test
