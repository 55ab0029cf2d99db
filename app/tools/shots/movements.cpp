// Shots of the movements page: a month of the sample book, an empty month of it, an empty book with
// its start cards, and the forecast's breakdown; the month and the empty book also at the smallest window.

#include "app/model/ledger_view_model.h"
#include "app/tools/shot_registry.h"
#include "app/ui/movements/forecast_details_popup.h"
#include "app/ui/movements/transactions_page.h"

#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

using namespace orvanta;
using orvanta::tools::ShotContext;

namespace {

const int pageWidth = 1000;
// The page at the smallest window (820 by 560) beside the sidebar at its preferred width, under the toolbar.
const int narrowWidth = 572;
const int narrowHeight = 500;

// The page on a book of its own (the sample book or an empty one), so moving its month leaves the
// other areas' shots alone.
class PageHost : public QWidget {
public:
    PageHost(ShotContext& context, bool sample, int monthStep, int height)
    {
        const Calendar calendar = Calendar::named("Europe/Rome").value_or(Calendar());
        const Instant now = calendar.date(2026, 3, 15, 10, 30);
        model_ = LedgerViewModel::makeDefault(std::nullopt,
            std::filesystem::path(folder_.path().toStdString()) / "Orvanta", context.settings, calendar,
            [now] { return now; });
        if (sample && context.longNames)
            model_->setLedger(context.model.ledger());
        else if (sample)
            model_->startDemo();
        model_->stepMonth(monthStep);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        page_ = new ui::TransactionsPage(*model_);
        page_->refreshNow();
        layout->addWidget(page_);
        setFixedHeight(height);
    }
    ~PageHost() override { delete page_; }

private:
    QTemporaryDir folder_;
    std::unique_ptr<LedgerViewModel> model_;
    ui::TransactionsPage* page_;
};

QWidget* forecastBreakdown(ShotContext& context)
{
    auto* popup = new ui::ForecastDetailsPopup;
    if (const std::optional<MonthForecast> forecast = context.model.forecast())
        popup->setForecast(*forecast);
    return popup;
}

const tools::ShotArea movements(QStringLiteral("movements"),
    {
        {QStringLiteral("month"), pageWidth, [](ShotContext& c) { return new PageHost(c, true, 0, 860); }, false,
            tools::pageVariants},
        {QStringLiteral("empty_month"), pageWidth, [](ShotContext& c) { return new PageHost(c, true, 1, 620); }, false},
        {QStringLiteral("empty_book"), pageWidth, [](ShotContext& c) { return new PageHost(c, false, 0, 680); }, false},
        {QStringLiteral("forecast_breakdown"), 0, forecastBreakdown, false},
        {QStringLiteral("month_narrow"), narrowWidth,
            [](ShotContext& c) { return new PageHost(c, true, 0, narrowHeight); }, false},
        {QStringLiteral("empty_book_narrow"), narrowWidth,
            [](ShotContext& c) { return new PageHost(c, false, 0, narrowHeight); }, false},
    });

} // namespace
