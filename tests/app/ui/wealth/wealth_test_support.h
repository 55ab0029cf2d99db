#pragma once
// The wealth suites: a model over a temporary folder and a fixed clock (15 March 2026, 10:30, Rome), loans
// and assets to start from, and the page shown offscreen.

#include "app/ui/wealth/wealth_view.h"
#include "tests/app/model/model_test_support.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <string>

namespace orvanta::test {

class WealthTest : public ModelTest {
public:
    // Ten thousand at 6 % over a year, first instalment on 10 January 2026 at noon.
    Loan yearLoan(const char* principal = "10000", const char* rate = "6", int months = 12) const
    {
        return Loan {Uuid::random(), "Mutuo", testing_support::dec(principal), testing_support::dec(rate), months,
            calendar.date(2026, 1, 10, 12), "principale", "casa", std::nullopt};
    }

    Asset asset(const std::string& name, std::vector<std::pair<Instant, const char*>> values) const
    {
        std::vector<Asset::Valuation> valuations;
        for (const auto& [date, value] : values)
            valuations.push_back({date, testing_support::dec(value)});
        return Asset(Uuid::random(), name, "car", std::move(valuations));
    }

    std::unique_ptr<LedgerViewModel> modelWith(const LedgerData& book)
    {
        writeBook(book);
        auto model = makeModel();
        writesSinceLastLook(*model);
        return model;
    }

    std::unique_ptr<ui::WealthView> makePage(LedgerViewModel& model)
    {
        auto page = std::make_unique<ui::WealthView>(model);
        page->resize(1000, 900);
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
