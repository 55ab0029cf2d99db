#pragma once
// The charts suites: a model over a temporary folder and a fixed clock (15 March 2026, Rome), books of a
// few expenses in chosen categories, and the page shown offscreen.

#include "app/ui/charts/charts_view.h"
#include "tests/app/model/model_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

namespace orvanta::test {

class ChartsTest : public ModelTest {
public:
    // Expense categories in the order of the amounts below (largest first).
    static const std::vector<std::string>& categoryIDs()
    {
        static const std::vector<std::string> ids {
            "casa", "spesa", "bollette", "trasporti", "ristoranti", "svago", "abbonamenti", "salute"};
        return ids;
    }

    Instant march(int day) const { return calendar.date(2026, 3, day, 12); }

    // `count` categories with an expense each in March, 800, 700, … so the order is the list's.
    LedgerData bookWithCategories(std::size_t count) const
    {
        LedgerData book;
        for (std::size_t i = 0; i < count; ++i)
            book.transactions.push_back(testing_support::expense(
                std::to_string(800 - 100 * static_cast<int>(i)), march(2 + static_cast<int>(i)), categoryIDs()[i]));
        return book;
    }

    std::unique_ptr<LedgerViewModel> modelWith(const LedgerData& book)
    {
        writeBook(book);
        return makeModel();
    }

    std::unique_ptr<ui::ChartsView> makePage(LedgerViewModel& model, int width = 1000)
    {
        auto page = std::make_unique<ui::ChartsView>(model);
        page->resize(width, 900);
        page->show();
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
