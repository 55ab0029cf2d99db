#pragma once
// The movements screens' suites: a model over a temporary folder and a fixed clock (15 March 2026,
// Rome), books made of a few movements, and the page shown offscreen.

#include "app/ui/movements/transactions_page.h"
#include "tests/app/model/model_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>
#include <string>

namespace orvanta::test {

class MovementsTest : public ModelTest {
public:
    static Account account(const char* id, const char* name, const char* symbol = "creditcard")
    {
        return {id, name, symbol, testing_support::dec("0"), std::nullopt};
    }
    Instant march(int day) const { return calendar.date(2026, 3, day, 12); }
    Instant february(int day) const { return calendar.date(2026, 2, day, 12); }

    // A possible duplicate charge: two equal expenses with one note, two days apart.
    void addPossibleDuplicate(LedgerData& book) const
    {
        for (const int day : {3, 5}) {
            Transaction charge = testing_support::expense("9.99", march(day));
            charge.note = "Abbonamento";
            book.transactions.push_back(charge);
        }
    }
    // `count` accounts of no money with a low-balance threshold of 100: one alert each. In a book on disk
    // or in the model's.
    template <typename Book> static void addLowAccounts(Book& book, int count)
    {
        for (int i = 0; i < count; ++i) {
            Account low = account(("conto-" + std::to_string(i)).c_str(), ("Conto " + std::to_string(i)).c_str());
            low.lowBalanceThreshold = testing_support::dec("100");
            book.accounts.push_back(low);
        }
    }

    // A page on the model, shown at a size where every block fits.
    std::unique_ptr<ui::TransactionsPage> makePage(LedgerViewModel& model)
    {
        auto page = std::make_unique<ui::TransactionsPage>(model);
        page->resize(1000, 900);
        page->show();
        settle();
        return page;
    }

    // Runs what the event loop has queued (the page's once-per-turn refresh).
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace orvanta::test
